#pragma once
// What the R, L and C meter dialogs show and write into the notes: the value
// as "%5.6g", or the meter's limit text when the value is out of its range.
// The notes texts are the ones the meters append to the record's notes
// (the resistor and capacitor meters into emptied notes).

#include <string>

namespace engine {

std::string ResistanceText(double ohms);  // "7.9957", "> 10,000", "< 0.002"
std::string ResistorNotes(double ohms);

std::string InductanceText(double mh);            // "1.0008", "> 100", "< .05"
std::string InductorResistanceText(double ohms);  // "0.5", "> 10,000", "< .002"
std::string InductorNotes(double mh, double ohms);

std::string CapacitanceText(double uf);  // "0.9995", "> 10,000", "< .002"
std::string CapacitorNotes(double uf);

}  // namespace engine

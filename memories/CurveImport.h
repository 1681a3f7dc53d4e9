#pragma once
// Text import of curves into the Workbench: RTA band levels (frequency and
// dB) and impedance curves (frequency, |Z| in ohms and phase in degrees, as
// ".txt" or ".zma" tables), resampled onto the FFT bins by cubic splines over
// log10 of frequency. The Workbench is replaced only by a file that reads.

#include "memories/TextCurveReader.h"

#include <string>

class CAppDoc;

namespace memories {

// The Workbench RTA record from points: the bands of the shown resolution
// read the curve through them (a point the RTA export wrote for a band gives
// that band its level to the last decimal), and outside them the end levels
// hold. False, after "No data was found in the imported file", for fewer
// than two points; the Workbench is then left as it was.
bool ImportRtaPoints(CAppDoc& doc, const TextCurve& curve);
// The Workbench impedance record from the points from 1 Hz up (two at
// least, as above): below the first point and above the last the end values
// hold; the notes name the file.
bool ImportImpedancePoints(CAppDoc& doc, const TextCurve& curve, const std::string& fileName);

// "File > Import RTA Data..." and "File > Import Impedance Data...": ask for
// the file, read it, and replace the Workbench record. A cancelled dialog, or
// a file that cannot be read, is refused (its line named) or holds fewer than
// two points, is reported (if need be) and leaves the Workbench and the
// import path as they were. True when the Workbench was replaced.
bool ImportRtaData(CAppDoc& doc);
bool ImportImpedanceData(CAppDoc& doc);

}  // namespace memories

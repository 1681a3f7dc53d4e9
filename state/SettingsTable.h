#pragma once
// The settings keys of each edition as tables: where a key lives, its default
// as stored, how the stored integer maps to the field, which values are legal.
// The loaders and the writer walk these tables; nothing else names a key.

#include "engine/audio/InputSelect.h"
#include "engine/audio/Waveform.h"
#include "engine/dsp/FftWindow.h"
#include "state/DisplayMode.h"

#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <utility>
#include <variant>

class CAppState;

namespace appstate::settings {

// Values some settings must take, wherever a setting is read (the settings
// file, a project file).
inline constexpr int kInputRates[] = {8000, 11025, 16000, 22050, 24000, 32000, 44100, 48000, 96000};
inline constexpr int kOutputRates[] = {44100, 48000, 96000};
inline constexpr int kBandsPerOctave[] = {1, 3, 6, 12, 24};
inline constexpr const auto& kFftSizes = engine::WindowTables::kSizes;

// How a field is kept in the file. Every number is stored as an integer, read
// back as unsigned 32-bit (SignedScaled alone as signed).
enum class Storage {
    Int,             // an int field as it is
    Whole,           // a real field as a whole number (Hz, per cent)
    Scaled,          // a real field times `factor`
    SignedScaled,    // the same, negative values allowed
    PlusThousand,    // a level in dB plus 1000
    GeneratorLevel,  // (dB + 200) x 100
    PlusTwoHundred,  // a level in dB plus 200
    String,
};

enum class Direction { ReadWrite, ReadOnly, WriteOnly };

using IntField = int CAppState::*;
using RealField = double CAppState::*;
using TextField = std::string CAppState::*;
// Fields of a named value, stored as its number.
using DisplayModeField = DisplayMode CAppState::*;
using WaveformField = engine::GeneratorWaveform CAppState::*;
using InputField = engine::InputSelect CAppState::*;
using WindowField = engine::FftWindow CAppState::*;

// The values a setting may take when read: an inclusive range (the lower end
// exclusive for values that must be positive) or, when `set` is not empty,
// one of the listed values.
struct Legal {
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    bool minExclusive = false;
    std::span<const int> set{};

    bool Accepts(double value) const;
};

struct Key {
    const char* section;
    const char* name;
    std::int64_t storedDefault;
    Storage storage;
    double factor;
    std::variant<IntField, RealField, TextField, DisplayModeField, WaveformField, InputField, WindowField> field;
    Legal legal;
    Direction direction = Direction::ReadWrite;
    // When set, the default comes from this field (times defaultScale,
    // truncated), in place of storedDefault.
    RealField defaultFrom = nullptr;
    double defaultScale = 1.0;
};

inline constexpr const char* kUserInfoSection = "User Information";

// The title block, read and written by both editions before their own keys.
std::span<const Key> TitleBlockKeys();
// The analyzer edition's keys in reading and writing order, write-only keys
// at their places.
std::span<const Key> AnalyzerKeys();
// The test-system edition's keys in reading and writing order.
std::span<const Key> TestSystemKeys();

// The stored integer of `key`'s default for this state.
std::int64_t StoredDefault(const Key& key, const CAppState& app);
// The field value a stored integer stands for.
double Decode(const Key& key, std::uint32_t stored);
// The integer to store for `value`: rounded to nearest, saturated to the
// 32-bit range of the key; a value that is not finite stores the default.
std::int64_t Encode(const Key& key, double value, std::int64_t defaultStored);

// Whether the file gives `value` back (to the key's step) at the next start:
// its integer needs no saturation and reads back as a legal value.
bool Keeps(const Key& key, double value);
// The smallest and the largest value the key keeps.
std::pair<double, double> KeptRange(const Key& key);
// The key the edition of `app` reads `field` from; nothing for a field the
// edition does not keep.
const Key* KeyOf(const CAppState& app, RealField field);

}  // namespace appstate::settings

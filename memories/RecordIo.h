#pragma once
// One field list serves both directions: a record's layout is written once as
// a template over the archive side, and the writer and reader below give the
// same calls their storing and loading meaning.
//
// The checks a reader makes of what it loads, the writer makes of what it is
// about to store (`check`, `number`): a file the reader would refuse as
// damaged is never written. The save fails instead with a message naming the
// record and the value, and the old file stays.

#include "platform/core/Archive.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>

namespace memories {

// What makes values unfit for a file, described ("band level nan"), or nothing.
using Problem = std::optional<std::string>;

// Numbers the program draws, exports and computes with must be finite. No
// measurement or entry gives NaN or an infinity. (Reserved values are carried
// as they are.)
Problem NonFinite(const double* values, std::size_t count, const char* what);
// A count, unless first <= n <= last.
Problem OutOfRange(int n, int first, int last, const char* what);
// A record's bin width, unless a measurement at the record's rate can have it
// (above 0, at most half the rate) or it is 0, which says that it was never set.
Problem ImpossibleBinWidth(double binWidth, int sampleRate);

// A record stored without a bin width (0) takes the one of the input rate,
// unless a measurement at the record's own rate cannot have it: a damaged
// record keeps none rather than one no file can hold.
template <class Record>
void FillMissingBinWidth(Record& r, int inputSampleRate) {
    if (r.m_binWidth != 0.0 || r.m_fftSize <= 0) return;
    const double filled = double(inputSampleRate) / r.m_fftSize;
    if (!ImpossibleBinWidth(filled, r.m_sampleRate)) r.m_binWidth = filled;
}

// A value the writer will not store, since its reader would refuse the file.
class UnwritableValue : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a writer does with a value its reader would refuse.
enum class Unreadable {
    Refuse,  // a file is written: the save fails (UnwritableValue)
    Store,   // records are compared as they stand (the modified flag's bookkeeping): stored as it is
};

class FieldWriter {
public:
    // `owner` names what is written in a refusal ("Memory 3", "The driver record").
    FieldWriter(platform::ArchiveWriter& ar, std::string owner, Unreadable unreadable = Unreadable::Refuse)
        : m_ar(ar), m_owner(std::move(owner)), m_unreadable(unreadable) {}

    // Throws UnwritableValue for a problem, unless unreadable values are stored.
    void check(const Problem& problem) const;

    void i32(const int& v) { m_ar.writeInt32(v); }
    void f64(const double& v) { m_ar.writeDouble(v); }
    void number(const double& v, const char* what) {
        check(NonFinite(&v, 1, what));
        f64(v);
    }
    // A display reading: one that is not a number is stored as no reading (0).
    void reading(const double& v) { f64(std::isfinite(v) ? v : 0.0); }
    void text(const std::string& v) { m_ar.writeString(v); }
    void doubles(const double* v, std::size_t n) { m_ar.writeDoubles(v, n); }

private:
    platform::ArchiveWriter& m_ar;
    std::string m_owner;
    Unreadable m_unreadable;
};

class FieldReader {
public:
    explicit FieldReader(platform::ArchiveReader& ar) : m_ar(ar) {}

    // Throws platform::DamagedFileError (naming the value) for a problem.
    void check(const Problem& problem) const;

    void i32(int& v) { v = m_ar.readInt32(); }
    void f64(double& v) { v = m_ar.readDouble(); }
    // A value the program shows and computes with: refused unless finite.
    void number(double& v, const char* what) {
        f64(v);
        check(NonFinite(&v, 1, what));
    }
    // A display reading: one that is not a number loads as no reading (0).
    void reading(double& v) {
        f64(v);
        if (!std::isfinite(v)) v = 0.0;
    }
    void text(std::string& v) { v = m_ar.readString(); }
    void doubles(double* v, std::size_t n) { m_ar.readDoubles(v, n); }

    platform::ArchiveReader& archive() { return m_ar; }

private:
    platform::ArchiveReader& m_ar;
};

// A count taken from a file, refused as damage unless first <= n <= last.
int CheckedCount(int n, int first, int last, const char* what);

// A marker loaded with a position that is not all finite numbers is no
// marker (its readout would say "nan Hz"): the flag and the position are cleared.
void DropMarkerUnlessFinite(int& markerSet, std::initializer_list<double*> position);

// The first three items of every stored record: its version and its two
// flags. The rest follows only for a record that holds data; false otherwise.
template <class Io, class Record>
bool VisitRecordOpening(Io& io, Record& r) {
    io.f64(r.m_version);
    io.i32(r.m_hasData);
    io.i32(r.m_visible);
    return r.m_hasData != 0;
}

// What makes a record the one in its place (slot, back-pointers, version and
// the two flags): a copy of another record's contents keeps them.
template <class Record>
struct RecordIdentity {
    explicit RecordIdentity(const Record& r)
        : slot(r.m_slot),
          app(r.m_pApp),
          doc(r.m_pDoc),
          version(r.m_version),
          hasData(r.m_hasData),
          visible(r.m_visible) {}

    void RestoreTo(Record& r) const {
        r.m_slot = slot;
        r.m_pApp = app;
        r.m_pDoc = doc;
        r.m_version = version;
        r.m_hasData = hasData;
        r.m_visible = visible;
    }

    int slot;
    decltype(Record::m_pApp) app;
    decltype(Record::m_pDoc) doc;
    double version;
    int hasData;
    int visible;
};

}  // namespace memories

#pragma once
// One field list serves both directions: a record's layout is written once as
// a template over the archive side, and the writer and reader below give the
// same calls their storing and loading meaning (`number` stores a double, and
// loads one that must be finite).

#include "platform/core/Archive.h"

#include <cstdint>
#include <string>

namespace memories {

// Numbers taken from a file that the program draws, exports and computes
// with: refused as damage unless every one is finite. No measurement or entry
// gives NaN or an infinity. (Reserved values are carried as they are.)
void RequireFinite(const double* values, std::size_t count, const char* what);

class FieldWriter {
public:
    explicit FieldWriter(platform::ArchiveWriter& ar) : m_ar(ar) {}
    static constexpr bool kLoading = false;

    void i32(const int& v) { m_ar.writeInt32(v); }
    void f64(const double& v) { m_ar.writeDouble(v); }
    void number(const double& v, const char*) { f64(v); }
    void text(const std::string& v) { m_ar.writeString(v); }
    void doubles(const double* v, std::size_t n) { m_ar.writeDoubles(v, n); }

private:
    platform::ArchiveWriter& m_ar;
};

class FieldReader {
public:
    explicit FieldReader(platform::ArchiveReader& ar) : m_ar(ar) {}
    static constexpr bool kLoading = true;

    void i32(int& v) { v = m_ar.readInt32(); }
    void f64(double& v) { v = m_ar.readDouble(); }
    // A value the program shows and computes with: refused unless finite.
    void number(double& v, const char* what) {
        f64(v);
        RequireFinite(&v, 1, what);
    }
    void text(std::string& v) { v = m_ar.readString(); }
    void doubles(double* v, std::size_t n) { m_ar.readDoubles(v, n); }

    platform::ArchiveReader& archive() { return m_ar; }

private:
    platform::ArchiveReader& m_ar;
};

// A count taken from a file, refused unless first <= n <= last.
int CheckedCount(int n, int first, int last, const char* what);

// A record's bin width taken from a file, refused unless a measurement at
// the record's rate can have it (above 0, at most half the rate) or it is 0,
// which says that it was never set.
double CheckedBinWidth(double binWidth, int sampleRate);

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

#pragma once
// One field list serves both directions: a record's layout is written once as
// a template over the archive side, and the writer and reader below give the
// same calls their storing and loading meaning.

#include "platform/core/Archive.h"

#include <cstdint>
#include <string>

namespace memories {

class FieldWriter {
public:
    explicit FieldWriter(platform::ArchiveWriter& ar) : m_ar(ar) {}
    static constexpr bool kLoading = false;

    void i32(const int& v) { m_ar.writeInt32(v); }
    void f64(const double& v) { m_ar.writeDouble(v); }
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
    void text(std::string& v) { v = m_ar.readString(); }
    void doubles(double* v, std::size_t n) { m_ar.readDoubles(v, n); }

    platform::ArchiveReader& archive() { return m_ar; }

private:
    platform::ArchiveReader& m_ar;
};

// A count taken from a file, refused unless first <= n <= last.
int checkedCount(int n, int first, int last, const char* what);

}  // namespace memories

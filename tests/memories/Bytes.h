/*
 * Builds and reads little-endian byte images so tests can make or check stored files without the
 * writer under test. ByteBuilder appends to one growing vector and returns itself, so calls chain
 * and a whole file can be built in one expression. f64At and i32At read a value back at a byte
 * offset through at(), so an offset with fewer bytes left than the value needs throws
 * std::out_of_range. replaceDouble patches an image in place, and writeFile and readFile move
 * whole images to and from disk in binary mode.
 */
#pragma once
// Builds and inspects stored files byte by byte, independently of the
// archive writer: little-endian int32 and double, strings with a one-byte
// length below 255.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace memtest {

using Bytes = std::vector<std::uint8_t>;

class ByteBuilder {
public:
    ByteBuilder& i32(std::int32_t v) {
        // The cast to unsigned keeps the shifts defined for negative values: -1 becomes 0xFFFFFFFF
        // and is stored as four 0xFF bytes, lowest byte first.
        const auto u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i) m_bytes.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
        return *this;
    }
    ByteBuilder& f64(double v) {
        std::uint64_t u;
        // memcpy copies the double's bit pattern into an integer so that it can be cut into bytes
        // with shifts, the same way i32 does.
        std::memcpy(&u, &v, 8);
        for (int i = 0; i < 8; ++i) m_bytes.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
        return *this;
    }
    ByteBuilder& f64s(std::size_t n, double v) {
        for (std::size_t i = 0; i < n; ++i) f64(v);
        return *this;
    }
    ByteBuilder& str(const std::string& s) {
        // A size of 255 or more throws before any byte is pushed, so the builder is left as it
        // was.
        if (s.size() >= 255) throw std::logic_error("short strings only");
        m_bytes.push_back(static_cast<std::uint8_t>(s.size()));
        m_bytes.insert(m_bytes.end(), s.begin(), s.end());
        return *this;
    }
    ByteBuilder& strs(int n, const std::string& s) {
        for (int i = 0; i < n; ++i) str(s);
        return *this;
    }
    ByteBuilder& append(const Bytes& b) {
        m_bytes.insert(m_bytes.end(), b.begin(), b.end());
        return *this;
    }
    const Bytes& bytes() const { return m_bytes; }
    std::size_t size() const { return m_bytes.size(); }

private:
    Bytes m_bytes;
};

inline double f64At(const Bytes& b, std::size_t offset) {
    std::uint64_t u = 0;
    // Bytes are put back lowest first, which is the order f64 wrote them in, so
    // f64At(ByteBuilder().f64(x).bytes(), 0) gives back x.
    for (int i = 0; i < 8; ++i) u |= std::uint64_t(b.at(offset + i)) << (8 * i);
    double v;
    std::memcpy(&v, &u, 8);
    return v;
}

inline std::int32_t i32At(const Bytes& b, std::size_t offset) {
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= std::uint32_t(b.at(offset + i)) << (8 * i);
    return static_cast<std::int32_t>(u);
}

// Replaces every stored `from` with `to` (a value the writer would not
// store, as a file from elsewhere may hold it); how many it replaced.
inline int replaceDouble(Bytes& bytes, double from, double to) {
    const Bytes pattern = ByteBuilder().f64(from).bytes(), value = ByteBuilder().f64(to).bytes();
    int replaced = 0;
    // The search starts again just past the value it copied, so the written value is never matched
    // again and the loop ends even when from equals to. Matches are found at any byte offset, not
    // only at multiples of 8.
    for (auto at = bytes.begin(); (at = std::search(at, bytes.end(), pattern.begin(), pattern.end())) != bytes.end();
         ++replaced)
        at = std::copy(value.begin(), value.end(), at);
    return replaced;
}

inline void writeFile(const std::filesystem::path& path, const Bytes& b) {
    // Opening for output truncates a file that is already there, so the file holds exactly b
    // afterwards.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

inline Bytes readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty Bytes.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace memtest

#include "platform/core/Archive.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(Archive, IntegersAndDoublesAreLittleEndianInFieldOrder) {
    ArchiveWriter writer;
    writer.writeInt32(-2);
    writer.writeDouble(1.0);
    const double pair[2] = {-0.5, 1e-21};
    writer.writeDoubles(pair, 2);
    const Bytes& bytes = writer.bytes();
    ASSERT_EQ(bytes.size(), 4u + 8u + 16u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 12), (Bytes{0xFE, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));

    ArchiveReader reader(bytes);
    EXPECT_EQ(reader.readInt32(), -2);
    EXPECT_EQ(reader.readDouble(), 1.0);
    double back[2] = {};
    reader.readDoubles(back, 2);
    EXPECT_EQ(back[0], -0.5);
    EXPECT_EQ(back[1], 1e-21);
    EXPECT_TRUE(reader.atEnd());
}

TEST(Archive, StringLengthPrefixesAtEveryBoundary) {
    struct Case {
        std::size_t length;
        Bytes prefix;
    };
    // A 2-byte length of 0xFFFE would read back as the wide-string marker,
    // so 65534 already takes the 4-byte form.
    const Case cases[] = {
        {0, {0x00}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {65533, {0xFF, 0xFD, 0xFF}},
        {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {65535, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        std::string text(c.length, 'x');
        if (!text.empty()) text.back() = 'y';
        ArchiveWriter writer;
        writer.writeString(text);
        writer.writeInt32(7);  // what follows must still be found
        const Bytes& bytes = writer.bytes();
        ASSERT_EQ(bytes.size(), c.prefix.size() + c.length + 4);
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + c.prefix.size()), c.prefix);

        ArchiveReader reader(bytes);
        EXPECT_EQ(reader.readString(), text);
        EXPECT_EQ(reader.readInt32(), 7);
        EXPECT_TRUE(reader.atEnd());
    }
}

TEST(Archive, StringsAreWindows1252OnDiskAndUtf8InMemory) {
    ArchiveWriter writer;
    writer.writeString("é€Œ");
    writer.writeString("Ω 1 kΩ");  // no Omega in 1252
    EXPECT_EQ(writer.bytes(), (Bytes{3, 0xE9, 0x80, 0x8C, 6, '?', ' ', '1', ' ', 'k', '?'}));
    ArchiveReader reader(writer.bytes());
    EXPECT_EQ(reader.readString(), "é€Œ");
    EXPECT_EQ(reader.readString(), "? 1 k?");
}

TEST(Archive, EveryWindows1252ByteSurvivesARoundTrip) {
    std::string all;
    for (int byte = 0; byte < 256; ++byte) all.push_back(static_cast<char>(byte));
    const std::string utf8 = utf8FromWindows1252(all);
    EXPECT_EQ(windows1252FromUtf8(utf8), all);
    EXPECT_EQ(utf8FromWindows1252("\x80\x9F\xFF"), "€Ÿÿ");
    // Malformed UTF-8 in memory still writes one '?' per bad byte.
    EXPECT_EQ(windows1252FromUtf8("a\xC3"), "a?");
    EXPECT_EQ(windows1252FromUtf8("\xC0\xAF"), "??");             // overlong '/'
    EXPECT_EQ(windows1252FromUtf8("\xED\xA0\x80"), "???");        // an encoded surrogate
    EXPECT_EQ(windows1252FromUtf8("x\xF0\x9F\x98\x80y"), "x?y");  // one '?' per character
}

TEST(Archive, ReadsTheWideStringForm) {
    // 0xFF 0xFFFE, then a length of 4 UTF-16 units: "Hé" and a surrogate pair.
    const Bytes wide = {0xFF, 0xFE, 0xFF, 4, 'H', 0, 0xE9, 0, 0x3D, 0xD8, 0x00, 0xDE, 9, 0, 0, 0};
    ArchiveReader reader(wide);
    EXPECT_EQ(reader.readString(), "Hé\xF0\x9F\x98\x80");
    EXPECT_EQ(reader.readInt32(), 9);

    // A long wide string: its length takes the 2-byte form after the marker.
    Bytes longWide = {0xFF, 0xFE, 0xFF, 0xFF, 0x2C, 0x01};
    for (int i = 0; i < 300; ++i) longWide.insert(longWide.end(), {'a', 0});
    ArchiveReader longReader(longWide);
    EXPECT_EQ(longReader.readString(), std::string(300, 'a'));
    EXPECT_TRUE(longReader.atEnd());
}

TEST(Archive, ShortOrDamagedDataThrows) {
    ArchiveWriter writer;
    writer.writeInt32(1);
    writer.writeDouble(2.0);
    writer.writeString("abc");
    const Bytes whole = writer.bytes();
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        ArchiveReader reader(whole.data(), cut);
        EXPECT_THROW(
            {
                reader.readInt32();
                reader.readDouble();
                reader.readString();
            },
            ArchiveError);
    }

    // Lengths far beyond the data throw before anything is allocated for them.
    const Bytes hugeString = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a'};
    EXPECT_THROW(ArchiveReader(hugeString).readString(), ArchiveError);
    const Bytes hugeQword = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0x10};
    EXPECT_THROW(ArchiveReader(hugeQword).readString(), ArchiveError);
    const Bytes wideTooLong = {0xFF, 0xFE, 0xFF, 3, 'a', 0, 'b', 0, 'c'};
    EXPECT_THROW(ArchiveReader(wideTooLong).readString(), ArchiveError);
    double sink[1];
    EXPECT_THROW(ArchiveReader(whole).readDoubles(sink, std::size_t{1} << 61), ArchiveError);
    ArchiveReader skipper(whole);
    EXPECT_THROW(skipper.skip(whole.size() + 1), ArchiveError);
    EXPECT_EQ(skipper.position(), 0u);
}

}  // namespace
}  // namespace platform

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

// Strings Windows-1252 holds stay single-byte, so such files keep their
// bytes; any other string is written wide and comes back whole.
TEST(Archive, StringsAreWindows1252OnDiskWhenTheyFitAndWideOtherwise) {
    const struct {
        std::string text;
        Bytes stored;
    } cases[] = {
        {"é€Œ", {3, 0xE9, 0x80, 0x8C}},
        {"20 °C, 0.5 µH", {13, '2', '0', ' ', 0xB0, 'C', ',', ' ', '0', '.', '5', ' ', 0xB5, 'H'}},
        {"", {0}},
        {"8 Ω", {0xFF, 0xFE, 0xFF, 3, '8', 0, ' ', 0, 0xA9, 0x03}},
        {"0.5 μH", {0xFF, 0xFE, 0xFF, 6, '0', 0, '.', 0, '5', 0, ' ', 0, 0xBC, 0x03, 'H', 0}},
        {"€ 😀", {0xFF, 0xFE, 0xFF, 4, 0xAC, 0x20, ' ', 0, 0x3D, 0xD8, 0x00, 0xDE}},  // a surrogate pair
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ArchiveWriter writer;
        writer.writeString(c.text);
        writer.writeInt32(7);
        Bytes expected = c.stored;
        expected.insert(expected.end(), {7, 0, 0, 0});
        EXPECT_EQ(writer.bytes(), expected);
        ArchiveReader reader(writer.bytes());
        EXPECT_EQ(reader.readString(), c.text);
        EXPECT_EQ(reader.readInt32(), 7);
    }

    // Malformed UTF-8 in memory is written as U+FFFD.
    ArchiveWriter malformed;
    malformed.writeString("a\xC3");
    EXPECT_EQ(malformed.bytes(), (Bytes{0xFF, 0xFE, 0xFF, 2, 'a', 0, 0xFD, 0xFF}));
    EXPECT_EQ(ArchiveReader(malformed.bytes()).readString(), "a\uFFFD");
}

// The length after the wide marker counts UTF-16 units and takes the same
// escapes as a single-byte length.
TEST(Archive, WideLengthsCountUtf16UnitsAtEveryBoundary) {
    struct Case {
        std::size_t omegas, emojis;
        Bytes prefix;
    };
    const Case cases[] = {
        {254, 0, {0xFF, 0xFE, 0xFF, 0xFE}},
        {253, 1, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x00}},  // 255 units
        {5000, 0, {0xFF, 0xFE, 0xFF, 0xFF, 0x88, 0x13}},
        {65533, 0, {0xFF, 0xFE, 0xFF, 0xFF, 0xFD, 0xFF}},
        {65534, 0, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {1, 35000, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0x71, 0x11, 0x01, 0x00}},  // 70001 units
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.omegas);
        std::string text;
        for (std::size_t i = 0; i < c.omegas; ++i) text += "Ω";
        for (std::size_t i = 0; i < c.emojis; ++i) text += "😀";
        ArchiveWriter writer;
        writer.writeString(text);
        writer.writeInt32(7);
        const Bytes& bytes = writer.bytes();
        const std::size_t units = c.omegas + 2 * c.emojis;
        ASSERT_EQ(bytes.size(), c.prefix.size() + 2 * units + 4);
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + c.prefix.size()), c.prefix);
        ArchiveReader reader(bytes);
        EXPECT_EQ(reader.readString(), text);
        EXPECT_EQ(reader.readInt32(), 7);
        EXPECT_TRUE(reader.atEnd());
    }
}

TEST(Archive, EveryWindows1252ByteSurvivesARoundTrip) {
    std::string all;
    for (int byte = 0; byte < 256; ++byte) all.push_back(static_cast<char>(byte));
    const std::string utf8 = utf8FromWindows1252(all);
    EXPECT_EQ(windows1252FromUtf8(utf8), all);
    EXPECT_EQ(utf8FromWindows1252("\x80\x9F\xFF"), "€Ÿÿ");
    // Characters 1252 lacks, and malformed UTF-8, have no single-byte form.
    for (const char* text : {"kΩ", "\u0080", "x\xF0\x9F\x98\x80y", "a\xC3", "\xC0\xAF", "\xED\xA0\x80"})
        EXPECT_FALSE(windows1252FromUtf8(text)) << text;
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
    // Wide strings that end early or hold half of a surrogate pair.
    const Bytes damagedWide[] = {
        {0xFF, 0xFE, 0xFF, 3, 'a', 0, 'b', 0, 'c'},
        {0xFF, 0xFE, 0xFF},
        {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a', 0},
        {0xFF, 0xFE, 0xFF, 2, 'a', 0, 0x3D, 0xD8},      // a high surrogate at the end
        {0xFF, 0xFE, 0xFF, 2, 0x3D, 0xD8, 'a', 0},      // a high surrogate before a letter
        {0xFF, 0xFE, 0xFF, 2, 0x00, 0xDE, 0x3D, 0xD8},  // the pair's halves swapped
        {0xFF, 0xFE, 0xFF, 1, 0x3D, 0xD8, 0x00, 0xDE},  // the count cuts the pair
    };
    for (const Bytes& bytes : damagedWide) EXPECT_THROW(ArchiveReader(bytes).readString(), ArchiveError);
    double sink[1];
    EXPECT_THROW(ArchiveReader(whole).readDoubles(sink, std::size_t{1} << 61), ArchiveError);
    ArchiveReader skipper(whole);
    EXPECT_THROW(skipper.skip(whole.size() + 1), ArchiveError);
    EXPECT_EQ(skipper.position(), 0u);
}

}  // namespace
}  // namespace platform

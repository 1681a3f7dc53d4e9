/*
 * Tests ProfileStore, an INI-style text store. fromText parses text, the read and write calls find
 * sections and keys in any case, toText writes every line back with CRLF ends, and load and save
 * move the whole text to and from a file. Lines it cannot read as entries are kept in place and
 * written back as they were.
 */
#include "platform/core/AtomicFile.h"
#include "platform/core/ProfileStore.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

using platform::ProfileStore;

namespace {

// Lookups ignore case, but writing to an existing key keeps the section's and key's first
// spelling. A section not yet present is appended at the end with the spelling given.
TEST(ProfileStore, KeysKeepTheirSpellingAndAreFoundInAnyCase) {
    auto store = ProfileStore::fromText(
        "[User Information]\r\n3_City State Zip=Springfield, IL 62704\r\n"
        "[MeterSetup]\r\n3.5_DVM_Level_Cal=3450365\r\n");
    EXPECT_EQ(store.readString("user information", "3_CITY STATE ZIP"), "Springfield, IL 62704");
    EXPECT_EQ(store.readUInt("METERSETUP", "3.5_dvm_level_cal"), 3450365u);

    store.writeString("USER INFORMATION", "3_city state zip", "Berlin");
    store.writeInt("ImpedanceSetup", "3_2.83V SPL Mode", 1);
    EXPECT_EQ(store.toText(),
              "[User Information]\r\n3_City State Zip=Berlin\r\n"
              "[MeterSetup]\r\n3.5_DVM_Level_Cal=3450365\r\n"
              "[ImpedanceSetup]\r\n3_2.83V SPL Mode=1\r\n");
}

// Writing "3_grid in front" to FFTSetup replaces that section's value rather than adding a line,
// and leaves the other sections' values alone. A section never written gives nullopt.
TEST(ProfileStore, TheSameKeyInSeveralSectionsStaysApart) {
    ProfileStore store;
    const char* sections[] = {"RTASetup", "ImpedanceSetup", "FFTSetup", "ScopeSetup"};
    for (int i = 0; i < 4; ++i) store.writeInt(sections[i], "3_Grid In Front", i);
    store.writeInt("FFTSetup", "3_grid in front", 7);
    EXPECT_EQ(store.readUInt("RTASetup", "3_Grid In Front"), 0u);
    EXPECT_EQ(store.readUInt("ImpedanceSetup", "3_Grid In Front"), 1u);
    EXPECT_EQ(store.readUInt("FFTSetup", "3_Grid In Front"), 7u);
    EXPECT_EQ(store.readUInt("ScopeSetup", "3_Grid In Front"), 3u);
    EXPECT_EQ(store.readUInt("MeterSetup", "3_Grid In Front"), std::nullopt);
}

// The text is read as a 32-bit integer and returned modulo 2^32, so -4 becomes 4294967292.
// Surrounding blanks and a plus sign are allowed. Anything outside -2147483648..4294967295,
// trailing text, a fraction or an empty value gives nullopt, as does a store with no such key.
TEST(ProfileStore, IntegersAreReadAsUnsigned32Bit) {
    const struct {
        const char* text;
        std::optional<std::uint32_t> value;
    } cases[] = {
        {"4294967295", 4294967295u},
        {"-4", 4294967292u},
        {"-500", 4294966796u},
        {"  17  ", 17u},
        {"+5", 5u},
        {"0", 0u},
        {"-2147483648", 2147483648u},
        {"4294967296", std::nullopt},
        {"-2147483649", std::nullopt},
        {"12abc", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"-", std::nullopt},
        {"1.5", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto store = ProfileStore::fromText(std::string("[S]\nk=") + c.text + "\n");
        EXPECT_EQ(store.readUInt("S", "k"), c.value) << '"' << c.text << '"';
    }
    EXPECT_EQ(ProfileStore{}.readUInt("S", "k"), std::nullopt);
}

TEST(ProfileStore, OtherLinesAreIgnoredAndWrittenBackUntouched) {
    const std::string text =
        "stray line before any section\r\n"
        "[Recent File List]\r\nFile1=/home/ann/Woofer test.rta\r\nFile2=/home/ann/b.rta\r\n"
        "File3=/home/ann/c.rta\r\nFile4=/home/ann/d.rta\r\n"
        "\r\n"
        "[Settings]\r\nPreviewPages=2\r\n; a comment=with an equals sign\r\nno equals sign here\r\n=no key\r\n"
        "[Broken\r\n"
        "\r\n";
    auto store = ProfileStore::fromText(text);
    EXPECT_EQ(store.readString("Recent File List", "File1"), "/home/ann/Woofer test.rta");
    EXPECT_EQ(store.readUInt("Settings", "PreviewPages"), 2u);
    EXPECT_EQ(store.readString("Settings", "; a comment"), std::nullopt);
    EXPECT_EQ(store.readString("Settings", ""), std::nullopt);
    // A stray line before any section, blank lines, lines without '=', an entry with an empty key,
    // a line starting with ';' and an unclosed section header all survive byte for byte. None of
    // them is found as a key.
    EXPECT_EQ(store.toText(), text);

    // A new key goes after the section's last entry, ahead of its trailing lines.
    store.writeInt("Recent File List", "File5", 5);
    // The new entry lands after File4 and before the blank line that precedes the next section.
    EXPECT_NE(store.toText().find("File4=/home/ann/d.rta\r\nFile5=5\r\n\r\n[Settings]"), std::string::npos);
}

TEST(ProfileStore, ValuesStayOnTheirLine) {
    ProfileStore store;
    store.writeString("User Information", "3_Address", "1 Main St\r\n[Evil]\nx=1");
    // Each CR and each LF in a value becomes one blank, so "\r\n" turns into two blanks and a
    // value cannot open a new section. Input with LF-only line ends is written back with CRLF.
    EXPECT_EQ(store.toText(), "[User Information]\r\n3_Address=1 Main St  [Evil] x=1\r\n");
    EXPECT_EQ(ProfileStore::fromText("[A]\nk=v\n").toText(), "[A]\r\nk=v\r\n");
}

TEST(ProfileStore, StringsWithBlanksOrQuotesAtTheirEndsComeBackAsWritten) {
    // Only the round trip is checked: whatever form toText gives these values, reading it back
    // must yield the value exactly, including the empty string.
    for (const std::string value : {" Bob", "Bob ", "\tBob", "\"Bob\"", "\"Bob", "Bob\"", "\"", "Bob  Smith", ""}) {
        ProfileStore store;
        store.writeString("User Information", "3_Name", value);
        EXPECT_EQ(ProfileStore::fromText(store.toText()).readString("User Information", "3_Name"), value)
            << "[" << value << "] stored as " << store.toText();
    }
    // Quotes a user put around a value are not part of it, and stay in the file while it is unchanged.
    ProfileStore byHand = ProfileStore::fromText("[A]\r\nk=\"v\"\r\n");
    EXPECT_EQ(byHand.readString("A", "k"), "v");
    byHand.writeString("A", "k", "v");
    // Reading strips the quotes, and writing back the same value leaves the line untouched.
    EXPECT_EQ(byHand.toText(), "[A]\r\nk=\"v\"\r\n");
}

TEST(ProfileStore, FilesAreReadAndWrittenWhole) {
    testsupport::TempDir dir;
    ProfileStore store;
    // Loading a file that does not exist succeeds and leaves the store empty.
    EXPECT_TRUE(store.load(dir / "Quorvix.INI"));  // a first start: no file yet
    EXPECT_EQ(store.toText(), "");

    store.writeString("User Information", "3_Name", "Jürgen Weiß");
    store.writeInt("WndProperties", "3_x", -4);
    store.save(dir / "Quorvix.INI");
    ProfileStore again;
    ASSERT_TRUE(again.load(dir / "Quorvix.INI"));
    EXPECT_EQ(again.toText(), store.toText());

    // A file written by the old program holds Windows-1252 text.
    std::ofstream(dir / "Old.INI", std::ios::binary) << "[User Information]\r\n3_Name=M\xFCller\r\n";
    ASSERT_TRUE(again.load(dir / "Old.INI"));
    // A byte outside UTF-8 is read as Windows-1252 and comes back as UTF-8 text.
    EXPECT_EQ(again.readString("User Information", "3_Name"), "Müller");
    std::ofstream(dir / "Edited.INI", std::ios::binary) << "\xEF\xBB\xBF[User Information]\n3_Name=Zoë\n";
    ASSERT_TRUE(again.load(dir / "Edited.INI"));
    // The three leading bytes are not kept, and LF line ends come back as CRLF.
    EXPECT_EQ(again.toText(), "[User Information]\r\n3_Name=Zoë\r\n");

    EXPECT_FALSE(again.load(dir.path()));  // a folder cannot be read as a file
    // A failed load returns false and also empties the store. A save into a folder that does not
    // exist throws FileError.
    EXPECT_EQ(again.toText(), "");
    EXPECT_THROW(store.save(dir / "missing folder" / "Quorvix.INI"), platform::FileError);
}

}  // namespace

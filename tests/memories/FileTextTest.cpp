// Texts users type keep every character through every file the program
// writes, and texts Windows-1252 holds are stored single-byte as they always were.

#include "Bytes.h"
#include "DocFixture.h"

#include "FileKinds.h"

#include <algorithm>

using memtest::Bytes;
using memtest::DocWorld;

namespace {

// Texts of each file kind: the fields a save writes and a load reads.
using Texts = std::vector<std::string*>;

// Marks the Workbench and memory 7 as holding data so the project save writes their texts. The
// list also includes two texts held by the application state.
Texts AnalyzerProjectTexts(CAppDoc& doc) {
    CDocRTA& memory = doc.m_rta[7];
    memory.m_hasData = doc.m_rta[0].m_hasData = 1;
    return {&doc.m_rta[0].m_notes, &doc.m_rta[0].m_scopeNotes, &doc.m_rta[0].m_spareTexts[4],
            &memory.m_notes,       &doc.m_pApp->m_micCalPath,  &doc.m_pApp->m_houseCurveName};
}

Texts TestSystemProjectTexts(CAppDoc& doc) {
    CDocZ& memory = doc.m_z[7];
    memory.m_hasData = doc.m_z[0].m_hasData = 1;
    // Records with data write curves sized by the FFT, and 64 keeps those curves short.
    memory.m_fftSize = doc.m_z[0].m_fftSize = 64;
    return {&doc.m_z[0].m_notes, &doc.m_z[0].m_manufacturer, &doc.m_z[0].m_spareTextA, &doc.m_z[0].m_trailerText,
            &memory.m_notes,     &memory.m_extraTexts[9]};
}

Texts SingleMemoryTexts(CAppDoc& doc) {
    doc.m_rta[0].m_hasData = 1;
    return {&doc.m_rta[0].m_notes, &doc.m_rta[0].m_scopeNotes, &doc.m_rta[0].m_spareTexts[0]};
}

// No data flag is set, because the driver file saves its texts without one.
Texts DriverTexts(CAppDoc& doc) {
    CDocZ& d = doc.m_z[0];
    return {&d.m_manufacturer, &d.m_model, &d.m_notes, &d.m_coilVent, &d.m_price, &d.m_extraTexts[9]};
}

struct Case {
    const char* name;
    const appstate::EditionBuild* build;
    const memtest::FileKind* file;
    Texts (*texts)(CAppDoc&);
};

const Case kCases[] = {
    {"project.rta", &appstate::kQuorvixBuild, &memtest::kProjectFile, AnalyzerProjectTexts},
    {"project.tzz", &appstate::kKelbBuild, &memtest::kProjectFile, TestSystemProjectTexts},
    {"memory.rt1", &appstate::kQuorvixBuild, &memtest::kSingleMemoryFile, SingleMemoryTexts},
    {"driver.dvr", &appstate::kKelbBuild, &memtest::kDriverFile, DriverTexts},
};

// Counts matches of run in file, overlapping ones included, because each search restarts one byte
// after the last match.
std::size_t Occurrences(const Bytes& file, const Bytes& run) {
    std::size_t count = 0;
    for (auto at = file.begin(); (at = std::search(at, file.end(), run.begin(), run.end())) != file.end(); ++at)
        ++count;
    return count;
}

class FileTextTest : public memtest::MemoriesTest {
protected:
    // Saves every text of `kind` as `text`, loads the file into a fresh
    // document and gives back the file and the texts loaded.
    std::pair<Bytes, std::vector<std::string>> RoundTrip(const Case& kind, const std::string& text) {
        const std::string path = (dir / kind.name).string();
        DocWorld writer(*kind.build);
        // Every text field of the writer gets the same text, so the file must hold that text once
        // per field.
        for (std::string* field : kind.texts(*writer.doc)) *field = text;
        EXPECT_TRUE(kind.file->save(*writer.doc, path));

        DocWorld reader(*kind.build);
        const Texts loaded = kind.texts(*reader.doc);
        // Each field is preset to "before", so a load that skipped a field shows the old value
        // instead of passing by chance.
        for (std::string* field : loaded) *field = "before";
        EXPECT_TRUE(kind.file->open(*reader.doc, path));
        std::vector<std::string> values;
        for (const std::string* field : loaded) values.push_back(*field);
        return {memtest::readFile(path), values};
    }
};

TEST_F(FileTextTest, CharactersWindows1252LacksComeBackFromEveryFile) {
    // Omega and the Greek mu are not in Windows-1252; the loudspeaker is beyond 16 bits.
    const std::string text = "8 \u03A9 resistor, 0.5 \u03BCH at 20 \u00B0C for 5 \u20AC \U0001F50A";
    for (const Case& kind : kCases) {
        SCOPED_TRACE(kind.name);
        const auto [file, loaded] = RoundTrip(kind, text);
        for (const std::string& value : loaded) EXPECT_EQ(value, text);
        // A text that needs more than single bytes is stored after the three bytes FF FE FF; the
        // file must show at least one such run per field.
        EXPECT_GE(Occurrences(file, {0xFF, 0xFE, 0xFF}), loaded.size());
    }
}

TEST_F(FileTextTest, Windows1252TextsStaySingleByte) {
    const std::string text = "Caf\u00E9 at 20 \u00B0C, 5 \u20AC, 0.5 \u00B5H";
    // The expected stored form is a length byte and then one Windows-1252 byte per character, so
    // é, °, € and µ each take a single byte.
    Bytes stored = {25,  'C', 'a', 'f', 0xE9, ' ', 'a', 't', ' ', '2', '0', ' ',  0xB0, 'C',
                    ',', ' ', '5', ' ', 0x80, ',', ' ', '0', '.', '5', ' ', 0xB5, 'H'};
    // The length byte is the count of bytes after it, which is 26.
    stored[0] = static_cast<std::uint8_t>(stored.size() - 1);
    for (const Case& kind : kCases) {
        SCOPED_TRACE(kind.name);
        const auto [file, loaded] = RoundTrip(kind, text);
        for (const std::string& value : loaded) EXPECT_EQ(value, text);
        // An exact count: every field appears in this single-byte form, once each.
        EXPECT_EQ(Occurrences(file, stored), loaded.size());
    }
}

}  // namespace

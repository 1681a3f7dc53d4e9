/*
 * Checks what Help Topics shows in both editions: a key block and a file-places block in one
 * information message. Meanings gives, for each command id of an edition, the words its help line
 * must begin with. ReadKeyLines turns every "KEYS: meaning" line into one chord per key, expanding
 * digit ranges into one entry per memory, and ParseChord reads each key name. The tests match
 * those chords against the edition's accelerator table in both directions. They also compare the
 * places the help names with the XDG directories and with files the program really writes.
 */
#include "tests/shell/support/AppFixture.h"

#include "shell/sequences/MeasurementSequences.h"
#include "tests/support/QtUser.h"

#include <QMainWindow>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <utility>
#include <vector>

using platform::Key;
using platform::KeyChord;
using resources::Cmd;

namespace {

// What the help must say first on the line of each command's key, in words of its own.
std::map<platform::CommandId, std::string> Meanings(CApp& app) {
    // The test-system edition gives the ScopeMode key a different meaning than the analyzer does.
    const bool kelb = app.IsTestSystem();
    std::vector<std::pair<Cmd, std::string>> meanings = {
        {Cmd::StartAudioInput, "start and stop the analyzer"},
        {Cmd::ScopeMode, kelb ? "generator mode" : "the oscilloscope"},
        {Cmd::ShowWorkbench, "show or hide the Workbench"},
        {Cmd::ClearWorkbench, "clear the Workbench"},
        {Cmd::HideAllMemories, "hide all memories"},
        {Cmd::ScopePanLeft, "move the oscilloscope trace left"},
        {Cmd::ScopePanRight, "move the oscilloscope trace right"},
        {Cmd::FileNew, "a new project"},
        {Cmd::FileOpen, "open a project"},
        {Cmd::FileSave, "save the project"},
        {Cmd::FilePrint, "print"},
        {Cmd::EditUndo, "undo"},
        {Cmd::EditCut, "cut"},
        {Cmd::EditCopy, "copy"},
        {Cmd::EditPaste, "paste"},
        {Cmd::HelpFinder, "this help"},
    };
    // Each edition adds two keys of its own, for its own display and extra command.
    if (kelb)
        meanings.insert(meanings.end(),
                        {{Cmd::ImpedanceMode, "the impedance display"}, {Cmd::DriverEditor, "the driver editor"}});
    else
        meanings.insert(meanings.end(),
                        {{Cmd::RtaMode, "the RTA display"}, {Cmd::EscapeKey, "restore the default settings"}});
    // Twenty memories with three commands each, each meaning naming the memory by number. For
    // example, n = 3 gives "clear Memory 3".
    for (int n = 1; n <= 20; ++n) {
        const std::string memory = "Memory " + std::to_string(n);
        meanings.insert(meanings.end(), {{resources::SaveToMemory(n), "save the Workbench to " + memory},
                                         {resources::ShowMemory(n), "show or hide " + memory},
                                         {resources::ClearMemory(n), "clear " + memory}});
    }
    std::map<platform::CommandId, std::string> byId;
    // Keyed by the edition's numeric id, because findAccelerator returns ids and not Cmd values.
    for (const auto& [cmd, meaning] : meanings) byId[app.Id(cmd)] = meaning;
    return byId;
}

// "Ctrl+Alt+Shift+1", "Alt+Backspace", "F5" as the accelerator table holds it.
std::optional<KeyChord> ParseChord(const std::string& text) {
    // Named keys only. Single capital letters and digits are handled below.
    static const std::map<std::string, Key> kNamed = {
        {"Space", Key::Space}, {"Backspace", Key::Backspace}, {"Esc", Key::Escape},  {"Del", Key::Delete},
        {"Ins", Key::Insert},  {"Left", Key::Left},           {"Right", Key::Right}, {"F1", Key::F1},
        {"F5", Key::F5},
    };
    static const std::map<std::string, unsigned> kModifiers = {
        {"Ctrl", platform::kCtrl}, {"Alt", platform::kAlt}, {"Shift", platform::kShift}};
    KeyChord chord;
    std::string rest = text;
    // Each '+' closes a modifier name, and every name before the last '+' must be a known
    // modifier. "Ctrl+Alt+Shift+1" ORs three flags and leaves "1"; an unknown modifier name makes
    // the whole chord fail.
    for (std::size_t plus; (plus = rest.find('+')) != std::string::npos; rest.erase(0, plus + 1)) {
        const auto modifier = kModifiers.find(rest.substr(0, plus));
        if (modifier == kModifiers.end()) return std::nullopt;
        chord.modifiers |= modifier->second;
    }
    // Lower-case letters and multi-character names outside kNamed fail.
    if (const auto named = kNamed.find(rest); named != kNamed.end())
        chord.key = named->second;
    else if (rest.size() == 1 && std::isupper(static_cast<unsigned char>(rest[0])))
        chord.key = platform::letterKey(rest[0]);
    else if (rest.size() == 1 && std::isdigit(static_cast<unsigned char>(rest[0])))
        chord.key = platform::digitKey(rest[0] - '0');
    else
        return std::nullopt;
    return chord;
}

struct KeyLine {
    std::string line;
    KeyChord chord;
    std::string meaning;
};

// The keys of the help's key lines ("KEYS: meaning"): keys apart by " or " or ", ", a range
// of digit keys in keyboard order ("Alt+1 .. Alt+0") with its range of memories in the meaning
// ("Memory 1 .. 10"), a key followed by words ("Esc three times"). Fails on a line it cannot read.
std::vector<KeyLine> ReadKeyLines(const std::string& help) {
    // The key block must begin the help with "Keys\n" and ends at the first blank line.
    const std::size_t begin = help.find("Keys\n"), end = help.find("\n\n");
    EXPECT_TRUE(begin == 0 && end != std::string::npos) << help;
    std::vector<KeyLine> keys;
    // Skips the 5-character "Keys\n" header and takes up to and including the first '\n' of
    // "\n\n". The length is end - 5 + 1 = end - 4, so the last line still ends in a newline and no
    // empty line follows it.
    std::istringstream lines(help.substr(5, end - 4));
    // kLine is lazy, so it splits at the first ": ". kRange wants a prefix and digit on each side
    // of " .. ". kMemories finds a number range in the meaning.
    static const std::regex kLine(R"((.+?): (.+))"), kRange(R"((\S*?)(\d) \.\. (\S*?)(\d))"),
        kMemories(R"((\d+) \.\. (\d+))");
    // In keyboard order 0 comes after 9, so "Alt+1 .. Alt+0" spans indices 0 to 9, which is ten
    // keys.
    constexpr std::string_view kKeyboardDigits = "1234567890";
    for (std::string line; std::getline(lines, line);) {
        std::smatch parts;
        if (!std::regex_match(line, parts, kLine)) {
            ADD_FAILURE() << "not a key line: " << line;
            continue;
        }
        const std::string meaning = parts[2];
        // Both separators become '|' so a single getline can split the alternatives.
        std::string alternatives = std::regex_replace(parts[1].str(), std::regex(" or |, "), "|");
        std::istringstream each(alternatives);
        for (std::string keyText; std::getline(each, keyText, '|');) {
            std::smatch range, memories;
            if (std::regex_match(keyText, range, kRange)) {
                const std::size_t first = kKeyboardDigits.find(range[2].str()[0]);
                const std::size_t last = kKeyboardDigits.find(range[4].str()[0]);
                // Both ends need the same prefix, the range must ascend in keyboard order, and the
                // meaning must name a memory range of the same span. "Alt+1 .. Alt+0" against
                // "Memory 1 .. 10" gives 9 = 10 - 1.
                if (range[1] != range[3] || last < first || !std::regex_search(meaning, memories, kMemories) ||
                    std::stoi(memories[2]) - std::stoi(memories[1]) != int(last - first)) {
                    ADD_FAILURE() << "the keys and the memories of a range differ: " << line;
                    continue;
                }
                // Each key gets the meaning with the range replaced by its own memory. For d = 9
                // the key is "0" and the memory is 10.
                for (std::size_t d = first; d <= last; ++d) {
                    const std::string memory = std::to_string(std::stoi(memories[1]) + int(d - first));
                    const auto chord = ParseChord(range[1].str() + kKeyboardDigits[d]);
                    keys.push_back(
                        {line, chord.value_or(KeyChord{}), memories.prefix().str() + memory + memories.suffix().str()});
                }
                continue;
            }
            // Only the text before the first space is parsed, so "Esc three times" reads as Esc. A
            // failed parse is reported but still pushed with an empty chord, so the remaining
            // checks go on.
            const auto chord = ParseChord(keyText.substr(0, keyText.find(' ')));
            if (!chord) ADD_FAILURE() << "no key in \"" << keyText << "\": " << line;
            keys.push_back({line, chord.value_or(KeyChord{}), meaning});
        }
    }
    return keys;
}

// `text` begins with `words`, and not in the middle of a word or number.
bool SaysFirst(const std::string& text, const std::string& words) {
    // The word-boundary test keeps "clear Memory 1" from matching "clear Memory 10": the next
    // character, '0', is alphanumeric.
    return text.starts_with(words) &&
           (text.size() == words.size() || !std::isalnum(static_cast<unsigned char>(text[words.size()])));
}

// The folder or file a line of the help's files part names: what follows `label`, up to " (".
std::filesystem::path NamedPlace(const std::string& help, const std::string& label) {
    const std::size_t at = help.find(label);
    // A missing label gives an empty path, which then fails the equality checks.
    if (at == std::string::npos) return {};
    // When the label is on the last line, end is npos and substr takes the rest of the help.
    const std::size_t from = at + label.size(), end = help.find('\n', from);
    std::string place = help.substr(from, end - from);
    // Drops a trailing remark in parentheses.
    place = place.substr(0, place.find(" ("));
    if (place.ends_with('/')) place.pop_back();  // a folder may be told with its separator
    return place;
}

class HelpTopics : public AppFixture {};

// There is no help file: Help Topics and F1 show the keys and where the files live, the
// same way in both editions.
TEST_F(HelpTopics, TheMenuItemAndF1ShowTheKeysAndTheFilesPlacesInBothEditions) {
    for (const auto* build : {&appstate::kQuorvixBuild, &appstate::kKelbBuild}) {
        SCOPED_TRACE(build->programName);
        ASSERT_TRUE(Start(*build));
        EXPECT_TRUE(Status(Cmd::HelpFinder).enabled());
        ASSERT_TRUE(Run(Cmd::HelpFinder));
        // F1 on the main window must show a second message with the same text as the menu command.
        testsupport::pressKey(App().MainWindow()->qtWindow(), Qt::Key_F1, Qt::NoModifier);
        ASSERT_EQ(messages.messages().size(), 2u);
        EXPECT_EQ(messages.messages()[0].text, messages.messages()[1].text);
        EXPECT_EQ(messages.messages()[0].icon, platform::MsgIcon::Information);
        StartInput();
        EXPECT_FALSE(Status(Cmd::HelpFinder).enabled());  // as the file commands, while the analyzer runs
        // Exit and clearing the messages end each pass, so the next edition starts fresh.
        Exit();
        messages.clear();
    }
}

// Each key the help names does what its line says, and every key of the edition is named.
TEST_F(HelpTopics, EveryKeyLineIsTheEditionsAcceleratorAndEveryAcceleratorIsTold) {
    for (const auto* build : {&appstate::kQuorvixBuild, &appstate::kKelbBuild}) {
        SCOPED_TRACE(build->programName);
        ASSERT_TRUE(Start(*build));
        ASSERT_TRUE(Run(Cmd::HelpFinder));
        const std::string help = messages.lastText();
        // The accelerator table of the edition that is running, chosen from its edition id.
        const platform::AcceleratorTable table = resources::Accelerators(resources::EditionFromId(App().m_editionId));
        const auto meanings = Meanings(App());
        std::vector<KeyChord> told;
        for (const KeyLine& key : ReadKeyLines(help)) {
            told.push_back(key.chord);
            // A key the help names must exist in the table; a chord it doesn't know is a failure.
            const auto command = platform::findAccelerator(table, key.chord);
            if (!command) {
                ADD_FAILURE() << "a key the program does not have: " << key.line;
                continue;
            }
            const auto meaning = meanings.find(*command);
            // Asserted, because without a known meaning the line cannot be checked at all.
            ASSERT_NE(meaning, meanings.end()) << "a key whose command this test does not know: " << key.line;
            EXPECT_TRUE(SaysFirst(key.meaning, meaning->second))
                << "the key does \"" << meaning->second << "\", the help says \"" << key.meaning << "\"\n"
                << key.line;
        }
        // The reverse direction: every chord in the table must be among the keys the help named.
        for (const platform::Accelerator& accelerator : table)
            EXPECT_NE(std::find(told.begin(), told.end(), accelerator.chord), told.end())
                << "not in the help: the key of \"" << meanings.at(accelerator.id) << "\"\n"
                << help;
        Exit();
        messages.clear();
    }
}

// The places the help names are where the program reads and writes: the settings file
// where the exit writes it, the edition's calibration files where a calibration is saved.
TEST_F(HelpTopics, TheFilesPlacesAreWhereTheProgramWrites) {
    for (const auto* build : {&appstate::kQuorvixBuild, &appstate::kKelbBuild}) {
        SCOPED_TRACE(build->programName);
        // The edition is told apart by the address of its build constant.
        const bool kelb = build == &appstate::kKelbBuild;
        ASSERT_TRUE(Start(*build));
        ASSERT_TRUE(Run(Cmd::HelpFinder));
        const std::string help = messages.lastText();
        const std::string program = build->programName;
        const std::filesystem::path settings = NamedPlace(help, "Settings: ");
        const std::filesystem::path calibrations =
            NamedPlace(help, kelb ? "Test-lead calibration \"TestLeads.cal\" with its rate \"TestLeads.rate\": "
                                  : "Sound-system calibration \"SoundSys.cal\": ");
        // Settings are expected at $XDG_CONFIG_HOME/<program>/<program>.INI and calibrations in
        // $XDG_DATA_HOME/<program>.
        EXPECT_EQ(settings, std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / program / (program + ".INI"))
            << help;
        EXPECT_EQ(calibrations, std::filesystem::path(std::getenv("XDG_DATA_HOME")) / program) << help;
        // Only the files this edition keeps.
        EXPECT_EQ(help.find("SoundSys.cal") != std::string::npos, !kelb) << help;
        // The .rt1 files belong only to the analyzer edition's help.
        EXPECT_EQ(help.find(".rt1") != std::string::npos, !kelb) << help;

        // The calibrations are saved through the sequence host, so the named folder is checked
        // against files actually written.
        engine::procedures::SequenceHost& host = shell::SequencesOf(App()).Host();
        if (kelb) {
            App().m_leadCalMagnitude.fill(0.25);
            App().m_leadCalSampleRate = 44100;
            ASSERT_TRUE(host.SaveTestLeadsCalibration());
            EXPECT_TRUE(std::filesystem::exists(calibrations / "TestLeads.cal"));
            EXPECT_TRUE(std::filesystem::exists(calibrations / "TestLeads.rate"));
        } else {
            App().m_sysCalCurve.fill(1.0);
            ASSERT_TRUE(host.SaveSoundSystemCalibration());
            EXPECT_TRUE(std::filesystem::exists(calibrations / "SoundSys.cal"));
        }
        // The settings file is absent until Exit writes it; this checks the write happens at exit.
        EXPECT_FALSE(std::filesystem::exists(settings));
        Exit();
        EXPECT_TRUE(std::filesystem::exists(settings));
        messages.clear();
    }
}

}  // namespace

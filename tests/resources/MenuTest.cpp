/*
 * Tests the main menu that resources::MainMenu builds for each edition. flatten walks the
 * MenuEntry tree depth first into FlatItem rows. Each row pairs a command id with a path of popup
 * texts joined by " > ", ending in the item's own text with its tab and key text. The tests check
 * that every item is a known command, that quoted paths lead to the expected commands, and that
 * some commands are never offered. They also check that each key text parses, through keyTexts and
 * parseKeyText, into a chord the edition's accelerator table binds to the item.
 */
#include "resources/Resources.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using platform::MenuEntry;
using resources::Cmd;
using resources::CommandId;
using resources::Edition;

namespace {

// Ampersands and the tab stay as the resources spell them, so a path lookup must match them
// character for character.
struct FlatItem {
    std::string path;  // "&View > S&how/Hide Memory > Show Memory 11\tCtl+Shift+1"
    // The command id the item carries, compared against what CommandId gives for the same edition.
    int id;
};

// Appends each Item in menu order and recurses into each Popup with its text and " > " added to
// prefix; entries of any other kind add nothing. An empty popup is reported as a failure naming
// its path but still adds no items.
void flatten(const std::vector<MenuEntry>& entries, const std::string& prefix, std::vector<FlatItem>& out) {
    for (const MenuEntry& entry : entries) {
        if (entry.kind == MenuEntry::Kind::Popup) {
            EXPECT_FALSE(entry.children.empty()) << prefix << entry.text;
            // Example: inside "&View", the popup "S&how/Hide Memory" hands its children the prefix
            // "&View > S&how/Hide Memory > ".
            flatten(entry.children, prefix + entry.text + " > ", out);
        } else if (entry.kind == MenuEntry::Kind::Item) {
            out.push_back({prefix + entry.text, entry.id});
        }
    }
}

std::vector<FlatItem> flatMenu(Edition edition) {
    std::vector<FlatItem> items;
    flatten(resources::MainMenu(edition), "", items);
    return items;
}

// Only the first item with exactly this path decides, and only its id equal to CommandId(edition,
// cmd) gives true; a later duplicate path is never looked at, and a path found nowhere gives
// false.
bool hasItem(Edition edition, const std::string& path, Cmd cmd) {
    for (const FlatItem& item : flatMenu(edition))
        if (item.path == path) return item.id == CommandId(edition, cmd);
    return false;
}

// "Ctrl+Alt+Shift+1" as a chord; "Ctl" is the resources' spelling of Ctrl.
std::optional<platform::KeyChord> parseKeyText(std::string text) {
    // Each part before a '+' is a modifier ORed into the chord, and whatever follows the last '+'
    // is the key. Example: "Ctl+Shift+1" gives kCtrl | kShift and the key from the character '1'.
    // An unknown modifier word gives nullopt.
    platform::KeyChord chord;
    for (;;) {
        const auto plus = text.find('+');
        if (plus == std::string::npos) break;
        const std::string part = text.substr(0, plus);
        text.erase(0, plus + 1);
        if (part == "Ctrl" || part == "Ctl")
            chord.modifiers |= platform::kCtrl;
        else if (part == "Alt")
            chord.modifiers |= platform::kAlt;
        else if (part == "Shift")
            chord.modifiers |= platform::kShift;
        else
            return std::nullopt;
    }
    // Only Space, F5, F1 or a single character are accepted as key names, and a single character
    // is cast straight to platform::Key. Anything else, "F2" for one, gives nullopt and stops the
    // accelerator test.
    if (text == "Space")
        chord.key = platform::Key::Space;
    else if (text == "F5")
        chord.key = platform::Key::F5;
    else if (text == "F1")
        chord.key = platform::Key::F1;
    else if (text.size() == 1)
        chord.key = static_cast<platform::Key>(text[0]);
    else
        return std::nullopt;
    return chord;
}

// The keys an item's text names after its tab: one, or several separated by ", ".
std::vector<std::string> keyTexts(const std::string& afterTab) {
    // Always returns at least one entry: a text with no ", " gives itself, and an empty text gives
    // one empty string. Example: "Ctrl+L, F5" gives "Ctrl+L" and "F5".
    std::vector<std::string> keys;
    for (std::size_t start = 0;;) {
        const auto comma = afterTab.find(", ", start);
        // On the last key, comma is npos, so comma - start exceeds what is left and substr takes
        // the rest of the text.
        keys.push_back(afterTab.substr(start, comma - start));
        if (comma == std::string::npos) return keys;
        start = comma + 2;
    }
}

}  // namespace

// Requiring over 100 items keeps the loop below from passing on a menu that flattened to almost
// nothing.
TEST(MainMenu, EveryItemIsAKnownCommandOfItsEdition) {
    for (Edition edition : {Edition::Quorvix, Edition::Kelb}) {
        const auto items = flatMenu(edition);
        EXPECT_GT(items.size(), 100u);
        for (const FlatItem& item : items)
            EXPECT_TRUE(resources::CommandForId(edition, item.id).has_value()) << item.path << " id " << item.id;
    }
}

// Each case pins a full path, key text included, to a command. The same text can lead to different
// commands by edition, as "Restore Default Settings..." does. The same command can sit under
// different paths, as ScopeMode does under Kelb's Generator menu.
TEST(MainMenu, TextsAsQuoted) {
    struct Case {
        Edition edition;
        const char* path;
        Cmd cmd;
    };
    const Case cases[] = {
        {Edition::Quorvix, "&Oscilloscope > &Oscilloscope Mode\tCtrl+L", Cmd::ScopeMode},
        {Edition::Quorvix, "&Spectrum Analyzer > &RTA Mode (Real Time Analyzer)\tCtrl+R", Cmd::RtaMode},
        {Edition::Quorvix, "&View > Sa&ve to Memory > Save to Memory 1\tAlt+1", Cmd::SaveToMemory1},
        {Edition::Quorvix, "&View > Sa&ve to Memory > Save to Memory 10\tAlt+0", Cmd::SaveToMemory10},
        {Edition::Quorvix, "&View > Sa&ve to Memory > Save to Memory 20\tAlt+Shift+0", Cmd::SaveToMemory20},
        {Edition::Quorvix, "&View > S&how/Hide Memory > Show Workbench", Cmd::ShowWorkbench},
        {Edition::Quorvix, "&View > S&how/Hide Memory > Show Memory 11\tCtl+Shift+1", Cmd::ShowMemory11},
        {Edition::Quorvix, "&View > S&how/Hide Memory > Show Memory 20\tCtl+Shift+Z", Cmd::ShowMemory20},
        {Edition::Kelb, "&View > S&how/Hide Memory > Show Memory 20\tCtl+Shift+0", Cmd::ShowMemory20},
        {Edition::Kelb, "&View > S&how/Hide Memory > Show Memory 11\tCtl+Shift+1", Cmd::ShowMemory11},
        {Edition::Quorvix, "&View > C&lear Memory > Clear Workbench\tCtrl+Alt+W", Cmd::ClearWorkbench},
        {Edition::Quorvix, "&View > C&lear Memory > Clear Memory 15\tCtrl+Alt+Shift+5", Cmd::ClearMemory15},
        {Edition::Kelb, "&View > Hide &All Memories \tCtrl+E", Cmd::HideAllMemories},
        {Edition::Quorvix, "&View > &Memory Bar", Cmd::ViewMemoryBar},
        {Edition::Quorvix, "&View > S&pectrum Analyzer Bar", Cmd::ViewAnalyzerBar},
        {Edition::Quorvix, "&View > &Background Color > &Green", Cmd::BackgroundGreen},
        {Edition::Quorvix, "&Edit > Cu&t\tCtrl+X", Cmd::EditCut},
        {Edition::Quorvix, "&Edit > Restore Default Settings...", Cmd::RestoreDefaultSettings},
        {Edition::Kelb, "&Edit > Restore Default Settings...", Cmd::RestoreImpedanceDefaults},
        {Edition::Kelb, "&Edit > Open the &Driver Editor...\tCtrl+D", Cmd::DriverEditor},
        {Edition::Kelb, "&Edit > Audio Device Selection...", Cmd::AudioDeviceSelection},
        {Edition::Quorvix, "&Audio I/O > Audio Device Selection...", Cmd::AudioDeviceSelection},
        {Edition::Quorvix, "&Audio I/O > I&nput Sampling Frequency > 8 kHz (low freq. work)", Cmd::InputRate8000},
        {Edition::Quorvix, "&Spectrum Analyzer > Speed &Tradeoff > 80 Hz (fastest)", Cmd::SpeedTradeoff80},
        {Edition::Quorvix, "&Spectrum Analyzer > Lo&wer dB Limit > -160 dB", Cmd::LowerDbMinus160},
        {Edition::Quorvix, "&Oscilloscope > &Time per Division > Time per Division = .05 ms", Cmd::TimePerDiv005ms},
        {Edition::Kelb, "&Oscilloscope > &Volts per Division > Volts per Division = 5", Cmd::VoltsPerDiv5},
        {Edition::Quorvix, "&Utilities > &Difference", Cmd::UtilityDifference},
        {Edition::Quorvix, "&Generator > Square Wave &Duty Cycle...", Cmd::DutyCycle},
        {Edition::Kelb, "&Generator > &Generator Mode\tCtrl+L", Cmd::ScopeMode},
        {Edition::Kelb, "&Generator > Sweep 3", Cmd::Sweep128k},
        {Edition::Kelb, "&Impedance Analyzer > Impedance Analyzer Mode\tCtrl+I", Cmd::ImpedanceMode},
        {Edition::Kelb, "&Impedance Analyzer > R : Measure a Resistor...", Cmd::MeasureResistor},
        {Edition::Kelb, "&File > Export Impedance Data... > CLIO Formatted .txt", Cmd::ExportImpedanceDataClio},
        {Edition::Kelb, "&Help > User &Information", Cmd::UserInformation},
        {Edition::Quorvix, "&Help > &About Quorvix...", Cmd::AppAbout},
        {Edition::Kelb, "&Help > &About Kelb...", Cmd::AppAbout},
    };
    for (const Case& c : cases) EXPECT_TRUE(hasItem(c.edition, c.path, c.cmd)) << c.path;
}

TEST(MainMenu, OnlyTheEditionsOwnCommandsAreOffered) {
    // Kelb's menu has no bar toggles and no analyzer options; neither menu
    // reaches the FFT or array-simulation modes.
    const Cmd kelbLacks[] = {Cmd::ViewScopeBar, Cmd::ViewMemoryBar, Cmd::RtaMode, Cmd::PeakHold, Cmd::UtilityAverage};
    const Cmd quorvixLacks[] = {Cmd::ImpedanceMode, Cmd::DriverEditor, Cmd::ShowPhaseResponse, Cmd::KeyboardReference};
    // Looks for the command's id anywhere in the flattened menu, so a command counts as offered
    // whatever popup holds it.
    auto offered = [](Edition edition, Cmd cmd) {
        for (const FlatItem& item : flatMenu(edition))
            if (item.id == CommandId(edition, cmd)) return true;
        return false;
    };
    for (Cmd cmd : kelbLacks) EXPECT_FALSE(offered(Edition::Kelb, cmd)) << resources::CommandName(cmd);
    for (Cmd cmd : quorvixLacks) EXPECT_FALSE(offered(Edition::Quorvix, cmd)) << resources::CommandName(cmd);
    for (Edition edition : {Edition::Quorvix, Edition::Kelb}) {
        EXPECT_FALSE(offered(edition, Cmd::FftMode));
        EXPECT_FALSE(offered(edition, Cmd::ArraySimMode));
    }
}

// The key named after an item's tab must be the key that runs it.
TEST(MainMenu, KeyTextsMatchTheAccelerators) {
    for (Edition edition : {Edition::Quorvix, Edition::Kelb}) {
        const auto table = resources::Accelerators(edition);
        for (const FlatItem& item : flatMenu(edition)) {
            // Items with no tab name no key and are not checked.
            const auto tab = item.path.find('\t');
            if (tab == std::string::npos) continue;
            for (const std::string& key : keyTexts(item.path.substr(tab + 1))) {
                const auto chord = parseKeyText(key);
                // ASSERT ends the whole test at the first key text parseKeyText cannot read,
                // naming the item.
                ASSERT_TRUE(chord.has_value()) << item.path;
                // findAccelerator gives the id the table binds to the chord; it must equal the
                // item's own id, except for the case handled below.
                const auto bound = platform::findAccelerator(table, *chord);
                // The start key toggles the input: both the start and the stop item name it.
                const int expected = item.id == CommandId(edition, Cmd::StopAudioInput)
                                         ? CommandId(edition, Cmd::StartAudioInput)
                                         : item.id;
                EXPECT_EQ(bound, expected) << item.path;
            }
        }
    }
}

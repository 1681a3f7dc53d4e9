// The Workbench's own files through the program: the single-memory commands, a ".rt1" path
// handed to the program, the test system's driver files and impedance text files, and the
// File menu's recent files.

#include "tests/shell/support/AppFixture.h"

#include "engine/impedance/LeadCurve.h"
#include "engine/loudspeaker/FreeAirParameters.h"
#include "memories/TextCurveReader.h"
#include "platform/core/DocumentBase.h"
#include "resources/Resources.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using resources::Bar;
using resources::Cmd;
using resources::Ctl;

namespace {

// Every file the tests write goes into dir, and the helpers build paths in it.
class WorkbenchFiles : public AppFixture {
protected:
    // The same helper builds the paths queued as dialog answers and the paths expected back, so
    // they compare equal as strings.
    std::string Path(const std::string& name) const { return (dir / name).string(); }

    // The Workbench with `notes` saved to `name` through the save command.
    std::string SaveWorkbench(const std::string& name, const std::string& notes) {
        // The notes mark the saved file, so a later load can be recognised by them.
        Doc().m_rta[0].m_notes = notes;
        // The queued path answers the save dialog; with nothing queued the dialog counts as
        // cancelled, as the cancelled open below relies on.
        messages.queueFile(Path(name));
        // EXPECT rather than ASSERT, since gtest's ASSERT macros only work in functions returning
        // void.
        EXPECT_TRUE(Run(Cmd::SaveWorkbenchToMemoryFile));
        return Path(name);
    }

    testsupport::TempDir dir;
};

TEST_F(WorkbenchFiles, SingleMemoryCommandsSaveTheWorkbenchAndLoadItBackIntoTheProject) {
    ASSERT_TRUE(Start());
    CDocRTA& workbench = Doc().m_rta[0];
    // Clearing the flag first lets the check after saving show that saving the Workbench alone did
    // not mark the project.
    Doc().SetModifiedFlag(false);
    const std::string path = SaveWorkbench("speaker.rt1", "from the file");
    ASSERT_EQ(messages.fileDialogs().size(), 1u);
    const auto& save = messages.fileDialogs().back();
    EXPECT_TRUE(save.save);
    EXPECT_EQ(save.request.defaultExtension, "rt1");
    // The save dialog's initial name is a fixed description, not a path.
    EXPECT_EQ(save.request.initialFileName, "Quorvix Single Memory File");
    EXPECT_EQ(save.request.filter, "Quorvix Single Memory Files (*.rt1)|*.rt1||");
    // The save stores the full path and the bare file name separately.
    EXPECT_EQ(App().m_memoryFilePath, path);
    EXPECT_EQ(App().m_memoryFileName, "speaker.rt1");
    EXPECT_FALSE(Doc().IsModified()) << "saving the Workbench alone leaves the project as it is";

    // Each of these is changed before the open so that loading can be seen to replace or reset it.
    workbench.m_notes = "current";
    workbench.m_visible = 0;
    View().m_warmupCount = 3;
    // The open dialog starts from m_importPath, as checked below.
    App().m_importPath = Path("last import.txt");
    messages.queueFile(path);
    ASSERT_TRUE(Run(Cmd::OpenMemoryFileToWorkbench));
    ASSERT_EQ(messages.fileDialogs().size(), 2u);
    const auto& open = messages.fileDialogs().back();
    EXPECT_FALSE(open.save);
    EXPECT_EQ(open.request.initialFileName, Path("last import.txt"));
    EXPECT_EQ(open.request.filter, "Quorvix Single Memory Files (*.rt1)|*.rt1||");
    EXPECT_EQ(workbench.m_notes, "from the file");
    EXPECT_EQ(workbench.m_visible, 1);
    EXPECT_EQ(View().m_warmupCount, engine::kNoWarmupPending);
    EXPECT_TRUE(Doc().IsModified()) << "the project holds the Workbench the file replaced";
    EXPECT_TRUE(messages.messages().empty()) << messages.lastText();

    // Cancelled, or a file that is gone: told once, nothing changes.
    Doc().SetModifiedFlag(false);
    // Neither the cancelled open nor the missing file may replace "kept" or mark the project.
    workbench.m_notes = "kept";
    // No file is queued, so the dialog is cancelled and no message appears.
    ASSERT_TRUE(Run(Cmd::OpenMemoryFileToWorkbench));
    EXPECT_TRUE(messages.messages().empty());
    // With the file removed the open reports fileNotFoundMessage once.
    std::filesystem::remove(path);
    messages.queueFile(path);
    ASSERT_TRUE(Run(Cmd::OpenMemoryFileToWorkbench));
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.lastText(), platform::DocumentBase::fileNotFoundMessage(path));
    EXPECT_EQ(workbench.m_notes, "kept");
    EXPECT_FALSE(Doc().IsModified());
}

// Dropped, named on the command line or picked from the recent files: a path ending exactly
// in ".rt1" loads into the Workbench. The analyzer's project holds the RTA Workbench, the
// test system's does not.
TEST_F(WorkbenchFiles, ASingleMemoryPathLoadsIntoTheWorkbenchAndMarksTheProjectThatHoldsIt) {
    // Each row pairs an edition with whether loading a ".rt1" marks its project modified.
    struct Row {
        const appstate::EditionBuild& build;
        bool projectChanges;
    };
    // Each pass starts and exits its own session, so no state carries from one edition to the
    // next.
    for (const Row& row : {Row{appstate::kQuorvixBuild, true}, Row{appstate::kKelbBuild, false}}) {
        SCOPED_TRACE(row.build.programName);
        ASSERT_TRUE(Start(row.build));
        const std::string path = SaveWorkbench("by path.rt1", "by path");
        Doc().m_rta[0].m_notes = "current";
        Doc().SetModifiedFlag(false);
        EXPECT_TRUE(App().OpenDocumentFile(path));
        EXPECT_EQ(Doc().m_rta[0].m_notes, "by path");
        // Opened by path, m_memoryFileName holds the full path, while the save command above
        // stored the bare name.
        EXPECT_EQ(App().m_memoryFileName, path);
        EXPECT_EQ(Doc().IsModified(), row.projectChanges);
        EXPECT_EQ(Doc().GetPathName(), "") << "no project was opened";
        Exit();
    }
}

TEST_F(WorkbenchFiles, DriverFilesCarryTheWorkbenchDriverAndTheBarShowsTheOneRead) {
    ASSERT_TRUE(Start(appstate::kKelbBuild));
    CDocZ& workbench = Doc().m_z[0];
    // Manufacturer and model make the save dialog's initial name, "Acme W8", without the
    // extension.
    workbench.m_manufacturer = "Acme";
    workbench.m_model = "W8";
    workbench.m_fs = 38.5;
    Doc().SetModifiedFlag(false);
    messages.queueFile(Path("Acme W8.dvr"));
    ASSERT_TRUE(Run(Cmd::SaveDriverFile));
    ASSERT_EQ(messages.fileDialogs().size(), 1u);
    EXPECT_EQ(messages.fileDialogs().back().request.initialFileName, "Acme W8");
    EXPECT_EQ(messages.fileDialogs().back().request.defaultExtension, "dvr");
    ASSERT_TRUE(std::filesystem::exists(Path("Acme W8.dvr")));
    EXPECT_FALSE(Doc().IsModified());

    workbench.m_manufacturer = "Other";
    workbench.m_fs = 50;
    Frame().ShowParameters();
    // No file is queued, so the open is cancelled and neither the driver nor the modified flag
    // changes.
    ASSERT_TRUE(Run(Cmd::OpenDriverFile));  // cancelled
    EXPECT_EQ(workbench.m_manufacturer, "Other");
    EXPECT_FALSE(Doc().IsModified());
    messages.queueFile(Path("Acme W8.dvr"));
    ASSERT_TRUE(Run(Cmd::OpenDriverFile));
    EXPECT_EQ(messages.fileDialogs().back().request.filter, "Loudspeaker Drivers|*.dvr||");
    EXPECT_EQ(workbench.m_manufacturer, "Acme");
    EXPECT_EQ(workbench.m_fs, 38.5);
    // Unlike saving, opening a driver file marks the project, and the parameters bar then shows
    // the Fs that was read.
    EXPECT_TRUE(Doc().IsModified()) << "the project holds the Workbench driver";
    EXPECT_EQ(BarOf(Bar::Parameters).text(ControlId(Ctl::Fs)), "38.5");
}

// The File menu lists every recent file, newest first, in both editions; a listed ".rt1"
// opens into the Workbench.
TEST_F(WorkbenchFiles, TheFileMenuListsEveryRecentFileAndOpensTheOneChosen) {
    const Cmd items[] = {Cmd::FileMru1, Cmd::FileMru2, Cmd::FileMru3, Cmd::FileMru4};
    for (const auto* build : {&appstate::kQuorvixBuild, &appstate::kKelbBuild}) {
        SCOPED_TRACE(build->programName);
        const std::string memory = Path("memory.rt1");
        // The settings use INI form with "\r\n" lines, File1 newest; the list mixes extensions,
        // and the same list is used in both editions.
        const std::string settings = "[Recent File List]\r\nFile1=" + Path("newest.rta") + "\r\nFile2=" + memory +
                                     "\r\nFile3=" + Path("older.tzz") + "\r\nFile4=" + Path("oldest.rta") + "\r\n";
        ASSERT_TRUE(Start(*build, settings));
        // Only memory.rt1 is written, so the second item can open it; the other three names never
        // exist and only their menu text is checked.
        SaveWorkbench("memory.rt1", "recent");
        Doc().m_rta[0].m_notes = "current";
        platform::MenuBar& menu = Frame().Menu();
        // updateAll refreshes the item states before they are read.
        menu.updateAll();
        const char* names[] = {"newest.rta", "memory.rt1", "older.tzz", "oldest.rta"};
        for (int i = 0; i < 4; ++i) {
            const platform::CommandItemState item = menu.itemState(App().Id(items[i]));
            EXPECT_TRUE(item.present && item.visible && item.enabled) << i;
            // Each text starts with "&", its 1-based number and a space, e.g. "&2 " for the second
            // file.
            EXPECT_TRUE(item.text.starts_with("&" + std::to_string(i + 1) + " ")) << item.text;
            EXPECT_TRUE(item.text.ends_with(names[i])) << item.text;
        }
        EXPECT_TRUE(Run(Cmd::FileMru2));
        EXPECT_EQ(Doc().m_rta[0].m_notes, "recent");

        // Two files left: the other two items go; none left: the first stays, greyed.
        App().RecentFiles().remove(3);
        App().RecentFiles().remove(2);
        menu.updateAll();
        EXPECT_TRUE(menu.itemState(App().Id(Cmd::FileMru2)).visible);
        EXPECT_FALSE(menu.itemState(App().Id(Cmd::FileMru3)).visible);
        EXPECT_FALSE(menu.itemState(App().Id(Cmd::FileMru4)).visible);
        App().RecentFiles().remove(1);
        App().RecentFiles().remove(0);
        menu.updateAll();
        // With the list empty the first item stays visible but greyed, showing the placeholder
        // text.
        const platform::CommandItemState first = menu.itemState(App().Id(Cmd::FileMru1));
        EXPECT_TRUE(first.visible);
        EXPECT_FALSE(first.enabled);
        EXPECT_EQ(first.text, resources::kRecentFilePlaceholder);
        EXPECT_FALSE(menu.itemState(App().Id(Cmd::FileMru2)).visible);
        Exit();
    }
}

// A shorted jig measured through the test-lead correction: what is left of
// the leads is pulled to 0 ohms below about 10 kHz. Its export writes those
// bins as 0.000, and the import reads the file back within its three
// decimals, never below 0 ohms; with no resonance in it the fit says so, as
// for any such curve.
TEST_F(WorkbenchFiles, AShortedJigsCurveComesBackFromItsOwnExport) {
    ASSERT_TRUE(Start(appstate::kKelbBuild));
    CDocZ& wb = Doc().m_z[0];
    // kBins is half the FFT size of 65536, so the bin width is 44100 / 65536, about 0.673 Hz.
    constexpr int kBins = 32768;
    wb.m_fftSize = 2 * kBins;
    wb.m_sampleRate = 44100;
    wb.m_binWidth = 44100.0 / wb.m_fftSize;
    const std::vector<double> leadMagnitude(kBins, 0.3), leadPhase(kBins, 0.05);
    for (int i = 0; i < kBins; ++i) {
        // The magnitude rises 0.003 ohm per 20 kHz above the 0.3 ohm leads; at bin 5000 (about
        // 3364 Hz) that is 0.3 + 0.0005, and the correction pulls this residue to exactly 0.
        wb.m_magnitude[i] = 0.3 + 0.003 * i * wb.m_binWidth / 20000;  // the leads and a little more
        wb.m_phase[i] = 0.05;
    }
    // first(kBins) limits the correction to the bins filled above; the lead curve is given as
    // magnitudes, phases and its 44100 Hz rate.
    engine::SubtractLeadCurve(std::span(wb.m_magnitude).first(kBins), std::span(wb.m_phase).first(kBins), kBins,
                              {leadMagnitude, leadPhase, 44100});
    ASSERT_EQ(wb.m_magnitude[5000], 0.0);

    for (const char* name : {"short.zma", "short.txt"}) {
        SCOPED_TRACE(name);
        messages.queueFile(Path(name));
        ASSERT_TRUE(Run(Cmd::ExportImpedanceData));
        std::stringstream written;
        // Reading in binary keeps the exported bytes as written for the search below.
        written << std::ifstream(Path(name), std::ios::binary).rdbuf();
        // A bin written as zero appears as "0.000" padded with four spaces between tabs.
        ASSERT_NE(written.str().find("\t0.000    \t"), std::string::npos);
        // The export, parsed in ohms, gives the reference rows; an empty refusal means the reader
        // accepted the file.
        const memories::TextCurve rows = memories::ReadTextCurve(written.str(), memories::CurveValues::Ohms);
        ASSERT_EQ(rows.refusal, "");

        // Clearing first makes the resonance message the only one after the import.
        messages.clear();
        messages.queueFile(Path(name));
        ASSERT_TRUE(Run(Cmd::ImportImpedanceData));
        EXPECT_EQ(messages.lastText(), engine::kResonanceNotFound);
        EXPECT_EQ(messages.messages().size(), 1u);
        EXPECT_EQ(wb.m_notes, std::string("This data was imported from the file named:  ") + name);
        EXPECT_EQ(wb.m_fs, 0);
        for (const memories::CurvePoint& row : rows.points) {
            // Each row goes back to its nearest bin by lround(frequency / bin width); bin 0 and
            // any bin at or past kBins are skipped.
            const auto bin = static_cast<std::size_t>(std::lround(row.frequency / wb.m_binWidth));
            if (bin == 0 || bin >= kBins) continue;
            // 0.0005 is half a unit in the third decimal, the precision the export writes.
            EXPECT_NEAR(wb.m_magnitude[bin], row.value, 0.0005) << row.frequency << " Hz";
        }
        // Only the kBins bins the import fills are checked for negative ohms.
        EXPECT_GE(*std::min_element(wb.m_magnitude.begin(), wb.m_magnitude.begin() + kBins), 0.0);
    }
}

}  // namespace

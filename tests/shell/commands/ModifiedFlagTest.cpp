// The project's modified flag after the edits of the memories, the curve
// imports and the Driver Editor: raised when the project differs from its
// file, left as it was by a run that was cancelled, refused, failed or
// changed nothing.

#include "tests/shell/support/AppFixture.h"

#include "platform/qt/PropertySheet.h"
#include "resources/MemoryUtilityDialogs.h"
#include "tests/support/QtUser.h"

#include <QTabBar>

#include <fstream>
#include <functional>
#include <optional>
#include <vector>

using platform::ModalDialog;
using platform::MsgAnswer;
using platform::PropertySheet;
using resources::Cmd;

namespace {

constexpr int kOk = platform::kIdOk, kCancel = platform::kIdCancel;
constexpr int kManufacturerBox = 1586;

using Action = std::function<void()>;

struct Case {
    const char* what;
    Action run;
    bool modified;
};

// The dialog's buttons clicked in turn, after `edit` got `text` (when given).
std::function<void(ModalDialog&)> Fill(std::vector<int> clicks, int edit = 0, const char* text = "") {
    return [=](ModalDialog& d) {
        if (edit) testsupport::typeInto(d.qtControl(edit), text);
        for (int id : clicks) testsupport::click(d.qtControl(id));
    };
}

// The Driver Editor's General page, its manufacturer typed (when given), closed with `button`.
std::function<void(PropertySheet&)> EditDriver(const char* manufacturer, int button) {
    return [=](PropertySheet& s) {
        static_cast<QTabBar*>(s.qtTabBar())->setCurrentIndex(0);
        if (*manufacturer) testsupport::typeInto(s.Page(0).qtControl(kManufacturerBox), manufacturer);
        testsupport::click(s.qtButton(button));
    };
}

class ModifiedFlag : public AppFixture {
protected:
    // Each case on a project just opened: memories 1 and 2 hold curves, nothing is modified.
    void Check(const appstate::EditionBuild& build, DisplayMode displayMode, const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            ASSERT_TRUE(Start(build));
            App().m_displayMode = displayMode;
            for (int m : {1, 2}) {
                Doc().m_rta[m].m_hasData = Doc().m_z[m].m_hasData = 1;
                Doc().m_rta[m].m_level.fill(60.0 + m);
            }
            Doc().SetModifiedFlag(false);
            c.run();
            EXPECT_EQ(Doc().IsModified(), c.modified) << c.what;
            Exit();
        }
    }

    Action Dialog(Cmd cmd, std::function<void(ModalDialog&)> user) {
        return [this, cmd, user] {
            platform::ScopedModalDriver driver(user);
            Run(cmd);
        };
    }
    Action Sheet(std::function<void(PropertySheet&)> user) {
        return [this, user] {
            platform::ScopedPropertySheetDriver driver(user);
            Run(Cmd::DriverEditor);
        };
    }
    Action Command(Cmd cmd, std::optional<MsgAnswer> answer = std::nullopt) {
        return [this, cmd, answer] {
            if (answer) messages.queueAnswer(*answer);
            Run(cmd);
        };
    }
    Action Import(Cmd cmd, std::optional<std::string> path) {
        return [this, cmd, path] {
            messages.queueFile(path);
            Run(cmd);
        };
    }

    // Typed into an input of the parameters bar, as the user types it.
    Action TypeParameter(resources::Ctl edit, const char* text) {
        return [this, edit, text] {
            testsupport::typeInto(BarOf(resources::Bar::Parameters).qtControl(ControlId(edit)), text);
        };
    }

    std::string File(const char* name, const char* text) {
        const std::string path = (m_dir / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    testsupport::TempDir m_dir;
};

}  // namespace

TEST_F(ModifiedFlag, AnalyzerMemoryEditsAndImports) {
    using namespace resources;
    const std::string response = File("response.txt", "100 80\n1000 85\n10000 70\n");
    const std::string noData = File("empty.txt", "no numbers here\n");
    const Action emptySecondMemory = [this] { Doc().m_rta[2].m_hasData = 0; };
    Check(appstate::kQuorvixBuild, kRtaDisplay,
          {
              {"average", Dialog(Cmd::UtilityAverage, Fill({kAverageInputBoxes[0], kOk})), true},
              {"average cancelled", Dialog(Cmd::UtilityAverage, Fill({kAverageInputBoxes[0], kCancel})), false},
              {"average of no memory", Dialog(Cmd::UtilityAverage, Fill({kOk})), false},
              {"difference", Dialog(Cmd::UtilityDifference, Fill({kOk})), true},
              {"difference refused",
               [&] {
                   emptySecondMemory();
                   Dialog(Cmd::UtilityDifference, Fill({kOk}))();
               },
               false},
              {"sum", Dialog(Cmd::UtilitySum, Fill({kOk})), true},
              {"shift", Dialog(Cmd::UtilityShift, Fill({kOk}, kShiftEdit, "-3.5")), true},
              {"shift by nothing", Dialog(Cmd::UtilityShift, Fill({kOk}, kShiftEdit, "0")), false},
              {"shift refused", Dialog(Cmd::UtilityShift, Fill({kOk, kCancel}, kShiftEdit, "250")), false},
              {"smooth and shift", Dialog(Cmd::UtilitySmooth, Fill({1225, kOk}, kSmoothRangeEdit, "1")), true},
              {"smooth of no band", Dialog(Cmd::UtilitySmooth, Fill({kOk}, kSmoothRangeEdit, "0.03")), false},
              {"save to memory", Command(Cmd::SaveToMemory5), true},
              {"clear memory", Command(Cmd::ClearMemory1, MsgAnswer::Ok), true},
              {"clear memory cancelled", Command(Cmd::ClearMemory1, MsgAnswer::Cancel), false},
              {"clear workbench",
               [this] {
                   Doc().m_rta[0].m_level.fill(70);
                   Run(Cmd::ClearWorkbench);
               },
               true},
              {"import", Import(Cmd::ImportRtaData, response), true},
              {"import cancelled", Import(Cmd::ImportRtaData, std::nullopt), false},
              {"import of no data", Import(Cmd::ImportRtaData, noData), false},
          });
}

TEST_F(ModifiedFlag, TestSystemImportMemoriesAndDriverEditor) {
    const std::string zma = File("driver.zma", "10 6.5 0\n100 30 40\n1000 9 20\n10000 20 60\n");
    Check(appstate::kKelbBuild, kImpedanceDisplay,
          {
              {"import", Import(Cmd::ImportImpedanceData, zma), true},
              {"import cancelled", Import(Cmd::ImportImpedanceData, std::nullopt), false},
              {"driver edited", Sheet(EditDriver("Acme", kOk)), true},
              {"driver editor cancelled", Sheet(EditDriver("Acme", kCancel)), false},
              {"driver editor closed unchanged", Sheet(EditDriver("", kOk)), false},
              {"save to memory", Command(Cmd::SaveToMemory5), true},
              {"box volume typed", TypeParameter(resources::Ctl::BoxVolume, "12.5"), true},
              {"added mass typed", TypeParameter(resources::Ctl::AddedMass, "20"), true},
              {"no number typed", TypeParameter(resources::Ctl::AddedMass, "-"), false},
          });
}

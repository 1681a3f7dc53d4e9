// The Driver Editor in a Kelb session: the Parameters page's groups kept in
// step while the user types, the page it opens on, what OK and Cancel leave
// in the Workbench's driver record, and when it cannot be opened.

#include "memories/AppDoc.h"
#include "platform/core/NumberText.h"
#include "platform/qt/PropertySheet.h"
#include "resources/DriverEditorPages.h"
#include "shell/frame/MainFrame.h"
#include "tests/shell/support/AppSession.h"
#include "tests/support/QtUser.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabBar>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

using appstate::kKelbBuild;
using platform::PropertySheet;
using resources::Cmd;
namespace box = resources::driverbox;

namespace {

constexpr int kGeneral = 0, kParameters = 1, kPhysical = 2;
constexpr int kManufacturer = 1586, kRe = 1518, kFs = 1510, kNetWeight = 1182;

void NoSplash(CApp& app) {
    app.Hooks().showSplash = [](CApp&) {};
}
DriverRecord& Driver(CApp& app) { return app.m_pDoc->m_z[0]; }

void ChooseTab(PropertySheet& s, int index) { static_cast<QTabBar*>(s.qtTabBar())->setCurrentIndex(index); }
void Type(PropertySheet& s, int page, int id, const std::string& text) {
    testsupport::typeInto(s.Page(page).qtControl(id), QString::fromStdString(text));
}
void Press(PropertySheet& s, int button) { testsupport::click(s.qtButton(button)); }

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Typing into one box of a group fills the others with the recomputed values.
TEST(DriverEditor, ParametersPageKeepsItsGroupsInStep) {
    struct Case {
        double re;
        int typedBox;
        const char* typed;
        int shownBox;
        const char* shown;
        int secondBox = 0;
        const char* second = "";
    };
    const Case cases[] = {
        {6.2, box::kVasLiters, "56.63", box::kVasCuFt, "2.000"},
        {6.2, box::kVasCuFt, "1", box::kVasLiters, "28.317"},
        {6.2, box::kCoilDiameterIn, "1", box::kCoilDiameterMm, "25.40"},
        {6.2, box::kCoilDiameterMm, "25.4", box::kCoilDiameterIn, "1.000"},
        {6.2, box::kEfficiency, "0.5", box::kSpl1W, "89.090", box::kSpl283V, "90.197"},
        {8, box::kSpl283V, "90", box::kSpl1W, "90.000", box::kEfficiency, "0.617"},
        {8, box::kSpl1W, "115", box::kEfficiency, "100.000", box::kSpl283V, "112.100"},
        // Without R(e) the SPL at 2.83 V is left as it was.
        {0, box::kEfficiency, "0.5", box::kSpl1W, "89.090", box::kSpl283V, "77.000"},
        // An efficiency of 0 has no SPL: the sensitivities stay.
        {6.2, box::kEfficiency, "0", box::kSpl1W, "88.000", box::kSpl283V, "77.000"},
    };
    AppSession session;
    ASSERT_TRUE(session.run(kKelbBuild, {}, NoSplash, [&](CApp& app) {
        const std::size_t messagesBefore = session.messages().messages().size();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            DriverRecord& d = Driver(app);
            d = DriverRecord{};
            d.m_re = c.re;
            d.m_spl1W = 88;
            d.m_spl283V = 77;
            platform::ScopedPropertySheetDriver driver([&](PropertySheet& sheet) {
                ASSERT_EQ(sheet.ActivePage(), kParameters);
                Type(sheet, kParameters, c.typedBox, c.typed);
                EXPECT_EQ(sheet.Page(kParameters).text(c.shownBox), c.shown);
                if (c.secondBox) {
                    EXPECT_EQ(sheet.Page(kParameters).text(c.secondBox), c.second);
                }
                Press(sheet, platform::kIdOk);
            });
            app.handleCommand(app.Id(Cmd::DriverEditor));
            EXPECT_TRUE(std::isfinite(d.m_spl1W) && std::isfinite(d.m_spl283V) && std::isfinite(d.m_n0));
        }
        // The values behind the boxes.
        DriverRecord& d = Driver(app);
        EXPECT_EQ(d.m_spl1W, 88);
        EXPECT_EQ(d.m_spl283V, 77);
        EXPECT_EQ(d.m_n0, 0);
        EXPECT_EQ(session.messages().messages().size(), messagesBefore) << "typing a number is never refused";
        app.m_pDoc->SetModifiedFlag(false);  // no save prompt at the end
    }));
}

// A value beyond its limit (n(0) 100 %, the SPL at 1 W the 112.1 dB that
// gives) is limited in what the others of the group show, while the box typed
// into shows every key as typed; the page stored at OK keeps what was typed.
TEST(DriverEditor, TypedSensitivityStaysAsTypedWhileTheOthersFollowItsLimit) {
    struct Case {
        int typedBox;
        const char* typed;
        double efficiency;  // n(0), SPL 1 W and SPL 2.83 V after OK
        double spl1W;
        double spl283V;
    };
    // With R(e) 8 ohms the SPL at 2.83 V equals the SPL at 1 W.
    const Case cases[] = {
        {box::kSpl1W, "115", 100, 115, 112.1},
        {box::kSpl1W, "120.5", 100, 120.5, 112.1},
        {box::kEfficiency, "150", 150, 112.1, 112.1},
        {box::kSpl1W, "90.5", 0.692, 90.5, 90.5},
    };
    AppSession session;
    ASSERT_TRUE(session.run(kKelbBuild, {}, NoSplash, [&](CApp& app) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            DriverRecord& d = Driver(app);
            d = DriverRecord{};
            d.m_re = 8;
            platform::ScopedPropertySheetDriver driver([&](PropertySheet& sheet) {
                platform::PropertyPage& page = sheet.Page(kParameters);
                auto* edit = static_cast<QLineEdit*>(page.qtControl(c.typedBox));
                edit->setFocus();
                edit->selectAll();
                const std::string typed = c.typed;
                for (std::size_t n = 1; n <= typed.size(); ++n) {
                    QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(typed[n - 1])));
                    QApplication::sendEvent(edit, &key);
                    EXPECT_EQ(page.text(c.typedBox), typed.substr(0, n)) << "the box shows the keys as typed";
                }
                const auto shown = [](double value) { return platform::formatNumber("%1.3f", value); };
                const int others[] = {box::kEfficiency, box::kSpl1W, box::kSpl283V};
                const double values[] = {c.efficiency, c.spl1W, c.spl283V};
                for (std::size_t k = 0; k < 3; ++k) {
                    if (others[k] != c.typedBox) {
                        EXPECT_EQ(page.text(others[k]), shown(values[k]));
                    }
                }
                Press(sheet, platform::kIdOk);
            });
            app.handleCommand(app.Id(Cmd::DriverEditor));
            EXPECT_NEAR(d.m_n0, c.efficiency, 1e-9);
            EXPECT_NEAR(d.m_spl1W, c.spl1W, 1e-9);
            EXPECT_NEAR(d.m_spl283V, c.spl283V, 1e-9);
        }
        app.m_pDoc->SetModifiedFlag(false);  // no save prompt at the end
    }));
}

// The sheet opens on the page last shown; Cancel puts back what leaving a
// page or a recomputation had stored; OK keeps the edits and the parameters
// bar shows them.
TEST(DriverEditor, OpensOnThePageLastShownAndOnlyOkKeepsTheEdits) {
    AppSession session;
    ASSERT_TRUE(session.run(kKelbBuild, {}, NoSplash, [&](CApp& app) {
        DriverRecord& d = Driver(app);
        d.m_manufacturer = "Maker";
        d.m_re = 6.2;
        d.m_fs = 0.1 + 0.2;
        const DriverRecord before = d;
        {
            platform::ScopedPropertySheetDriver driver([&](PropertySheet& sheet) {
                EXPECT_EQ(sheet.ActivePage(), kParameters) << "the Parameters page first";
                Type(sheet, kParameters, box::kEfficiency, "0.5");  // stored at once
                Type(sheet, kParameters, kFs, "40");
                ChooseTab(sheet, kGeneral);  // stores the page
                EXPECT_EQ(Driver(app).m_fs, 40);
                Type(sheet, kGeneral, kManufacturer, "Other");
                ChooseTab(sheet, kPhysical);
                EXPECT_EQ(sheet.Page(kPhysical).text(1102), "Other") << "one field on every page";
                Press(sheet, platform::kIdCancel);
            });
            app.handleCommand(app.Id(Cmd::DriverEditor));
        }
        EXPECT_EQ(d.m_manufacturer, "Maker");
        EXPECT_EQ(d.m_fs, before.m_fs);
        EXPECT_EQ(d.m_n0, before.m_n0);
        EXPECT_EQ(d.m_spl1W, before.m_spl1W);

        CMainFrame& frame = *app.m_pFrame;
        platform::DialogBar& bar = frame.BarOf(resources::Bar::Parameters);
        {
            platform::ScopedPropertySheetDriver driver([&](PropertySheet& sheet) {
                EXPECT_EQ(sheet.ActivePage(), kPhysical);
                ChooseTab(sheet, kParameters);
                Type(sheet, kParameters, kRe, "7.5");
                Press(sheet, platform::kIdOk);
            });
            app.handleCommand(app.Id(Cmd::DriverEditor));
        }
        EXPECT_EQ(d.m_re, 7.5);
        EXPECT_EQ(d.m_fs, before.m_fs) << "a box left alone keeps its value to the last bit";
        EXPECT_EQ(bar.text(frame.ControlId(resources::Ctl::Re)), "7.5");
        EXPECT_EQ(app.m_pDoc->m_driverEditorPage, kParameters);
        app.m_pDoc->SetModifiedFlag(false);  // no save prompt at the end
    }));
}

// A driver file saved after editing, opened and saved again through the
// editor, holds the same bytes.
TEST(DriverEditor, DriverFileSavedAfterEditingReadsBackByteIdentical) {
    AppSession session;
    const std::string first = (session.folder() / "first.dvr").string();
    const std::string second = (session.folder() / "second.dvr").string();
    ASSERT_TRUE(session.run(kKelbBuild, {}, NoSplash, [&](CApp& app) {
        DriverRecord& d = Driver(app);
        d.m_qts = 1.0 / 3;
        d.m_re = 6.2;
        d.m_netWeightKg = 2.0 / 3;
        platform::ScopedPropertySheetDriver edit([&](PropertySheet& sheet) {
            Type(sheet, kParameters, box::kVasLiters, "56.63");
            Type(sheet, kParameters, box::kEfficiency, "0.5");
            ChooseTab(sheet, kGeneral);
            Type(sheet, kGeneral, kManufacturer, "Acme \"Pro\" ");
            sheet.Page(kGeneral).setText(1509, "two\nlines");
            ChooseTab(sheet, kPhysical);
            Type(sheet, kPhysical, kNetWeight, "1.25");
            Press(sheet, platform::kIdOk);
        });
        app.handleCommand(app.Id(Cmd::DriverEditor));
        ASSERT_TRUE(app.m_pDoc->m_driverDoc.OnSaveDocument(first));

        d = DriverRecord{};
        ASSERT_TRUE(app.m_pDoc->m_driverDoc.OnOpenDocument(first));
        EXPECT_EQ(d.m_manufacturer, "Acme \"Pro\" ");
        EXPECT_EQ(d.m_notes, "two\r\nlines") << "the record keeps its lines with \"\\r\\n\"";
        EXPECT_EQ(d.m_netWeightKg, 1.25);
        EXPECT_EQ(d.m_vasCuFt, 2) << "stored as its box shows it";
        platform::ScopedPropertySheetDriver visit([&](PropertySheet& sheet) {
            for (int page : {kGeneral, kParameters, kPhysical}) ChooseTab(sheet, page);
            Press(sheet, platform::kIdOk);
        });
        app.handleCommand(app.Id(Cmd::DriverEditor));
        ASSERT_TRUE(app.m_pDoc->m_driverDoc.OnSaveDocument(second));
        app.m_pDoc->SetModifiedFlag(false);  // no save prompt at the end
    }));
    EXPECT_EQ(FileBytes(first), FileBytes(second));
}

// The sweeps write the record the editor shows: it waits for them to end.
TEST(DriverEditor, CannotBeOpenedWhileTheInputOrAMeasurementRuns) {
    AppSession session;
    ASSERT_TRUE(session.run(kKelbBuild, {}, NoSplash, [&](CApp& app) {
        const int command = app.Id(Cmd::DriverEditor);
        EXPECT_TRUE(app.Commands().status(command).enabled());
        for (int CAppState::*running :
             {&CAppState::m_inputRunning, &CAppState::m_measurementRunning, &CAppState::m_impedanceSweepRunning}) {
            app.*running = 1;
            EXPECT_FALSE(app.Commands().status(command).enabled());
            int opened = 0;
            platform::ScopedPropertySheetDriver driver([&](PropertySheet&) { ++opened; });
            app.handleCommand(command);
            EXPECT_EQ(opened, 0);
            app.*running = 0;
        }
    }));
}

}  // namespace

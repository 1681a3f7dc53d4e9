// Kelb's dialogs that check their boxes at OK, in whole sessions: an OK
// refused for one box after another box changed stores nothing, and Cancel
// then leaves every value as the dialog found it, as the dialog shows when it
// is opened again.

#include "memories/AppDoc.h"
#include "platform/qt/ModalDialog.h"
#include "platform/qt/PropertySheet.h"
#include "resources/Resources.h"
#include "tests/shell/support/AppSession.h"
#include "tests/support/QtUser.h"

#include <QAbstractButton>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using appstate::kKelbBuild;
using platform::ModalDialog;
using platform::PropertySheet;
using resources::Cmd;
using resources::Ctl;

namespace {

int Id(Ctl ctl) { return resources::ControlId(resources::Edition::Kelb, ctl); }

// A dialog or a property sheet as the test acts on it.
struct Form {
    QWidget* window;
    std::function<void(int, const std::string&)> setText;
    std::function<void(int)> click;  // kIdOk, kIdCancel
};

// What every box and button of the window shows, in the window's order.
std::vector<std::string> Shown(QWidget* window) {
    std::vector<std::string> shown;
    for (const QLineEdit* edit : window->findChildren<QLineEdit*>()) shown.push_back(edit->text().toStdString());
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (button->isCheckable()) shown.push_back(button->text().toStdString() + (button->isChecked() ? " x" : " -"));
    return shown;
}

// Runs `command`, whose window `act` acts on; the window is cancelled unless `act` ended it.
void Open(CApp& app, Cmd command, const std::function<void(Form&)>& act) {
    platform::ScopedModalDriver dialogs([&](ModalDialog& d) {
        Form form{d.qtDialog(), [&d](int id, const std::string& text) { d.setText(id, text); },
                  [&d](int id) { testsupport::click(d.qtControl(id)); }};
        act(form);
    });
    platform::ScopedPropertySheetDriver sheets([&](PropertySheet& s) {
        Form form{s.qtDialog(), [&s](int id, const std::string& text) { s.Page(s.ActivePage()).setText(id, text); },
                  [&s](int id) { testsupport::click(s.qtButton(id)); }};
        act(form);
    });
    ASSERT_TRUE(app.handleCommand(app.Id(command)));
}

TEST(RefusedOk, StoresNothingAndCancelLeavesEveryValueAsItWas) {
    const struct {
        const char* dialog;
        Cmd command;
        std::vector<std::pair<int, std::string>> typed;  // the last one is refused
    } cases[] = {
        {"Rub and Buzz Test", Cmd::RubAndBuzzSetup, {{Id(Ctl::RnbTestLevel), "-60"}, {Id(Ctl::RnbFsTolerance), "abc"}}},
        {"User Information",
         Cmd::UserInformation,
         {{Id(Ctl::UserName), "Somebody Else"}, {Id(Ctl::UserPhone), std::string(51, '5')}}},
        {"Driver Editor", Cmd::DriverEditor, {{1510, "40"}, {1518, "6 ohm"}}},  // f(s), R(e) on its start page
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog);
        AppSession session;
        ASSERT_TRUE(session.run(kKelbBuild, {"--no-splash"}, {}, [&](CApp& app) {
            app.m_rnbTestLevelDb = -20;
            std::vector<std::string> before, after;
            Open(app, c.command, [&](Form& f) { before = Shown(f.window); });
            Open(app, c.command, [&](Form& f) {
                for (const auto& [id, text] : c.typed) f.setText(id, text);
                f.click(platform::kIdOk);
                EXPECT_EQ(session.messages().lastText().rfind("Please enter", 0), 0u) << session.messages().lastText();
                f.click(platform::kIdCancel);
            });
            Open(app, c.command, [&](Form& f) { after = Shown(f.window); });
            ASSERT_FALSE(before.empty());
            EXPECT_EQ(after, before);
            app.Document()->SetModifiedFlag(false);  // no save prompt at the end
        }));
    }
}

}  // namespace

#pragma once
// The programs from end to end: one on a private Xvfb display with a private
// JACK dummy server as its sound card, its settings written first and its
// home in the test's folder. Launch also presses Alt+Space and feeds a sine
// from a JACK client of the test into the left input once the stream is open.
// Screenshots are taken of the whole display; the view is found by the
// background colour of its scheme.

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/DrawingContext.h"
#include "tests/support/Openbox.h"
#include "tests/support/TempDir.h"

namespace viewtest {

// Runs a shell command; what it printed, without the trailing blanks.
std::string RunCommand(const std::string& command);

struct ViewOnScreen {
    int left = 0, top = 0, width = 0, height = 0;
};
// The view is the region painted in the scheme's background colour.
std::optional<ViewOnScreen> FindView(const QImage& shot, platform::Rgb background);

struct Program {
    const char* path;
    const char* name;  // names its settings and ends its window's title
};
inline const Program kQuorvix{QUORVIX_PROGRAM, "Quorvix"};
inline const Program kKelb{KELB_PROGRAM, "Kelb"};

class ProgramOnScreen : public ::testing::Test {
protected:
    // The private server runs at `sampleRate` (the test-system edition measures at 44100 Hz).
    explicit ProgramOnScreen(int sampleRate = 48000);
    ~ProgramOnScreen() override;
    // Skips without a JACK server, the X tools or a free JACK server slot.
    void SetUp() override;
    // Ends the program; a sanitizer's report from it (in a sanitizer build) fails the test.
    void TearDown() override;

    // The sample rate of the private server (the feeder plays at it).
    int SampleRate() const;
    const std::string& ServerName() const;
    // Runs a helper program of the test (a JACK client) until the test ends.
    void StartHelper(const std::vector<std::string>& argv);
    // Starts `program` with its settings file holding `settings` and
    // `arguments` after its name, and waits for its main window; fails the
    // test when any step does not happen. With `splash` the program shows its
    // splash, as it does for a user.
    void Start(const Program& program, const std::string& settings, const std::vector<std::string>& arguments = {},
               bool splash = false);
    // From the next Start on, openbox with `rules` manages the display (from SetUp on, it
    // fails or skips without openbox and xprop).
    void UseOpenbox(testsupport::OpenboxRules rules);
    // Presses keys (xdotool's names, "ctrl+p Return") on the main window, or on `window`,
    // once it has taken the focus.
    void PressKeys(const std::string& keys, const std::string& window = {});
    // Types `text` into the main window, or into `window`, once it has taken the focus.
    void Type(const std::string& text, const std::string& window = {});
    // Presses `keys` on the main window until a window whose title matches `pattern`
    // shows (keys that came before the window took them are lost); its id, empty
    // when none showed within 30 s. Only for keys that a shown modal window keeps
    // from the main window when they come again.
    std::string PressForWindow(const std::string& keys, const std::string& pattern);
    // A left click at a point of the display.
    void ClickAt(int x, int y);
    // Whether the program's input stream is open (its first input port exists).
    bool InputStreamOpen();
    // Ends the program the orderly way (it writes its settings) and returns its settings file.
    std::string EndProgram(const Program& program);
    // Ends the program the orderly way: its wait status, -1 when it did not end within 5 s.
    int EndProgramStatus();
    // The private server ends (SIGTERM), hangs (SIGSTOP) or goes on (SIGCONT); a new
    // server of the same name, which the program finds, takes the place of one that ended.
    void EndServer();
    void FreezeServer();
    void ThawServer();
    void StartServerAgain();
    // The ports the programs have on the private server now ("Quorvix:in_0" ...), as a
    // separate JACK client lists them.
    std::string ProgramPorts(const Program& program);
    // The id of a shown window whose title matches `pattern`, waited for up to `seconds`; empty when none showed.
    std::string WaitForWindow(const std::string& pattern, int seconds = 20);
    // Whether a window whose title matches `pattern` is shown now.
    bool HasWindow(const std::string& pattern);
    // The program's home folder (HOME), where its settings are kept too.
    const std::filesystem::path& Home() const;
    // Starts the program with the settings `settings(rate)`, presses Alt+Space
    // and feeds a sine of `hz` and `amplitude` (full scale 1) into the
    // stream's left input; fails the test when any step does not happen.
    void Launch(const std::function<std::string(int rate)>& settings, double hz, float amplitude);
    // Keeps the sine playing into the program's first input: a feeder the
    // server closed is replaced. True while it is connected.
    bool Feed();
    // Whether the feeder still plays, for messages.
    std::string FeederState() const;
    // A screenshot of the display; null when none could be taken.
    QImage Shot();
    // Keeps `shot` as $QUORVIX_ARTIFACTS/<name>.png.
    static void Keep(const QImage& shot, const std::string& name);

private:
    // Runs the xdotool `action` on `window` (the main window when empty) once it has
    // taken the focus; not when it went or did not take it within 10 s.
    void SendToWindow(const std::string& window, const std::string& action);

    struct Parts;
    std::unique_ptr<Parts> m_parts;
    double m_hz = 1000;
    float m_amplitude = 0.1f;
    int m_feederRestarts = 0;
    int m_sampleRate;
    std::optional<testsupport::OpenboxRules> m_openbox;
    testsupport::TempDir m_dir;
};

}  // namespace viewtest

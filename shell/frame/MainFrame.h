#pragma once
// The main frame: the one top-level window with the edition's menu, main
// toolbar, memory toolbar (Quorvix only), status bar, accelerators and the
// eight dialog bars, the display-mode commands and the View toggles of the
// bars. Bars are presets from the settings when the frame is created, shown
// and hidden only afterwards, and destroyed with the frame.

#include "platform/core/Commands.h"
#include "platform/qt/AcceleratorDispatcher.h"
#include "platform/qt/DialogBar.h"
#include "platform/qt/FrameWindow.h"
#include "platform/qt/MenuBar.h"
#include "platform/qt/StatusBar.h"
#include "platform/qt/Toolbar.h"
#include "platform/qt/UpdatePasses.h"
#include "resources/Resources.h"
#include "shell/commands/ArraySimulation.h"
#include "state/DisplayMode.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

class CAppDoc;
class CDocZ;
class CApp;
class CAppState;

class CMainFrame : public platform::FrameWindow, public platform::CommandTarget {
public:
    // What the frame asks of the application, the audio engine and the view.
    // An empty entry is skipped.
    struct Links {
        std::function<void()> startInput;  // Start Audio Input, as its command does it
        std::function<void()> stopInput;   // Stop Audio Input
        std::function<void()> computeBufferSize;
        std::function<void()> computeFftSize;
        std::function<void()> invalidateView;
        // Slot of the RTA or impedance record the view drew last; none before it drew one.
        std::function<std::optional<int>()> currentRtaSlot;
        std::function<std::optional<int>()> currentZSlot;
        std::function<double()> triggerPosition;  // the view's trigger position
        std::function<void(double)> setTriggerPosition;
        // Plays the generator again with the frequency and level in force (while it is on).
        std::function<void()> restartGenerator;
        // The amplitude of the level in force, played at once while the generator is on.
        std::function<void()> takeGeneratorLevel;
        std::function<void()> buildMeasurementNotes;  // the automatic notes of a new curve
        // The user's edit of the Workbench impedance record (made already),
        // kept by a running procedure through its put-back.
        std::function<void(const std::function<void(CDocZ&)>&)> keepUserEdit;
        // The user typed a record's note (a field of the document), kept the same way.
        std::function<void(const std::string*)> keepUserNote;
    };

    // The outer size below which the main window cannot be dragged.
    static constexpr platform::Size kMinimumSize{780, 600};

    CMainFrame(CAppState& app, CAppDoc* doc, const platform::CommandRouter& router, Links links);
    ~CMainFrame() override;

    // Builds the status bar, the menu, the toolbars, the dialog bars (shown as
    // the display mode and the settings say) and the accelerators, and presets
    // the bar controls from the settings.
    void OnCreate();

    resources::Edition Edition() const { return m_edition; }
    int Id(resources::Cmd cmd) const { return resources::CommandId(m_edition, cmd); }
    int ControlId(resources::Ctl control) const { return resources::ControlId(m_edition, control); }

    platform::DialogBar& BarOf(resources::Bar bar) const { return *m_bars.at(static_cast<std::size_t>(bar)); }
    platform::StatusBar& StatusBar() const { return *m_statusBar; }
    platform::MenuBar& Menu() const { return *m_menu; }
    platform::Toolbar& MainToolBar() const { return *m_mainToolBar; }
    platform::Toolbar* MemoryToolBar() const { return m_memoryToolBar.get(); }
    platform::AcceleratorDispatcher& Accelerators() const { return *m_accelerators; }

    // Binds what a bar control's notice does (a combo's selection, a spin's
    // step); binding it again replaces the earlier handler.
    using NoticeHandler = std::function<void(const platform::ControlNotice&)>;
    void OnNotice(resources::Bar bar, int controlId, platform::ControlNotice::Kind kind, NoticeHandler handler);

    // Loads the edition's main menu into the frame.
    void ReplaceFrameMenu();
    // Writes the generator, averages and impedance-sweep level texts into the bars.
    void DoDataExchange();
    // Writes the generator's frequency or level text, or the impedance-sweep level's, alone.
    void ShowGeneratorFrequency();
    void ShowGeneratorLevel();
    void ShowZSweepLevel();
    // The impedance-sweep level edit shows the level a sweep plays, unless its
    // text already reads as that level. Either show ends the user's edit of it.
    void ShowZSweepLevelInForce();
    // The averages box: writing the setting into it, and the number it holds
    // now (kept as the user types, so the render tick reads no widget).
    void ShowAverages(int averages);
    // The Averages menu's commands: the box shows `text` as it stands.
    void SetAveragesText(std::string_view text);
    double AveragesBoxValue() const { return m_averagesBoxValue; }
    void UpdateData() { DoDataExchange(); }
    void SetMessageText(std::string_view text);
    // The notes bar and the Workbench note of the display mode (a blank for
    // an empty text; the array simulation has no note).
    void ShowNotesBarText();
    // Shows `text`, the notes of the record whose note is `note`; with no
    // record (null) the Workbench's note of the display mode.
    void ShowRecordNotes(const std::string* note, std::string_view text);
    // Stores what the user typed into the record shown, only if typed since
    // the bar last showed or stored a note: a bar that merely shows an older
    // text never overwrites a newer note.
    void TakeNotesBarText();
    // After a project load: the analyzer bar's lists select the loaded
    // limits; `relist` also refills the level lists for the SPL mode in force
    // and selects the resolution and speed trade-off.
    void SyncAnalyzerBar(bool relist);
    // Every bar's lists and edits show the settings in force (the analyzer bar's
    // as SyncAnalyzerBar with `relist`): at start-up and after a restore of the defaults.
    void ShowSettingsInBars();
    // Gives the generator-bar edit (frequency or level) that lost the focus last
    // the focus back with its whole text selected (the generator start and Quick Sweep).
    void RefocusLastGeneratorEdit();
    // The update pass: toolbars, bar buttons, the record-target pane. It runs after the
    // user's input, after RequestUpdatePass() and when the state the render tick watches
    // changes (AfterRenderTick); menus run their own when they open.
    void OnIdleUpdate();
    void RequestUpdatePass();
    // After each render tick: a pass when the input, a sequence, the generator, the display
    // mode or the record drawn last changed.
    void AfterRenderTick();

    // The display modes (1 oscilloscope, 2 FFT, 3 RTA, 4 impedance, 7 array
    // simulation). Ignored while a measurement sequence runs.
    void OnScopeMode();
    void OnFftMode();
    void OnRtaMode();
    void OnImpedanceMode();
    void OnArraySimMode();
    // The array-simulation bar's values; Calculate takes them from the bar and simulates.
    CArraySimDlg& ArraySim() const { return *m_arraySimBar; }

    // The frame's dialogs: the square wave's duty cycle and the analyzer
    // edition's preferences.
    void OnDutyCycle();
    void OnPreferences();

    // The parameters bar shows the impedance record the view drew last (the
    // Workbench before it drew one).
    void ShowParameters();
    // The SPL per 2.83 V (1) or per watt (0) in the parameters bar: a change
    // fills the Workbench driver's SPL in the new unit as the bar's unit label does.
    void SetSplUnit(int spl283VMode);
    // Whether every input of the parameters bar holds a number; at the first
    // that does not, refused as ParameterInputNumber refuses it.
    bool ParametersBarHoldsNumbers();

    CAppState& m_app;
    CAppDoc* m_pDoc;

private:
    void CreateBars();
    platform::MenuBar::PromptProvider PromptProvider() const;
    platform::MenuBar::PromptSink PromptSink();
    void PresetBarControls();
    void BindFrameCommands();
    void BindBarControls();
    void BindGeneratorBar();
    void BindParametersBar();
    void BindEditCommands();
    // The bar and id of the edit the Edit menu acts on, when one has the focus.
    std::optional<std::pair<resources::Bar, int>> FocusedEdit() const;
    CDocZ* ShownImpedanceRecord() const;
    void SelectParametersMethod(int method);
    void TakeParameterInput(resources::Ctl edit);
    // The number a parameters input holds. Text that is not one gets the
    // number-entry message and gives way to the value the Workbench holds,
    // selected, so that the next key replaces it.
    std::optional<double> ParameterInputNumber(resources::Ctl edit);
    // The user's edit of the Workbench impedance record: the project is
    // marked when its file holds the change, and a running procedure keeps it.
    void EditWorkbenchZ(const std::function<void(CDocZ&)>& edit);
    // The number in a generator-bar edit (which takes the focus), if it holds one.
    std::optional<double> GeneratorEditValue(resources::Ctl edit);
    // The impedance-sweep level edit's text, changed by the user.
    void TakeTypedZSweepLevel();
    void RedrawView();
    void BindModeCommand(resources::Cmd cmd, DisplayMode mode, void (CMainFrame::*handler)());
    void BindBarToggle(resources::Cmd cmd, resources::Bar bar, int CAppState::*flag, int enabledInMode);
    void BindMemoryBarToggle();
    void CreateArraySimulation();
    void UpdateStatusTarget();
    void ReadAveragesBox();
    void DispatchNotice(resources::Bar bar, const platform::ControlNotice& notice);
    std::string* WorkbenchNote() const;
    // Shows each bar of the list with its flag, hides the rest of the mode-dependent ones.
    void ShowBars(std::initializer_list<std::pair<resources::Bar, bool>> shown);
    void SwitchRestartingInput(DisplayMode mode, resources::Bar modeBar, int CAppState::*modeBarFlag,
                               const std::function<void()>& resize);
    // Stops a running input for a mode switch; true when it ran.
    bool StopInputForSwitch();

    resources::Edition m_edition;
    const platform::CommandRouter& m_router;
    Links m_links;
    std::unique_ptr<platform::StatusBar> m_statusBar;
    std::unique_ptr<platform::MenuBar> m_menu;
    std::unique_ptr<platform::Toolbar> m_mainToolBar;
    std::unique_ptr<platform::Toolbar> m_memoryToolBar;
    std::array<std::unique_ptr<platform::DialogBar>, 8> m_bars;
    std::unique_ptr<CArraySimDlg> m_arraySimBar;
    std::map<std::tuple<resources::Bar, int, platform::ControlNotice::Kind>, NoticeHandler> m_noticeHandlers;
    std::unique_ptr<platform::AcceleratorDispatcher> m_accelerators;
    std::unique_ptr<platform::UpdatePasses> m_updates;
    using WatchedState = std::tuple<int, int, int, int, std::optional<int>, std::optional<int>>;
    std::optional<WatchedState> m_stateSeen;
    bool m_notesTyped = false;
    const std::string* m_notesRecord = nullptr;  // the note the notes bar shows
    std::optional<resources::Ctl> m_lastGeneratorEdit;
    // The impedance-sweep level in force when the user's edit of it began; a
    // refused entry gives it back. None while no edit runs.
    std::optional<double> m_zSweepLevelBeforeEdit;
    double m_averagesBoxValue = 0;
};

// The application's main frame; null while it has none (start-up, shut-down, a test
// that runs without one).
CMainFrame* MainFrameOf(const CApp& app);

/*
 * Builds a dock widget from a bar template and forwards every control call by id to
 * TemplateControls. Impl routes two kinds of user events: control notices go to the owner's
 * handler, if one is set, and a command button's click toggles it quietly, runs its command
 * through the router and then refreshes every command button's enabled and check state from the
 * router's status.
 */
#include "platform/qt/DialogBar.h"

#include "platform/qt/ControlsWidgets.h"
#include "platform/qt/FrameWindow.h"
#include "platform/qt/QtText.h"
#include "platform/qt/TemplateControls.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QDockWidget>
#include <QMainWindow>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace platform {
namespace {

// Tells the owner when the user closes the floating bar with its own button.
class DockBar : public QDockWidget {
public:
    using QDockWidget::QDockWidget;
    std::function<void()> userCloseHook;

protected:
    void closeEvent(QCloseEvent* event) override {
        QDockWidget::closeEvent(event);
        // Only a close that the base handling accepted reaches the hook.
        if (event->isAccepted() && userCloseHook) userCloseHook();
    }
};

// Pixel sizes: the side body's width, the bottom body's height and the gap between rows, the last
// also handed to the controls builder.
constexpr int kSideBarWidth = 210;
constexpr int kBottomBarHeight = 110;
constexpr int kRowSpacing = 1;

Qt::DockWidgetArea areaOf(DockSide side) {
    switch (side) {
        case DockSide::Left:
            return Qt::LeftDockWidgetArea;
        case DockSide::Right:
            return Qt::RightDockWidgetArea;
        case DockSide::Bottom:
            return Qt::BottomDockWidgetArea;
    }
    // Reached only for a value outside the three listed sides.
    return Qt::RightDockWidgetArea;
}

}  // namespace

struct DialogBar::Impl {
    // Both callbacks capture this; Impl lives behind a unique_ptr, so its address holds while the
    // dock's widgets can call back, and the destructor deletes those widgets first.
    explicit Impl(const CommandRouter& r)
        : router(r),
          controls([this](const ControlNotice& notice) { notify(notice); },
                   [this](int id, QAbstractButton* button) { runCommand(id, button); }) {}

    const CommandRouter& router;
    TemplateControls controls;
    // Turns null if Qt destroys the dock with its window; the destructor's delete then does
    // nothing.
    QPointer<DockBar> dock;
    NoticeHandler noticeHandler;

    void notify(const ControlNotice& notice) const {
        if (noticeHandler) noticeHandler(notice);
    }

    void runCommand(int id, QAbstractButton* button) {
        // The command's update handler owns the check state.
        if (button->isCheckable()) SetCheckedQuietly(*button, !button->isChecked());
        // Whether or not the command ran, updateUi then resets every command button from the
        // router, including this one's check when its handler reports one.
        router.executeIfEnabled(id);
        updateUi();
    }

    void build(QMainWindow* window, const DialogBarTemplate& tmpl) {
        dock = new DockBar(qtString(tmpl.title), window);
        // QMainWindow's saved state identifies dock widgets by object name; barId 3 gives "bar3".
        dock->setObjectName(QStringLiteral("bar%1").arg(tmpl.barId));
        auto* body = new QWidget(dock);
        auto* column = new QVBoxLayout(body);
        // Tight rows: every control of the tallest bar fits beside the view at the window's
        // smallest size.
        column->setContentsMargins(4, 2, 4, 2);
        column->setSpacing(kRowSpacing);
        controls.build(tmpl.groups, body, column, kRowSpacing);
        // The stretch after the rows keeps them packed at the top when the body is taller than
        // they need.
        column->addStretch(1);
        if (tmpl.side == DockSide::Bottom) {
            body->setMaximumHeight(kBottomBarHeight);
            dock->setWidget(body);
            // A bar along the bottom spans the view only: the side bars keep the window's
            // whole height, which they need at its smallest.
            window->setCorner(Qt::BottomLeftCorner, Qt::LeftDockWidgetArea);
            window->setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);
        } else {
            // Side bars keep the view its room: narrow, and scrolled when taller than the window.
            body->setMaximumWidth(kSideBarWidth);
            auto* scroll = new QScrollArea(dock);
            scroll->setWidget(body);
            scroll->setWidgetResizable(true);
            scroll->setFrameShape(QFrame::NoFrame);
            scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            // Room for the vertical scroll bar is added so the body keeps its full 210 pixels when
            // the bar appears; a 15-pixel bar gives 225.
            const int width = kSideBarWidth + scroll->verticalScrollBar()->sizeHint().width();
            scroll->setMaximumWidth(width);
            dock->setWidget(scroll);
            dock->setMaximumWidth(width + 8);
        }
        // The frame's own toggles keep the bars and their settings in step;
        // the window's context menu must not show or hide them behind its back.
        dock->toggleViewAction()->setVisible(false);
        window->addDockWidget(areaOf(tmpl.side), dock);
    }

    void updateUi() {
        // Buttons are set quietly, so refreshing never sends a notice or runs a command; a status
        // without a check leaves the check state alone.
        for (const auto& [id, button] : controls.commandButtons()) {
            const CommandStatus status = router.status(id);
            button->setEnabled(status.enabled());
            if (const auto& check = status.ui.check()) SetCheckedQuietly(*button, *check != 0);
        }
    }
};

DialogBar::DialogBar(FrameWindow& frame, const CommandRouter& router, const DialogBarTemplate& tmpl)
    : m_impl(std::make_unique<Impl>(router)) {
    m_impl->build(frame.qtWindow(), tmpl);
}

// The bar's widgets go first: none of their signals may reach a destroyed bar.
DialogBar::~DialogBar() { delete m_impl->dock.data(); }

void DialogBar::setNoticeHandler(NoticeHandler handler) { m_impl->noticeHandler = std::move(handler); }
void DialogBar::setUserCloseHook(std::function<void()> hook) { m_impl->dock->userCloseHook = std::move(hook); }

void DialogBar::setClosable(bool closable) {
    QDockWidget::DockWidgetFeatures features = m_impl->dock->features();
    features.setFlag(QDockWidget::DockWidgetClosable, closable);
    // Only the closable flag changes; the dock's other features stay.
    m_impl->dock->setFeatures(features);
}

void DialogBar::setVisible(bool visible) { m_impl->dock->setVisible(visible); }

// isHidden rather than isVisible: a bar shown inside a frame that is not yet on screen still
// counts as shown.
bool DialogBar::isVisible() const { return !m_impl->dock->isHidden(); }

// find gives null for an id the template lacks.
bool DialogBar::hasControl(int id) const { return m_impl->controls.find(id) != nullptr; }
void DialogBar::setText(int id, std::string_view text) { m_impl->controls.setText(id, text); }
std::string DialogBar::text(int id) const { return m_impl->controls.text(id); }
void DialogBar::setCheck(int id, bool checked) { m_impl->controls.setCheck(id, checked); }
bool DialogBar::isChecked(int id) const { return m_impl->controls.isChecked(id); }
void DialogBar::setItems(int id, const std::vector<std::string>& items) { m_impl->controls.setItems(id, items); }
void DialogBar::select(int id, int index) { m_impl->controls.select(id, index); }
int DialogBar::selection(int id) const { return m_impl->controls.selection(id); }
void DialogBar::setSliderRange(int id, int minimum, int maximum) {
    m_impl->controls.setSliderRange(id, minimum, maximum);
}
void DialogBar::setSliderPosition(int id, int position) { m_impl->controls.setSliderPosition(id, position); }
int DialogBar::sliderPosition(int id) const { return m_impl->controls.sliderPosition(id); }
void DialogBar::setLampLit(int id, bool lit) { m_impl->controls.setLampLit(id, lit); }
void DialogBar::enable(int id, bool enabled) { m_impl->controls.enable(id, enabled); }
bool DialogBar::isEnabled(int id) const { return m_impl->controls.isEnabled(id); }
void DialogBar::setFocus(int id) { m_impl->controls.setFocus(id); }
void DialogBar::selectAllText(int id) { m_impl->controls.selectAllText(id); }
int DialogBar::focusedControl() const { return m_impl->controls.focusedControl(); }
void DialogBar::editAction(int id, EditAction action) { m_impl->controls.editAction(id, action); }

void DialogBar::updateUi() { m_impl->updateUi(); }

QDockWidget* DialogBar::qtDock() const { return m_impl->dock; }
QWidget* DialogBar::qtControl(int id) const { return m_impl->controls.find(id); }

}  // namespace platform

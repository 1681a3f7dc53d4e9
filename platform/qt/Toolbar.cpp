/*
 * Builds one QToolBar from a toolbar table and ties its text-only buttons to the command router.
 * Each button's action runs its command through executeIfEnabled. It sends a hover prompt through
 * the provider and sink given to setPrompts, and is kept with its id, so updateUi, buttonState and
 * click can apply or read the router's status. A filter object clears the prompt when the pointer
 * leaves the bar.
 */
#include "platform/qt/Toolbar.h"

#include "platform/qt/FrameWindow.h"
#include "platform/qt/MenuActions.h"
#include "platform/qt/QtText.h"

#include <QEvent>
#include <QMainWindow>
#include <QPointer>
#include <QToolBar>

#include <vector>

namespace platform {

namespace {

// Reports the pointer leaving the toolbar.
class LeaveWatcher : public QObject {
public:
    LeaveWatcher(QObject* parent, std::function<void()> left) : QObject(parent), m_left(std::move(left)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Returning false lets the Leave event still reach the toolbar; the filter only watches.
        if (event->type() == QEvent::Leave) m_left();
        return false;
    }

private:
    std::function<void()> m_left;
};

}  // namespace

struct Toolbar::Impl {
    explicit Impl(const CommandRouter& r) : router(r) {}

    // The router is held by reference and must outlive the toolbar.
    const CommandRouter& router;
    MenuBar::PromptProvider promptProvider;
    MenuBar::PromptSink promptSink;
    QPointer<QToolBar> bar;
    std::vector<std::pair<CommandId, QAction*>> actions;
};

Toolbar::Toolbar(FrameWindow& frame, const CommandRouter& router, const ToolbarTable& table)
    : m_impl(std::make_unique<Impl>(router)) {
    QMainWindow* window = frame.qtWindow();
    m_impl->bar = new QToolBar(qtString(table.title), window);
    // The resource id gives each toolbar a distinct object name, which QMainWindow's saveState and
    // restoreState use to tell toolbars apart.
    m_impl->bar->setObjectName(QStringLiteral("toolbar%1").arg(table.resourceId));
    m_impl->bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const ToolbarButton& button : table.buttons) {
        if (button.isSeparator()) {
            m_impl->bar->addSeparator();
            continue;
        }
        QAction* action = m_impl->bar->addAction(qtString(button.label));
        action->setToolTip(qtString(button.tip));
        const CommandId id = button.id;
        QObject::connect(action, &QAction::triggered, action, [this, id] { m_impl->router.executeIfEnabled(id); });
        // Hovering sends a prompt only once setPrompts has given both a provider and a sink;
        // before that it does nothing.
        QObject::connect(action, &QAction::hovered, action, [impl = m_impl.get(), id] {
            if (impl->promptProvider && impl->promptSink) impl->promptSink(impl->promptProvider(id));
        });
        m_impl->actions.emplace_back(id, action);
    }
    m_impl->bar->toggleViewAction()->setVisible(false);  // shown and hidden by the frame's commands only
    // The watcher is parented to the bar, so it is deleted with it. Its empty prompt clears the
    // status text when the pointer leaves.
    m_impl->bar->installEventFilter(new LeaveWatcher(m_impl->bar, [impl = m_impl.get()] {
        if (impl->promptSink) impl->promptSink({});
    }));
    // ownRow starts a new toolbar row, so this bar does not share a line with the one before it.
    if (table.ownRow) window->addToolBarBreak(Qt::TopToolBarArea);
    window->addToolBar(Qt::TopToolBarArea, m_impl->bar);
    // Buttons take the router's current state at once instead of staying enabled until the first
    // update.
    updateUi();
}

// The QPointer is null if the main window already destroyed the bar, and deleting null does
// nothing.
Toolbar::~Toolbar() { delete m_impl->bar.data(); }

void Toolbar::setPrompts(MenuBar::PromptProvider provider, MenuBar::PromptSink sink) {
    m_impl->promptProvider = std::move(provider);
    m_impl->promptSink = std::move(sink);
}

void Toolbar::setVisible(bool visible) { m_impl->bar->setVisible(visible); }

// isVisibleTo the main window reports the bar's own shown or hidden state even while the window
// itself is hidden.
bool Toolbar::isVisible() const { return m_impl->bar->isVisibleTo(m_impl->bar->parentWidget()); }

void Toolbar::updateUi() {
    for (auto& [id, action] : m_impl->actions) applyState(*action, m_impl->router.status(id));
}

CommandItemState Toolbar::buttonState(CommandId id) const {
    for (const auto& [candidate, action] : m_impl->actions)
        if (candidate == id) return stateOf(*action);
    // An id not on this bar gives a default-constructed state.
    return {};
}

bool Toolbar::click(CommandId id) {
    for (auto& [candidate, action] : m_impl->actions) {
        if (candidate != id) continue;
        // The state is refreshed first, so a stale enabled flag cannot run a command the router
        // now disables. An unknown id or a disabled command returns false.
        applyState(*action, m_impl->router.status(id));
        if (!action->isEnabled()) return false;
        action->trigger();
        return true;
    }
    return false;
}

QToolBar* Toolbar::qtToolBar() const { return m_impl->bar; }

}  // namespace platform

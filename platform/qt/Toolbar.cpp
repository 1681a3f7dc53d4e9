#include "platform/qt/Toolbar.h"

#include "platform/qt/FrameWindow.h"
#include "platform/qt/MenuActions.h"

#include <QMainWindow>
#include <QPointer>
#include <QToolBar>

#include <vector>

namespace platform {

struct Toolbar::Impl {
    explicit Impl(const CommandRouter& r) : router(r) {}

    const CommandRouter& router;
    QPointer<QToolBar> bar;
    std::vector<std::pair<CommandId, QAction*>> actions;
};

Toolbar::Toolbar(FrameWindow& frame, const CommandRouter& router, const ToolbarSpec& spec)
    : m_impl(std::make_unique<Impl>(router)) {
    QMainWindow* window = frame.qtWindow();
    m_impl->bar = new QToolBar(QString::fromStdString(spec.title), window);
    m_impl->bar->setObjectName(QStringLiteral("toolbar%1").arg(spec.resourceId));
    m_impl->bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const ToolbarButton& button : spec.buttons) {
        if (button.isSeparator()) {
            m_impl->bar->addSeparator();
            continue;
        }
        QAction* action = m_impl->bar->addAction(QString::fromStdString(button.label));
        action->setToolTip(QString::fromStdString(button.tip));
        const CommandId id = button.id;
        QObject::connect(action, &QAction::triggered, action, [this, id] { m_impl->router.executeIfEnabled(id); });
        m_impl->actions.emplace_back(id, action);
    }
    m_impl->bar->toggleViewAction()->setVisible(false);  // shown and hidden by the frame's commands only
    if (spec.ownRow) window->addToolBarBreak(Qt::TopToolBarArea);
    window->addToolBar(Qt::TopToolBarArea, m_impl->bar);
    updateUi();
}

Toolbar::~Toolbar() { delete m_impl->bar.data(); }

void Toolbar::setVisible(bool visible) { m_impl->bar->setVisible(visible); }

bool Toolbar::isVisible() const { return m_impl->bar->isVisibleTo(m_impl->bar->parentWidget()); }

void Toolbar::updateUi() {
    for (auto& [id, action] : m_impl->actions) {
        // The face keeps its own label; only the state follows the handlers.
        const QString label = action->text();
        applyStatus(*action, m_impl->router.status(id));
        action->setText(label);
    }
}

CommandItemState Toolbar::buttonState(CommandId id) const {
    for (const auto& [candidate, action] : m_impl->actions)
        if (candidate == id) return stateOf(*action);
    return {};
}

bool Toolbar::click(CommandId id) {
    for (auto& [candidate, action] : m_impl->actions) {
        if (candidate != id) continue;
        updateUi();
        if (!action->isEnabled()) return false;
        action->trigger();
        return true;
    }
    return false;
}

QToolBar* Toolbar::qtToolBar() const { return m_impl->bar; }

}  // namespace platform

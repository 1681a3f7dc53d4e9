/*
 * Builds Qt menus from a menu table and records each item's action with its command id, in menu
 * order. Each popup refreshes its own items from the router just before it opens, a chosen item
 * goes through executeIfEnabled, and a hovered item sends its prompt when both a provider and a
 * sink are set. The top-level popups are kept so that clear can delete them. install clears first,
 * so no action of an earlier menu is left in the list.
 */
#include "platform/qt/MenuBar.h"

#include "platform/qt/FrameWindow.h"
#include "platform/qt/MenuActions.h"
#include "platform/qt/QtText.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <map>

namespace platform {

struct MenuBar::Impl {
    Impl(FrameWindow& f, const CommandRouter& r) : frame(f), router(r) {}

    FrameWindow& frame;
    const CommandRouter& router;
    // Pairs rather than a map: one id may appear on several items, and itemState finds the first.
    std::vector<std::pair<CommandId, QAction*>> actions;  // menu order
    // QPointer reads null for a popup already deleted, and deleting null does nothing.
    std::vector<QPointer<QMenu>> popups;
    PromptProvider promptProvider;
    PromptSink promptSink;

    void addEntries(QMenu* menu, const std::vector<MenuEntry>& entries) {
        for (const MenuEntry& entry : entries) {
            switch (entry.kind) {
                case MenuEntry::Kind::Separator:
                    menu->addSeparator();
                    break;
                case MenuEntry::Kind::Popup: {
                    // A nested popup gets its own refresh before it opens, but not the prompt
                    // clearing that only the top-level popups get.
                    QMenu* popup = menu->addMenu(qtString(entry.text));
                    connectUpdate(popup);
                    addEntries(popup, entry.children);
                    break;
                }
                case MenuEntry::Kind::Item:
                    addItem(menu, entry);
                    break;
            }
        }
    }

    void addItem(QMenu* menu, const MenuEntry& entry) {
        QAction* action = menu->addAction(qtString(entry.text));
        const CommandId id = entry.id;
        // The id in the action's data is what updateMenu reads back with toInt.
        action->setData(id);
        actions.emplace_back(id, action);
        // The action is the connection's context, so the handler goes when the action is deleted.
        QObject::connect(action, &QAction::triggered, action, [this, id] { router.executeIfEnabled(id); });
        QObject::connect(action, &QAction::hovered, action, [this, id] {
            if (promptProvider && promptSink) promptSink(promptProvider(id));
        });
    }

    void connectUpdate(QMenu* menu) {
        QObject::connect(menu, &QMenu::aboutToShow, menu, [this, menu] { updateMenu(menu); });
    }

    void updateMenu(QMenu* menu) {
        // Separators and submenu entries are skipped; a submenu refreshes its items when it opens
        // itself.
        for (QAction* action : menu->actions())
            if (!action->isSeparator() && !action->menu()) applyStatus(*action, router.status(action->data().toInt()));
    }
};

MenuBar::MenuBar(FrameWindow& frame, const CommandRouter& router) : m_impl(std::make_unique<Impl>(frame, router)) {}

MenuBar::~MenuBar() { clear(); }

void MenuBar::clear() {
    // The popups (and their actions) go with the menu bar's handlers.
    for (auto& popup : m_impl->popups) delete popup.data();
    m_impl->popups.clear();
    m_impl->actions.clear();
}

void MenuBar::install(const MenuTree& tree) {
    clear();
    QMenuBar* bar = m_impl->frame.qtWindow()->menuBar();
    for (const MenuEntry& entry : tree) {
        // Only popups go on the menu bar; other top-level entries are skipped.
        if (entry.kind != MenuEntry::Kind::Popup) continue;
        QMenu* popup = bar->addMenu(qtString(entry.text));
        m_impl->popups.push_back(popup);
        // Leaving the menu takes its prompt away again.
        QObject::connect(popup, &QMenu::aboutToHide, popup, [impl = m_impl.get()] {
            if (impl->promptSink) impl->promptSink({});
        });
        m_impl->connectUpdate(popup);
        m_impl->addEntries(popup, entry.children);
    }
}

void MenuBar::setPrompts(PromptProvider provider, PromptSink sink) {
    m_impl->promptProvider = std::move(provider);
    m_impl->promptSink = std::move(sink);
}

void MenuBar::updateAll() {
    // Goes through every recorded item, nested ones included, without any popup opening.
    for (auto& [id, action] : m_impl->actions) applyStatus(*action, m_impl->router.status(id));
}

CommandItemState MenuBar::itemState(CommandId id) const {
    for (const auto& [candidate, action] : m_impl->actions)
        if (candidate == id) return stateOf(*action);
    // An id not on the menu gives the default state, with present false.
    return {};
}

std::vector<CommandId> MenuBar::commandIds() const {
    std::vector<CommandId> ids;
    for (const auto& entry : m_impl->actions) ids.push_back(entry.first);
    return ids;
}

std::vector<std::string> MenuBar::popupTitles() const {
    std::vector<std::string> titles;
    for (const auto& popup : m_impl->popups) titles.push_back(stdString(popup->title()));
    return titles;
}

}  // namespace platform

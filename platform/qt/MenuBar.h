#pragma once
// The frame's menu bar, built from a menu table (no Qt in this header).
//
// Before a popup opens, the update handlers of its items run through the
// router: an item nobody handles is disabled, and what a handler sets (enable,
// check, text, visibility) is shown. Choosing an item runs its command only while its
// update handler enables it.

#include "platform/core/Commands.h"
#include "platform/core/MenuTree.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class FrameWindow;

// What a menu item or a toolbar button shows.
struct CommandItemState {
    bool present = false;
    bool enabled = false;
    bool checked = false;
    std::string text;
    bool visible = true;
};

class MenuBar {
public:
    using PromptProvider = std::function<std::string(CommandId)>;
    using PromptSink = std::function<void(const std::string&)>;

    MenuBar(FrameWindow& frame, const CommandRouter& router);
    ~MenuBar();
    MenuBar(const MenuBar&) = delete;
    MenuBar& operator=(const MenuBar&) = delete;

    // Replaces the whole menu with `tree`.
    void install(const MenuTree& tree);

    // Highlighting an item shows its prompt through the sink (the status bar);
    // closing the menu sends an empty prompt.
    void setPrompts(PromptProvider provider, PromptSink sink);

    // Runs the update handlers of every item, as opening each popup would.
    void updateAll();
    // The first item with `id`, as last updated.
    CommandItemState itemState(CommandId id) const;
    // Every command id on the menu, in menu order (an id on two popups twice).
    std::vector<CommandId> commandIds() const;
    // The item texts of the top-level popups ("&File", "&Edit", ...).
    std::vector<std::string> popupTitles() const;

private:
    void clear();

    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace platform

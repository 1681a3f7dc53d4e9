#pragma once
// Command ids, their handlers and update handlers, and their routing.
//
// A CommandTarget binds command ids (single ids or ranges) to handlers and to
// update handlers. A CommandRouter asks an ordered list of targets -- view,
// document, frame, application -- and the first target with a handler for the
// id wins. Command handlers and update handlers are looked up independently:
// the update handler of a command may live in another target than its handler.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

// Menu, toolbar and accelerator ids. The numbers differ per edition; each
// edition's table lives in resources/.
using CommandId = int;

// What an update handler says about one menu item, toolbar button or bar
// control. Whatever the handler does not set stays as it is in the UI.
class CmdUI {
public:
    explicit CmdUI(CommandId id) : m_id(id) {}

    CommandId id() const { return m_id; }

    void enable(bool on = true) { m_enabled = on; }
    // 0 unchecked, 1 checked, 2 indeterminate (toolbar buttons); a bool works too.
    void setCheck(int state = 1) { m_check = state; }
    void setText(std::string_view text) { m_text = std::string(text); }
    // Menu items only: a hidden item takes no room (a toolbar button stays).
    void show(bool on = true) { m_visible = on; }

    // What the handler set; empty for what it left as is.
    const std::optional<bool>& enabled() const { return m_enabled; }
    const std::optional<int>& check() const { return m_check; }
    const std::optional<std::string>& text() const { return m_text; }
    const std::optional<bool>& visible() const { return m_visible; }

private:
    CommandId m_id;
    std::optional<bool> m_enabled;
    std::optional<int> m_check;
    std::optional<std::string> m_text;
    std::optional<bool> m_visible;
};

using CommandHandler = std::function<void()>;
using RangeCommandHandler = std::function<void(CommandId)>;
using UpdateHandler = std::function<void(CmdUI&)>;  // CmdUI::id() tells a range's id

class CommandTarget {
public:
    CommandTarget() = default;
    virtual ~CommandTarget() = default;
    // Handlers usually capture `this`: a copied target would call the original.
    CommandTarget(const CommandTarget&) = delete;
    CommandTarget& operator=(const CommandTarget&) = delete;

    // Binding an id again replaces its earlier handler. A single id is looked
    // up before the ranges; ranges (first..last, both included) in binding order.
    void onCommand(CommandId id, CommandHandler handler);
    void onCommandRange(CommandId first, CommandId last, RangeCommandHandler handler);
    void onUpdate(CommandId id, UpdateHandler handler);
    void onUpdateRange(CommandId first, CommandId last, UpdateHandler handler);

    // Run the handler bound here; false when there is none. A target that
    // forwards to objects of its own (a frame to its bars) overrides all four
    // and calls the base first.
    virtual bool hasCommandHandler(CommandId id) const;
    virtual bool hasUpdateHandler(CommandId id) const;
    virtual bool handleCommand(CommandId id);
    virtual bool handleUpdate(CmdUI& ui);

private:
    template <class Handler>
    struct Range {
        CommandId first;
        CommandId last;
        Handler handler;
    };
    const RangeCommandHandler* findRangeCommand(CommandId id) const;
    const UpdateHandler* findUpdate(CommandId id) const;

    std::unordered_map<CommandId, CommandHandler> m_commands;
    std::vector<Range<RangeCommandHandler>> m_commandRanges;
    std::unordered_map<CommandId, UpdateHandler> m_updates;
    std::vector<Range<UpdateHandler>> m_updateRanges;
};

// The state of one command after its update pass.
struct CommandStatus {
    bool hasCommandHandler = false;
    bool hasUpdateHandler = false;
    CmdUI ui;
    // Menus and toolbars disable an item that nobody handles; otherwise the
    // update handler decides, and an item it leaves as is stays enabled.
    bool enabled() const { return ui.enabled().value_or(hasCommandHandler); }
};

class CommandRouter {
public:
    // Targets in routing order: view, document, frame, application. Null
    // entries (no view yet) are skipped. The router does not own them.
    void setTargets(std::vector<CommandTarget*> targets) { m_targets = std::move(targets); }
    const std::vector<CommandTarget*>& targets() const { return m_targets; }

    // Runs the first handler found; false when no target handles the id or it is held.
    bool execute(CommandId id) const;
    // Called after every command that ran through the router (the states its update
    // handlers show may have changed). One observer; an empty function removes it.
    void setExecutedObserver(std::function<void(CommandId)> observer) { m_executed = std::move(observer); }
    // Holds commands back while `held(id)` says so: every update pass greys
    // them (after their own update handler, so their check marks stay) and
    // they do not run. One rule; an empty function holds none.
    void setHold(std::function<bool(CommandId)> held) { m_held = std::move(held); }
    // Runs the first update handler found and greys a held command; false
    // when there is neither ("no handler": the caller disables the item).
    bool update(CmdUI& ui) const;
    // The update pass of a menu item or toolbar button.
    CommandStatus status(CommandId id) const;
    // The path of accelerators and toolbar clicks: runs the update handler
    // first and refuses (false) a command it disables.
    bool executeIfEnabled(CommandId id) const;

private:
    bool Held(CommandId id) const { return m_held && m_held(id); }

    std::vector<CommandTarget*> m_targets;
    std::function<void(CommandId)> m_executed;
    std::function<bool(CommandId)> m_held;
};

}  // namespace platform

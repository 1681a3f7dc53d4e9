/*
 * Binds command ids to handlers on each target and routes a command, or its update pass, through
 * an ordered list of targets. Each target keeps single ids in hash maps and ranges in vectors that
 * are searched in binding order, with single ids checked first. The router copies its target list
 * before calling handlers and stops at the first target that answers. It applies the hold rule
 * only after the update handlers have run.
 */
#include "platform/core/Commands.h"

#include <algorithm>

namespace platform {
namespace {

// Searches linearly in binding order, so the earliest range containing id wins. A later range that
// overlaps it is never reached for those ids, and a range whose first is greater than its last
// matches nothing.
template <class Ranges>
auto findInRanges(const Ranges& ranges, CommandId id) -> decltype(&ranges.front().handler) {
    const auto found = std::find_if(ranges.begin(), ranges.end(),
                                    [id](const auto& range) { return id >= range.first && id <= range.last; });
    return found == ranges.end() ? nullptr : &found->handler;
}

}  // namespace

void CommandTarget::onCommand(CommandId id, CommandHandler handler) { m_commands[id] = std::move(handler); }

void CommandTarget::onCommandRange(CommandId first, CommandId last, RangeCommandHandler handler) {
    m_commandRanges.push_back({first, last, std::move(handler)});
}

void CommandTarget::onUpdate(CommandId id, UpdateHandler handler) { m_updates[id] = std::move(handler); }

void CommandTarget::onUpdateRange(CommandId first, CommandId last, UpdateHandler handler) {
    m_updateRanges.push_back({first, last, std::move(handler)});
}

const RangeCommandHandler* CommandTarget::findRangeCommand(CommandId id) const {
    return findInRanges(m_commandRanges, id);
}

const UpdateHandler* CommandTarget::findUpdate(CommandId id) const {
    if (const auto single = m_updates.find(id); single != m_updates.end()) return &single->second;
    return findInRanges(m_updateRanges, id);
}

bool CommandTarget::hasCommandHandler(CommandId id) const {
    return m_commands.contains(id) || findRangeCommand(id) != nullptr;
}

bool CommandTarget::hasUpdateHandler(CommandId id) const { return findUpdate(id) != nullptr; }

bool CommandTarget::handleCommand(CommandId id) {
    if (const auto single = m_commands.find(id); single != m_commands.end()) {
        single->second();
        return true;
    }
    if (const RangeCommandHandler* range = findRangeCommand(id)) {
        (*range)(id);
        return true;
    }
    return false;
}

bool CommandTarget::handleUpdate(CmdUI& ui) {
    const UpdateHandler* handler = findUpdate(ui.id());
    if (!handler) return false;
    (*handler)(ui);
    return true;
}

bool CommandRouter::execute(CommandId id) const {
    // A held command runs nothing, and the executed observer is called only after a handler
    // actually ran.
    if (Held(id)) return false;
    // A handler may change the targets (a view going away), so copy the list.
    const std::vector<CommandTarget*> targets = m_targets;
    for (CommandTarget* target : targets) {
        if (target && target->handleCommand(id)) {
            if (m_executed) m_executed(id);
            return true;
        }
    }
    return false;
}

bool CommandRouter::update(CmdUI& ui) const {
    const std::vector<CommandTarget*> targets = m_targets;
    const bool handled = std::any_of(targets.begin(), targets.end(),
                                     [&ui](CommandTarget* target) { return target && target->handleUpdate(ui); });
    // The hold rule comes after the handlers so that their check marks and texts survive. A held
    // id returns true even when no target had an update handler, so its status counts as handled
    // but greyed.
    if (!Held(ui.id())) return handled;
    ui.enable(false);
    return true;
}

CommandStatus CommandRouter::status(CommandId id) const {
    CommandStatus status{false, false, CmdUI(id)};
    status.hasUpdateHandler = update(status.ui);
    status.hasCommandHandler = std::any_of(m_targets.begin(), m_targets.end(), [id](const CommandTarget* target) {
        return target && target->hasCommandHandler(id);
    });
    return status;
}

bool CommandRouter::executeIfEnabled(CommandId id) const {
    CmdUI ui(id);
    update(ui);
    // An update pass that leaves enabled unset counts as enabled here, unlike
    // CommandStatus::enabled. A held id was greyed by update, so value_or gives false and the
    // command is refused.
    if (!ui.enabled().value_or(true)) return false;
    return execute(id);
}

}  // namespace platform

/*
 * Serves message boxes and file dialogs from the queues the test filled. Each request is recorded
 * before it is answered, so a box whose scripted answer throws still shows in messages().
 */
#include "tests/support/ScriptedMessageService.h"

#include <stdexcept>

namespace platform {

void ScriptedMessageService::clear() {
    m_answers.clear();
    m_files.clear();
    m_messages.clear();
    m_fileDialogs.clear();
}

MsgAnswer ScriptedMessageService::messageBox(std::string_view text, std::string_view caption, MsgButtons buttons,
                                             MsgIcon icon) {
    m_messages.push_back({std::string(text), std::string(caption), buttons, icon});
    // Runs after the box is recorded, so the hook finds it in messages(), and before any answer is
    // taken.
    if (onMessage) onMessage();
    if (m_answers.empty()) return safeAnswer(buttons);
    const MsgAnswer answer = m_answers.front();
    m_answers.pop_front();
    // The answer is popped before the check, so a throw does not leave it in the queue for the
    // next box.
    if (!answerFits(buttons, answer))
        throw std::logic_error("scripted answer does not fit the buttons of: " + std::string(text));
    return answer;
}

std::optional<std::string> ScriptedMessageService::openFileDialog(const FileDialogRequest& request) {
    return nextFile(false, request);
}

std::optional<std::string> ScriptedMessageService::saveFileDialog(const FileDialogRequest& request) {
    return nextFile(true, request);
}

std::optional<std::string> ScriptedMessageService::nextFile(bool save, const FileDialogRequest& request) {
    m_fileDialogs.push_back({save, request});
    // An empty queue cancels, just as a queued std::nullopt does.
    if (m_files.empty()) return std::nullopt;
    std::optional<std::string> path = std::move(m_files.front());
    m_files.pop_front();
    return path;
}

}  // namespace platform

#pragma once
// A MessageService for tests of the Qt-free layers: it records every message
// box and file dialog and answers from queues the test fills beforehand.

#include "platform/core/MessageService.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class ScriptedMessageService : public MessageService {
public:
    struct Message {
        std::string text;
        std::string caption;
        MsgButtons buttons;
        MsgIcon icon;
    };
    struct FileDialog {
        bool save;  // false: an open dialog
        FileDialogRequest request;
    };

    // Answers are used in order. With the queue empty a box gets safeAnswer().
    // An answer that is not one of the box's buttons throws std::logic_error,
    // which shows a wrong script at once.
    void queueAnswer(MsgAnswer answer) { m_answers.push_back(answer); }
    // Paths for file dialogs in order; std::nullopt stands for Cancel. With the
    // queue empty a dialog is cancelled.
    void queueFile(std::optional<std::string> path) { m_files.push_back(std::move(path)); }

    const std::vector<Message>& messages() const { return m_messages; }
    const std::vector<FileDialog>& fileDialogs() const { return m_fileDialogs; }
    // Text of the last message box, empty when none was shown.
    std::string lastText() const { return m_messages.empty() ? std::string() : m_messages.back().text; }
    std::size_t pendingAnswers() const { return m_answers.size(); }
    void clear();
    // Called as each box comes up, before it is answered: the test may look at the program then.
    std::function<void()> onMessage;

    MsgAnswer messageBox(std::string_view text, std::string_view caption, MsgButtons buttons, MsgIcon icon) override;
    std::optional<std::string> openFileDialog(const FileDialogRequest& request) override;
    std::optional<std::string> saveFileDialog(const FileDialogRequest& request) override;

private:
    std::optional<std::string> nextFile(bool save, const FileDialogRequest& request);

    std::deque<MsgAnswer> m_answers;
    std::deque<std::optional<std::string>> m_files;
    std::vector<Message> m_messages;
    std::vector<FileDialog> m_fileDialogs;
};

}  // namespace platform

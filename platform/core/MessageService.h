#pragma once
// Every message box and file dialog of the program goes through one service,
// so that tests can script the answers. platform/qt installs the Qt one at
// start-up; tests/support/ScriptedMessageService.h is the Qt-free test double.
// Boxes and dialogs are shown from the UI thread only, so none of this is locked.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgAnswer { Ok, Cancel, Yes, No };
enum class MsgIcon { None, Information, Warning, Error, Question };

// One entry of a file-dialog filter: "Text (*.txt)" and its patterns "*.txt".
struct FileFilter {
    std::string description;
    std::vector<std::string> patterns;  // "*.tzz", "*.zk4"
};

struct FileDialogRequest {
    std::string title;             // empty: the dialog's usual "Open" / "Save As"
    std::string defaultExtension;  // without the dot ("rta"); added to a typed name that has none
    std::string initialFileName;   // may hold a folder as well
    std::string filter;            // framework form: "Text (*.txt)|*.txt|All Files (*.*)|*.*||"
};

class MessageService {
public:
    virtual ~MessageService() = default;

    virtual MsgAnswer messageBox(std::string_view text, std::string_view caption, MsgButtons buttons, MsgIcon icon) = 0;
    // The chosen path, or nothing when the user cancelled.
    virtual std::optional<std::string> openFileDialog(const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> saveFileDialog(const FileDialogRequest& request) = 0;
};

// The installed service. While none is installed, a fallback prints messages
// to stderr and gives the safe answer (Ok, else Cancel, else No; dialogs cancel).
MessageService& messageService();
// Installs a service the caller keeps alive; nullptr goes back to the fallback.
void setMessageService(MessageService* service);

// Caption of message boxes shown with showMessage (the program's name).
void setMessageCaption(std::string caption);
const std::string& messageCaption();

// A message box with the program's caption, as most of the program shows them.
MsgAnswer showMessage(std::string_view text, MsgButtons buttons = MsgButtons::Ok, MsgIcon icon = MsgIcon::Warning);

// The answer a dismissed box (Esc, window closed) gives for these buttons:
// Ok for Ok, Cancel when there is one, else No.
MsgAnswer safeAnswer(MsgButtons buttons);
// Whether `answer` is one of the buttons shown.
bool answerFits(MsgButtons buttons, MsgAnswer answer);

// Splits "Text (*.txt)|*.txt;*.text|All Files (*.*)|*.*||" into its entries.
std::vector<FileFilter> parseFileFilter(std::string_view filter);
// The extension an entry's first pattern names ("zma" for "*.zma"); empty for
// "*.*" and other wildcards.
std::string filterExtension(const FileFilter& entry);

// Installs a service for one scope (a test) and puts the previous one back.
class ScopedMessageService {
public:
    explicit ScopedMessageService(MessageService& service);
    ~ScopedMessageService();
    ScopedMessageService(const ScopedMessageService&) = delete;
    ScopedMessageService& operator=(const ScopedMessageService&) = delete;

private:
    MessageService* m_previous;
};

}  // namespace platform

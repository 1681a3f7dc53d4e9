#pragma once
// Message boxes and file dialogs shown with Qt. The application host installs it; tests
// install platform::ScriptedMessageService in its place. The file dialogs open where
// `places` says and tell it the file chosen.

#include "platform/core/FileDialogPlaces.h"
#include "platform/core/MessageService.h"

#include <memory>
#include <string>
#include <string_view>

namespace platform {

class QtMessageService : public MessageService {
public:
    explicit QtMessageService(FileDialogPlaces& places = fileDialogPlaces());
    ~QtMessageService() override;

    MsgAnswer messageBox(std::string_view text, std::string_view caption, MsgButtons buttons, MsgIcon icon) override;
    std::optional<std::string> openFileDialog(const FileDialogRequest& request) override;
    std::optional<std::string> saveFileDialog(const FileDialogRequest& request) override;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// The framework's filter "Text (*.txt)|*.txt|All Files (*.*)|*.*||" as Qt's name filters
// "Text (*.txt);;All Files (*)". Qt matches the patterns inside the parentheses, so each
// entry's own pattern list replaces whatever its description shows there; "*.*" means every
// file, as it does on the system the filters were written for.
std::string toQtNameFilters(std::string_view filter);

}  // namespace platform

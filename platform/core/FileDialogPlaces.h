#pragma once
// Where a file dialog opens. As desktop programs do: in the folder of the
// last file of its kind the user chose in this session, else in the folder of
// the open project, else in the home folder - never in whatever folder the
// program was started from. An initial name that is a stored path opens where
// it points while its folder is there. The folders are kept for the session
// only. UI thread only.

#include "platform/core/MessageService.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace platform {

// The kind of file a dialog is for: its default extension, else the first
// pattern's of its filter ("dvr"); lower case, without the dot; empty for none.
std::string fileDialogKind(const FileDialogRequest& request);

class FileDialogPlaces {
public:
    // The open project's file, asked when a dialog opens; empty for an untitled project.
    void SetProjectPath(std::function<std::string()> projectPath) { m_projectPath = std::move(projectPath); }
    // The initial name for the dialog: the request's, placed in the folder it
    // opens in (the folder alone when the request names no file).
    std::string StartPath(const FileDialogRequest& request) const;
    // The user chose `path` in a dialog for `request`.
    void Remember(const FileDialogRequest& request, const std::string& path);

private:
    std::map<std::string, std::filesystem::path> m_lastFolders;  // by kind
    std::function<std::string()> m_projectPath;
};

// The program's places, used by the dialogs it shows.
FileDialogPlaces& fileDialogPlaces();

}  // namespace platform

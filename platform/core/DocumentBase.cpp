/*
 * Implements the document's file commands on top of the derived reader and writer. Template
 * strings are split into their seven parts, which give the file dialog filter and the default
 * extension. Opening reads the whole file up to MaxFileSize and lets the derived document parse it
 * into staging; only then does it empty the document and commit. Saving serialises into memory and
 * hands the bytes to writeFileAtomically. Every failure becomes a warning naming the file.
 */
#include "platform/core/DocumentBase.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/MessageService.h"
#include "platform/core/Paths.h"

#include <exception>

namespace platform {
namespace {

constexpr std::string_view kAllFilesFilter = "All Files (*.*)|*.*|";

// Always returns at least one part: "" gives one empty part, and "a;;b" gives "a", "", "b". The
// views point into the buffer behind text, so that buffer must outlive them.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + 1);
    }
}

}  // namespace

DocumentStrings DocumentStrings::parse(std::string_view templateString) {
    std::vector<std::string_view> parts = split(templateString, '\n');
    // Pads a short string with empty parts and drops any beyond seven, so "App\nDoc" gives
    // windowTitle "App", docName "Doc" and the rest empty.
    parts.resize(7);
    return {std::string(parts[0]), std::string(parts[1]), std::string(parts[2]), std::string(parts[3]),
            std::string(parts[4]), std::string(parts[5]), std::string(parts[6])};
}

std::string DocumentStrings::fileDialogFilter() const {
    std::string filter;
    if (!filterName.empty()) {
        std::string patterns;
        for (std::string_view extension : split(filterExtensions, ';')) {
            // Empty parts from a trailing or doubled ';' are skipped, so ".rta;.bak;" gives the
            // patterns "*.rta;*.bak".
            if (extension.empty()) continue;
            if (!patterns.empty()) patterns += ';';
            patterns += '*';
            patterns += extension;
        }
        filter = filterName + '|' + patterns + '|';
    }
    // With filterName "Files" and ".rta", this gives "Files|*.rta|", then "All Files (*.*)|*.*|",
    // then a closing "|".
    return filter.append(kAllFilesFilter).append("|");
}

std::string DocumentStrings::defaultExtension() const {
    // Calling front() is fine because split never returns an empty list. ".rta;.bak" gives "rta",
    // and an empty extension list gives "".
    std::string_view first = split(filterExtensions, ';').front();
    if (first.starts_with('.')) first.remove_prefix(1);
    return std::string(first);
}

DocumentBase::DocumentBase(DocumentStrings strings) : m_strings(std::move(strings)) {}

void DocumentBase::SetPathName(std::string path) {
    m_title = fileName(path);
    m_pathName = std::move(path);
}

bool DocumentBase::OnNewDocument() {
    DeleteContents();
    SetModifiedFlag(false);
    m_pathName.clear();
    m_title = m_strings.docName.empty() ? "Untitled" : m_strings.docName;
    return true;
}

bool DocumentBase::OnOpenDocument(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    try {
        bytes = readWholeFile(path, MaxFileSize());
    } catch (const FileError& error) {
        switch (error.kind()) {
            case FileError::Kind::NotFound:
                reportFailure(fileNotFoundMessage(path));
                break;
            case FileError::Kind::ReadFailed:
                reportFailure(readFailedMessage(path, error.reason()));
                break;
            // TooLarge lands here and is reported with the generic damaged or foreign file text.
            default:
                reportFailure(openFailedMessage(path));
                break;
        }
        return false;
    }
    try {
        ArchiveReader archive(bytes);
        ReadArchive(archive);
    } catch (const DamagedFileError& error) {
        DiscardLoaded();
        reportFailure(damagedFileMessage(path, error.what()));
        return false;
    } catch (const std::exception&) {
        DiscardLoaded();
        reportFailure(openFailedMessage(path));
        return false;
    }
    // Only now, with the staged contents complete, is the document emptied and the staging made
    // current. The flag, path and observer change only on this path.
    DeleteContents();
    CommitLoaded();
    SetModifiedFlag(false);
    SetPathName(path);
    if (m_fileNamed) m_fileNamed(path);
    return true;
}

bool DocumentBase::OnSaveDocument(const std::string& path) {
    try {
        ArchiveWriter archive;
        WriteArchive(archive);
        writeFileAtomically(path, archive.bytes());
    } catch (const FileError& error) {
        reportFailure(saveFailedMessage(path, error.reason()));
        return false;
    } catch (const std::exception& error) {
        reportFailure(saveFailedMessage(path, error.what()));
        return false;
    }
    SetModifiedFlag(false);
    SetPathName(path);
    if (m_fileNamed) m_fileNamed(path);
    return true;
}

bool DocumentBase::SaveModified() {
    if (!IsModified()) return true;
    switch (showMessage("Save changes to " + m_title + "?", MsgButtons::YesNoCancel, MsgIcon::Warning)) {
        case MsgAnswer::Yes:
            return DoFileSave();
        case MsgAnswer::No:
            return true;
        // Cancel, or any answer other than Yes or No, stops the calling command.
        default:
            return false;
    }
}

bool DocumentBase::DoFileSave() { return DoSave(m_pathName); }

bool DocumentBase::DoSave(const std::string& path) {
    if (!path.empty()) return OnSaveDocument(path);
    FileDialogRequest request;
    request.defaultExtension = m_strings.defaultExtension();
    request.initialFileName = m_pathName;
    if (request.initialFileName.empty()) {
        // A new document proposes its title plus the default extension, as in "Untitled
        // Project.rta".
        request.initialFileName = m_title;
        if (!request.defaultExtension.empty()) request.initialFileName += "." + request.defaultExtension;
    }
    request.filter = m_strings.fileDialogFilter();
    const std::optional<std::string> chosen = messageService().saveFileDialog(request);
    // A cancelled dialog gives no path, so nothing is saved and false is returned.
    return chosen && OnSaveDocument(*chosen);
}

bool DocumentBase::DoFileNew() { return SaveModified() && OnNewDocument(); }

bool DocumentBase::DoFileOpen() {
    FileDialogRequest request;
    request.defaultExtension = m_strings.defaultExtension();
    request.filter = m_strings.fileDialogFilter();
    // The save prompt comes only after a file was chosen, so cancelling this dialog returns false
    // without asking.
    const std::optional<std::string> chosen = messageService().openFileDialog(request);
    return chosen && OpenDocumentFile(*chosen);
}

bool DocumentBase::OpenDocumentFile(const std::string& path) { return SaveModified() && OnOpenDocument(path); }

std::string DocumentBase::fileNotFoundMessage(std::string_view path) {
    return std::string(path) + "\nThe file was not found.";
}

std::string DocumentBase::openFailedMessage(std::string_view path) {
    return std::string(path) + "\nThe file could not be opened. It is damaged or not a file of this program.";
}

std::string DocumentBase::damagedFileMessage(std::string_view path, std::string_view value) {
    return std::string(path) + "\nThe file could not be opened. It is damaged (" + std::string(value) + ").";
}

std::string DocumentBase::readFailedMessage(std::string_view path, std::string_view reason) {
    return std::string(path) + "\nThe file could not be read: " + std::string(reason) + ".";
}

std::string DocumentBase::saveFailedMessage(std::string_view path, std::string_view reason) {
    return std::string(path) + "\nThe file could not be saved: " + std::string(reason) +
           ".\nThe file on disk was left unchanged.";
}

void DocumentBase::reportFailure(const std::string& text) const { showMessage(text, MsgButtons::Ok, MsgIcon::Warning); }

}  // namespace platform

#pragma once
// The framework's document: the modified flag, the path and title, New, Open
// and Save with their failure reports, and the "save changes?" prompt.
//
// Loading happens in two steps so that a damaged file changes nothing: the
// derived document reads the whole archive into staging of its own
// (ReadArchive, which may throw), and only after that succeeded the framework
// empties the document (DeleteContents) and makes the staged contents current
// (CommitLoaded). Saving serialises into memory first and writes the file
// atomically, so a failed save keeps the previous file.

#include "platform/core/Archive.h"
#include "platform/core/Commands.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The seven parts of a document template string, newline-separated:
// "Quorvix\nUntitled Project\nUntitled Project\nProject files (*.rta)\n.rta\n.Project\nQuorvix Project file".
struct DocumentStrings {
    std::string windowTitle;
    std::string docName;  // default title of a new document
    std::string fileNewName;
    std::string filterName;        // "Project files (*.rta)"
    std::string filterExtensions;  // ".tzz;.zk4": the first one is the default
    std::string fileTypeId;
    std::string fileTypeName;

    static DocumentStrings parse(std::string_view templateString);
    // "Project files (*.rta)|*.rta|All Files (*.*)|*.*||"; only the
    // "All Files" entry without a filter name.
    std::string fileDialogFilter() const;
    // "rta": the first filter extension without its dot.
    std::string defaultExtension() const;
};

class DocumentBase : public CommandTarget {
public:
    explicit DocumentBase(DocumentStrings strings = {});
    ~DocumentBase() override = default;

    const DocumentStrings& GetDocumentStrings() const { return m_strings; }
    void SetDocumentStrings(DocumentStrings strings) { m_strings = std::move(strings); }

    // Any thread may mark the document modified (the capture does so on
    // every input buffer), hence atomic.
    bool IsModified() const { return m_modified.load(std::memory_order_relaxed); }
    void SetModifiedFlag(bool modified = true) { m_modified.store(modified, std::memory_order_relaxed); }

    // The file the document was last opened from or saved to; empty when new.
    const std::string& GetPathName() const { return m_pathName; }
    // Also sets the title to the file's name.
    void SetPathName(std::string path);
    const std::string& GetTitle() const { return m_title; }
    void SetTitle(std::string title) { m_title = std::move(title); }
    // Told the path each successful open or save makes the document's file, whichever
    // command led to it (File > Save, a "Save changes?" answered Yes, a recent file).
    void SetFileNamedObserver(std::function<void(const std::string&)> observer) { m_fileNamed = std::move(observer); }

    // File > New on the one document: DeleteContents, no path, the default
    // title, not modified. Derived documents call this first.
    virtual bool OnNewDocument();
    // Reads `path` (see the top of this file). A missing file, a short or
    // damaged one, or one the derived reader refuses is reported through the
    // MessageService, naming the file, and changes nothing; returns false then.
    virtual bool OnOpenDocument(const std::string& path);
    // Serialises and replaces `path` atomically. Any failure (an exception
    // while serialising, a full disk, a read-only folder) is reported, keeps
    // the old file and the modified flag, and returns false.
    virtual bool OnSaveDocument(const std::string& path);
    // Empties the document. The default does nothing.
    virtual void DeleteContents() {}

    // Asks "Save changes to <title>?" when the document is modified. Yes
    // saves (through the Save As dialog when there is no path yet); returns
    // false when the user cancelled or the save failed.
    virtual bool SaveModified();
    // File > Save: saves to the current path, or asks for one.
    bool DoFileSave();
    // File > Save As (path empty) or a save to a given path.
    bool DoSave(const std::string& path);
    // File > New and File > Open on the one document: ask to save first.
    bool DoFileNew();
    bool DoFileOpen();
    // Opening a given path (recent files, command line, dropped files). The
    // document's own file is read again, after the save prompt.
    bool OpenDocumentFile(const std::string& path);

    // The framework's failure texts, naming the file.
    static std::string fileNotFoundMessage(std::string_view path);
    static std::string openFailedMessage(std::string_view path);
    // A file refused for a value no file of its kind holds (`value` names it).
    static std::string damagedFileMessage(std::string_view path, std::string_view value);
    static std::string readFailedMessage(std::string_view path, std::string_view reason);
    static std::string saveFailedMessage(std::string_view path, std::string_view reason);

protected:
    // The largest file OnOpenDocument reads; a larger one is refused as damaged.
    virtual std::size_t MaxFileSize() const { return std::size_t{512} << 20; }

    // Reads a whole file into staging of the derived document without
    // changing what it shows; throws ArchiveError (or another std::exception)
    // for a file it cannot take. The framework does not look for trailing bytes.
    virtual void ReadArchive(ArchiveReader& ar) = 0;
    // Makes the staged contents current; runs after DeleteContents and must not throw.
    virtual void CommitLoaded() = 0;
    // Drops the staged contents after ReadArchive failed.
    virtual void DiscardLoaded() {}
    // Writes the document; may throw, which cancels the save.
    virtual void WriteArchive(ArchiveWriter& ar) = 0;

private:
    void reportFailure(const std::string& text) const;

    DocumentStrings m_strings;
    std::atomic<bool> m_modified{false};
    std::string m_pathName;
    std::string m_title;
    std::function<void(const std::string&)> m_fileNamed;
};

}  // namespace platform

/*
 * Reads and writes the Workbench record (slot 0 of the document's RTA records) as a single-memory
 * file, and offers dialog-driven save and open plus path helpers. A read stages a copy of the
 * current record and deserializes into that copy, so the Workbench changes only when CommitLoaded
 * moves the copy in; DiscardLoaded drops it instead. Reads and writes both stop input first, and
 * throw when that cannot be done, which fails the file access.
 */
#include "memories/SingleMemoryFile.h"

#include "memories/AppDoc.h"
#include "platform/core/MessageService.h"
#include "platform/core/Paths.h"
#include "state/AppState.h"

#include <stdexcept>

namespace memories {
namespace {

constexpr const char* kFilter = "Quorvix Single Memory Files (*.rt1)|*.rt1||";
constexpr std::string_view kExtension = ".rt1";

}  // namespace

SingleMemoryFile::SingleMemoryFile(CAppDoc& doc) : m_doc(doc) {}

void SingleMemoryFile::ReadArchive(platform::ArchiveReader& ar) {
    if (!m_doc.StopInputForFileAccess()) throw std::runtime_error("the analyzer is running");
    // A throw during Serialize leaves m_rta[0] as it was, since only the staged copy is written
    // to.
    m_staged = m_doc.m_rta[0];
    m_staged->Serialize(ar, m_rawSpectrum);
}

void SingleMemoryFile::CommitLoaded() {
    // With nothing staged (no read, or a discarded one) there is nothing to commit.
    if (!m_staged) return;
    m_doc.m_rta[0] = std::move(*m_staged);
    m_staged.reset();
    m_doc.RestoreWorkbenchRawSpectrum(m_rawSpectrum);
}

void SingleMemoryFile::WriteArchive(platform::ArchiveWriter& ar) {
    if (!m_doc.StopInputForFileAccess()) throw std::runtime_error("the analyzer is running");
    m_doc.m_rta[0].Serialize(ar);
}

void SaveWorkbenchToMemoryFile(CAppDoc& doc) {
    platform::FileDialogRequest request;
    request.defaultExtension = "rt1";
    request.initialFileName = "Quorvix Single Memory File";
    request.filter = kFilter;
    const std::optional<std::string> path = platform::messageService().saveFileDialog(request);
    if (!path) return;
    // The path is remembered before the save runs, so it stays even when the save fails.
    doc.m_pApp->m_memoryFilePath = *path;
    doc.m_pApp->m_memoryFileName = platform::fileName(*path);
    SingleMemoryFile(doc).OnSaveDocument(*path);  // reports its own failure
}

void OpenMemoryFileToWorkbench(CAppDoc& doc) {
    platform::FileDialogRequest request;
    request.defaultExtension = "rt1";
    request.initialFileName = doc.m_pApp->m_importPath;
    request.filter = kFilter;
    const std::optional<std::string> path = platform::messageService().openFileDialog(request);
    if (!path) return;
    doc.m_pApp->m_memoryFilePath = *path;
    doc.m_pApp->m_memoryFileName = platform::fileName(*path);
    LoadWorkbenchFromMemoryFile(doc, *path);
}

bool LoadWorkbenchFromMemoryFile(CAppDoc& doc, const std::string& path) {
    // The open reports its own failure, once: "The file was not found." for a missing file,
    // the damaged-file message for one it cannot read.
    if (!SingleMemoryFile(doc).OnOpenDocument(path)) return false;
    doc.Context().SkipViewWarmup();
    doc.m_rta[0].m_visible = 1;
    doc.Context().InvalidateView();
    return true;
}

// The match is case-sensitive: "a.RT1" is not a single-memory path.
bool IsSingleMemoryPath(std::string_view path) { return path.ends_with(kExtension); }

void RememberMemoryFilePath(CAppState& app, const std::string& path) {
    app.m_memoryFilePath = path;
    app.m_memoryFileName = path;
}

}  // namespace memories

/*
 * Gives the three file kinds one shape, a name plus a save function and an open function over a
 * document, so a test can run the same round trip over each kind. The single-memory kind builds a
 * temporary SingleMemoryFile over the document for every call.
 */
#pragma once
// Saving and opening each file kind that holds records: the project, the
// single-memory file and the driver file.

#include "memories/AppDoc.h"
#include "memories/SingleMemoryFile.h"

#include <string>

namespace memtest {

struct FileKind {
    const char* name;
    bool (*save)(CAppDoc&, const std::string& path);
    bool (*open)(CAppDoc&, const std::string& path);
};

inline constexpr FileKind kProjectFile{"project",
                                       [](CAppDoc& doc, const std::string& path) { return doc.OnSaveDocument(path); },
                                       [](CAppDoc& doc, const std::string& path) { return doc.OnOpenDocument(path); }};
inline constexpr FileKind kSingleMemoryFile{
    "single memory",
    [](CAppDoc& doc, const std::string& path) { return memories::SingleMemoryFile(doc).OnSaveDocument(path); },
    [](CAppDoc& doc, const std::string& path) { return memories::SingleMemoryFile(doc).OnOpenDocument(path); }};
// The driver kind goes through the document's own m_driverDoc.
inline constexpr FileKind kDriverFile{
    "driver", [](CAppDoc& doc, const std::string& path) { return doc.m_driverDoc.OnSaveDocument(path); },
    [](CAppDoc& doc, const std::string& path) { return doc.m_driverDoc.OnOpenDocument(path); }};

}  // namespace memtest

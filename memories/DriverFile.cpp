/*
 * Reads and writes the driver file, which holds the Workbench impedance record's driver fields in
 * the driver-file layout. Loading is staged: ReadArchive reads into a copy in m_staged,
 * CommitLoaded moves it into the Workbench and DiscardLoaded drops it, so a read that fails
 * partway leaves the Workbench as it was. The CAppDoc handlers get a path from a file dialog and
 * pass it to the document's open or save.
 */
#include "memories/DriverFile.h"

#include "memories/AppDoc.h"
#include "memories/RecordIo.h"
#include "platform/core/MessageService.h"

#include <string_view>

CDrvrDoc::CDrvrDoc(CAppDoc* doc) : m_pDoc(doc) {}

CDocZ& CDrvrDoc::Workbench() const { return m_pDoc->m_z[0]; }

void CDrvrDoc::ReadArchive(platform::ArchiveReader& ar) {
    m_staged.reset();
    if (ar.atEnd()) return;
    // The copy starts from the Workbench's current driver fields, and only the copy changes while
    // reading.
    DriverRecord staged = Workbench();
    memories::FieldReader io(ar);
    // In the driver-file layout a reserved parameter takes the place of the second M(md) copy, so
    // this placeholder is never read into.
    double unused = 0.0;
    memories::VisitDriverRecord(io, staged, memories::DriverLayout::DriverFile, unused);
    m_staged = std::move(staged);
}

void CDrvrDoc::CommitLoaded() {
    // Assigns only the DriverRecord base, so the Workbench keeps its curves and impedance fields.
    if (m_staged) static_cast<DriverRecord&>(Workbench()) = std::move(*m_staged);
    m_staged.reset();
}

void CDrvrDoc::WriteArchive(platform::ArchiveWriter& ar) {
    memories::FieldWriter io(ar, "The driver record");
    const DriverRecord& driver = Workbench();
    const double unused = 0.0;
    memories::VisitDriverRecord(io, driver, memories::DriverLayout::DriverFile, unused);
}

namespace memories {

// For manufacturer "AB" and model "12:3" the result is "AB 12_3".
std::string ProposedDriverFileName(const DriverRecord& driver) {
    std::string name = driver.m_manufacturer + " " + driver.m_model;
    constexpr std::string_view kIllegal = "/\\:*?\"<>|";
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20 || kIllegal.find(c) != std::string_view::npos) c = '_';
    return name;
}

}  // namespace memories

void CAppDoc::OnOpenDriverFile() {
    platform::FileDialogRequest request;
    request.filter = CDrvrDoc::kOpenFilter;
    const std::optional<std::string> path = platform::messageService().openFileDialog(request);
    if (!path) return;
    m_driverDoc.OnOpenDocument(*path);  // reports its own failure
    m_context.InvalidateView();
}

void CAppDoc::OnSaveDriverFile() {
    platform::FileDialogRequest request;
    request.defaultExtension = "dvr";
    // Slot 0 is the Workbench record whose driver fields are saved.
    request.initialFileName = memories::ProposedDriverFileName(m_z[0]);
    request.filter = CDrvrDoc::kSaveFilter;
    const std::optional<std::string> path = platform::messageService().saveFileDialog(request);
    if (path) m_driverDoc.OnSaveDocument(*path);  // reports its own failure
}

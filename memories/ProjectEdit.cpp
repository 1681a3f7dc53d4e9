#include "memories/ProjectEdit.h"

#include "memories/AppDoc.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using memories::ProjectParts;
using memories::ProjectSnapshot;

static_assert(memories::kProjectRecordCount == CAppDoc::kProjectRecords);

namespace memories {
namespace {

UndeclaredEditCheck& InstalledCheck() {
#ifdef NDEBUG
    static UndeclaredEditCheck check;
#else
    static UndeclaredEditCheck check = [](const std::string& what) {
        std::fprintf(stderr, "An edit changed the project where it did not say it would: %s\n", what.c_str());
        std::abort();
    };
#endif
    return check;
}

}  // namespace

ProjectParts ProjectParts::Records(std::initializer_list<int> slots) {
    ProjectParts parts;
    for (int slot : slots)
        if (slot >= 0 && slot < kProjectRecordCount) parts.m_records.set(slot);
    return parts;
}

ProjectParts ProjectParts::AllRecords() {
    ProjectParts parts;
    parts.m_records.set();
    return parts;
}

ProjectParts ProjectParts::WithCapture() const {
    ProjectParts parts = *this;
    parts.m_capture = true;
    return parts;
}

void SetUndeclaredEditCheck(UndeclaredEditCheck check) { InstalledCheck() = std::move(check); }
const UndeclaredEditCheck& CurrentUndeclaredEditCheck() { return InstalledCheck(); }

}  // namespace memories

std::vector<std::uint8_t> CAppDoc::StoredRecord(int slot) {
    platform::ArchiveWriter ar;
    if (IsTestSystem())
        m_z[slot].Serialize(ar);
    else
        m_rta[slot].Serialize(ar);
    return ar.takeBytes();
}

std::span<const double> CAppDoc::CaptureInUse() const {
    return {m_captureBuffer.data(), static_cast<std::size_t>(std::clamp(m_captureLength, 0, kCaptureCapacity))};
}

ProjectSnapshot CAppDoc::Snapshot(const ProjectParts& parts) {
    ProjectSnapshot snapshot;
    snapshot.parts = parts;
    const bool checking = static_cast<bool>(memories::CurrentUndeclaredEditCheck());
    for (int slot = 0; slot < kProjectRecords; ++slot)
        if (checking || parts.HoldsRecord(slot)) snapshot.records[slot] = StoredRecord(slot);
    if (parts.HoldsCapture()) {
        snapshot.captureLength = m_captureLength;
        const std::span<const double> capture = CaptureInUse();
        snapshot.capture.assign(capture.begin(), capture.end());
    }
    return snapshot;
}

bool CAppDoc::MarkIfChanged(const ProjectSnapshot& before) {
    const auto differs = [&](int slot) { return StoredRecord(slot) != *before.records[slot]; };
    bool changed = false;
    for (int slot = 0; slot < kProjectRecords && !changed; ++slot)
        changed = before.parts.HoldsRecord(slot) && differs(slot);
    if (!changed && before.parts.HoldsCapture()) {
        const std::span<const double> capture = CaptureInUse();
        changed = m_captureLength != before.captureLength ||
                  !std::equal(capture.begin(), capture.end(), before.capture.begin(), before.capture.end());
    }
    // Under the check, the records the edit did not name are kept as well.
    for (int slot = 0; slot < kProjectRecords; ++slot) {
        if (before.parts.HoldsRecord(slot) || !before.records[slot] || !differs(slot)) continue;
        changed = true;
        if (const auto& check = memories::CurrentUndeclaredEditCheck())
            check("record " + std::to_string(slot) + " changed, though the edit did not name it");
    }
    if (changed) SetModifiedFlag();
    return changed;
}

void CAppDoc::PutBackCapture(const ProjectSnapshot& before) {
    if (!before.parts.HoldsCapture()) return;
    std::copy(before.capture.begin(), before.capture.end(), m_captureBuffer.begin());
    m_captureLength = before.captureLength;
}

void CAppDoc::RunEdit(const ProjectParts& parts, const std::function<void()>& edit) {
    const ProjectSnapshot before = Snapshot(parts);
    edit();
    MarkIfChanged(before);
}

void CAppDoc::RunEdit(const std::function<void()>& edit) { RunEdit(ProjectParts::AllRecords(), edit); }

/*
 * Keeps the modified flag: RunEdit takes a Snapshot of the named parts, runs the edit and lets
 * MarkIfChanged compare. Snapshot stores the named records as the file would, registers an
 * OpenEdit in m_openEdits by weak pointer and watches each unnamed record. BeforeFirstWrite then
 * keeps a fingerprint in each open edit that wants one. MarkIfChanged compares named records and
 * capture, then unnamed ones by fingerprint or, under the check, whole, and finally tells the
 * other open edits which records this one declared.
 */
#include "memories/ProjectEdit.h"

#include "memories/AppDoc.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

using memories::ProjectParts;
using memories::ProjectSnapshot;

// Both counts size arrays indexed by slot, so they must agree.
static_assert(memories::kProjectRecordCount == CAppDoc::kProjectRecords);

namespace memories {
namespace {

UndeclaredEditCheck& InstalledCheck() {
#ifdef NDEBUG
    // With NDEBUG the handler starts empty, which turns the check off. Otherwise it prints the
    // report and aborts.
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
    const auto index = static_cast<std::size_t>(slot);
    platform::ArchiveWriter ar;
    // As it stands: a record the file would refuse is compared all the same (its save says so).
    if (IsTestSystem())
        m_z.Unwatched(index).Serialize(ar, memories::Unreadable::Store);
    else
        m_rta.Unwatched(index).Serialize(ar, memories::Unreadable::Store);
    return ar.takeBytes();
}

std::uint64_t CAppDoc::Fingerprint(int slot) {
    const std::vector<std::uint8_t> stored = StoredRecord(slot);
    // The fingerprint is the standard library hash of the stored bytes.
    return std::hash<std::string_view>{}({reinterpret_cast<const char*>(stored.data()), stored.size()});
}

void CAppDoc::BeforeFirstWrite(std::size_t index) {
    const int slot = static_cast<int>(index);
    std::optional<std::uint64_t> fingerprint;
    for (const std::weak_ptr<memories::OpenEdit>& weak : m_openEdits) {
        const std::shared_ptr<memories::OpenEdit> open = weak.lock();
        if (!open || !open->Wants(slot)) continue;
        // The fingerprint is computed at most once per call and shared by every open edit that
        // wants it. Wants turns false once an edit holds one, so each edit keeps the one from the
        // first write.
        if (!fingerprint) fingerprint = Fingerprint(slot);
        open->before[slot] = fingerprint;
    }
}

std::span<const double> CAppDoc::CaptureInUse() const {
    // A length outside 0..kCaptureCapacity is clamped, so a negative length gives an empty span.
    return {m_captureBuffer.data(), static_cast<std::size_t>(std::clamp(m_captureLength, 0, kCaptureCapacity))};
}

ProjectSnapshot CAppDoc::Snapshot(const ProjectParts& parts) {
    ProjectSnapshot snapshot;
    snapshot.parts = parts;
    snapshot.open = std::make_shared<memories::OpenEdit>(parts);
    // Expired entries are pruned before the new one joins, keeping the list to live edits.
    std::erase_if(m_openEdits, [](const std::weak_ptr<memories::OpenEdit>& open) { return open.expired(); });
    m_openEdits.push_back(snapshot.open);
    const bool checking = static_cast<bool>(memories::CurrentUndeclaredEditCheck());
    for (int slot = 0; slot < kProjectRecords; ++slot) {
        const bool named = parts.HoldsRecord(slot);
        // Under the check every record is stored whole; otherwise only the named ones are, so an
        // edit of one record does not serialize all twenty-one.
        if (checking || named) snapshot.records[slot] = StoredRecord(slot);
        if (named) continue;
        const auto index = static_cast<std::size_t>(slot);
        if (IsTestSystem())
            m_z.Watch(index, *this);
        else
            m_rta.Watch(index, *this);
    }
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
    // The records not named: those written since are compared by their
    // fingerprints; under the check every one is compared whole.
    const memories::UndeclaredEditCheck& check = memories::CurrentUndeclaredEditCheck();
    // This loop runs even after a change is found, so the check still sees undeclared writes.
    for (int slot = 0; slot < kProjectRecords && before.open; ++slot) {
        if (before.parts.HoldsRecord(slot)) continue;
        const std::optional<std::uint64_t>& fingerprint = before.open->before[slot];
        // A whole copy is used when kept, else the fingerprint. A record with neither counts as
        // unchanged. Under the check, a differing record without a fingerprint changed without any
        // writable access being seen.
        const bool written = before.records[slot] ? differs(slot) : fingerprint && Fingerprint(slot) != *fingerprint;
        if (!written) continue;
        changed = true;
        if (!check || before.open->declaredMeanwhile.test(slot)) continue;
        const std::string record = "record " + std::to_string(slot);
        check(fingerprint ? record + " changed, though the edit did not name it"
                          : record +
                                " changed through a reference kept from before the edit, which a build "
                                "without this check cannot see");
    }
    if (changed) SetModifiedFlag();
    // The edits still open learn that these records changed by declaration.
    for (const std::weak_ptr<memories::OpenEdit>& weak : m_openEdits)
        if (const std::shared_ptr<memories::OpenEdit> open = weak.lock(); open && open != before.open)
            for (int slot = 0; slot < kProjectRecords; ++slot)
                if (before.parts.HoldsRecord(slot)) open->declaredMeanwhile.set(slot);
    return changed;
}

void CAppDoc::PutBackCapture(const ProjectSnapshot& before) {
    if (!before.parts.HoldsCapture()) return;
    std::copy(before.capture.begin(), before.capture.end(), m_captureBuffer.begin());
    m_captureLength = before.captureLength;
}

void CAppDoc::RunEdit(const ProjectParts& parts, const std::function<void()>& edit) {
    const ProjectSnapshot before = Snapshot(parts);
    // If `edit` throws, nothing is compared and the flag stays as it was. `before` going out of
    // scope releases the OpenEdit, so its weak entry expires.
    edit();
    MarkIfChanged(before);
}

// Names every record but not the capture ring.
void CAppDoc::RunEdit(const std::function<void()>& edit) { RunEdit(ProjectParts::AllRecords(), edit); }

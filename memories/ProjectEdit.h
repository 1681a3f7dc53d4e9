#pragma once
// The modified flag says whether the project in memory differs from its file.
// An edit names the parts of the file it may change (ProjectParts); the
// document keeps those parts as the file stores them before the edit
// (ProjectSnapshot) and marks itself modified only when one of them differs
// afterwards. Comparing the named parts alone keeps the bookkeeping of one
// edit cheap on a project of twenty-one 64 k curves.
//
// A wrong declaration must not lose a change. While a snapshot lives, the
// records it did not name are watched (WatchedRecords.h): the first writable
// access to one of them keeps a fingerprint of it as the file stores it, and
// only those records are fingerprinted again afterwards; one that differs marks
// the document too. While a check is installed (SetUndeclaredEditCheck: the
// tests install one, and builds without NDEBUG abort), every snapshot also
// keeps the records the edit did not name whole, and a change to one of them
// is reported, unless an edit that named it ran meanwhile (the notes bar's
// typing during a measurement).

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace memories {

// The Workbench and the twenty memories: the records a project file holds,
// of the edition's kind (RTA records in the analyzer's, impedance records in
// the test system's).
inline constexpr int kProjectRecordCount = 21;

class ProjectParts {
public:
    static ProjectParts Workbench() { return Records({0}); }
    static ProjectParts Records(std::initializer_list<int> slots);
    static ProjectParts AllRecords();
    // These parts and the capture ring (its length and values).
    ProjectParts WithCapture() const;

    bool HoldsRecord(int slot) const { return slot >= 0 && slot < kProjectRecordCount && m_records.test(slot); }
    bool HoldsCapture() const { return m_capture; }

private:
    std::bitset<kProjectRecordCount> m_records;
    bool m_capture = false;
};

// What the document learns of an open edit's records while its snapshot lives.
struct OpenEdit {
    explicit OpenEdit(const ProjectParts& named) : parts(named) {}
    // Whether a writable access to `slot` should keep its fingerprint now.
    bool Wants(int slot) const { return !parts.HoldsRecord(slot) && !before[slot]; }

    ProjectParts parts;
    // A record not named: its fingerprint before its first writable access.
    std::array<std::optional<std::uint64_t>, kProjectRecordCount> before;
    // Records that an edit naming them changed while this one was open.
    std::bitset<kProjectRecordCount> declaredMeanwhile;
};

// The parts of a project as its file stores them at one moment.
struct ProjectSnapshot {
    ProjectParts parts;
    // The records named, stored; under the check the others too, to see that
    // the edit left them alone.
    std::array<std::optional<std::vector<std::uint8_t>>, kProjectRecordCount> records;
    // Shared with the document, which watches the records not named while it lives.
    std::shared_ptr<OpenEdit> open;
    int captureLength = 0;
    std::vector<double> capture;  // the capture ring's values in use
};

// Reports a change the edit did not declare ("record 3 changed ..."). An empty
// handler turns the check off; it is process-wide.
using UndeclaredEditCheck = std::function<void(const std::string& what)>;
void SetUndeclaredEditCheck(UndeclaredEditCheck check);
const UndeclaredEditCheck& CurrentUndeclaredEditCheck();

}  // namespace memories

#pragma once
// The modified flag says whether the project in memory differs from its file.
// An edit names the parts of the file it may change (ProjectParts); the
// document keeps those parts as the file stores them before the edit
// (ProjectSnapshot) and marks itself modified only when one of them differs
// afterwards. Comparing the named parts alone keeps the bookkeeping of one
// edit cheap on a project of twenty-one 64 k curves.
//
// A wrong declaration would miss a change: while a check is installed
// (SetUndeclaredEditCheck: the tests install one, and builds without NDEBUG
// abort), every snapshot also keeps the parts the edit did not name, and a
// change to one of them is reported and marks the document all the same.

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <initializer_list>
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

// The parts of a project as its file stores them at one moment.
struct ProjectSnapshot {
    ProjectParts parts;
    // The records named, stored; under the check the others too, to see that
    // the edit left them alone.
    std::array<std::optional<std::vector<std::uint8_t>>, kProjectRecordCount> records;
    int captureLength = 0;
    std::vector<double> capture;  // the capture ring's values in use
};

// Reports a change the edit did not declare ("record 3 changed ..."). An empty
// handler turns the check off; it is process-wide.
using UndeclaredEditCheck = std::function<void(const std::string& what)>;
void SetUndeclaredEditCheck(UndeclaredEditCheck check);
const UndeclaredEditCheck& CurrentUndeclaredEditCheck();

}  // namespace memories

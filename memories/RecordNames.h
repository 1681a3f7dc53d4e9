#pragma once
// The name a record goes by on screen and in messages: the Workbench (slot 0)
// or its memory.

#include <string>

namespace memories {

inline std::string RecordName(int slot) { return slot == 0 ? "Workbench" : "Memory " + std::to_string(slot); }

}  // namespace memories

#pragma once
// Symbolic command names and their numbers in each edition. Code names a
// command (resources::Cmd::ShowMemory11) and asks the running edition for its
// number; the numbers themselves live only in resources/CommandList.h.

#include <optional>
#include <string_view>

namespace resources {

enum class Edition { Quorvix, Kelb };

// The edition an identifier string selects: "Kelb" is the test system, any
// other identifier the analyzer.
Edition EditionFromId(std::string_view editionId);

enum class Cmd : int {
#define RESOURCE_COMMAND(name, quorvix, kelb) name,
#include "resources/CommandList.h"
#undef RESOURCE_COMMAND
    Count
};

inline constexpr int kCommandCount = static_cast<int>(Cmd::Count);

// The command's number in `edition`; 0 when that edition has no such command.
int CommandId(Edition edition, Cmd cmd);
// The command an edition's number stands for.
std::optional<Cmd> CommandForId(Edition edition, int id);
// "ShowMemory11": for messages and test output.
std::string_view CommandName(Cmd cmd);

// The n-th member (0-based) of a family declared in a row, such as
// NthCommand(Cmd::ShowMemory1, 10) == Cmd::ShowMemory11.
constexpr Cmd NthCommand(Cmd first, int n) { return static_cast<Cmd>(static_cast<int>(first) + n); }

// Memory n (1..20) of the memory-command families.
constexpr Cmd SaveToMemory(int n) { return NthCommand(Cmd::SaveToMemory1, n - 1); }
constexpr Cmd ShowMemory(int n) { return NthCommand(Cmd::ShowMemory1, n - 1); }
constexpr Cmd ClearMemory(int n) { return NthCommand(Cmd::ClearMemory1, n - 1); }

}  // namespace resources

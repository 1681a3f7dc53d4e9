/*
 * Expands the command list into a constant table indexed by Cmd, giving each command its name and
 * its number in both editions. Forward lookups index that table, and reverse lookups use one hash
 * map per edition.
 */
#include "resources/Commands.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace resources {
namespace {

struct CommandRow {
    std::string_view name;
    int quorvix;
    int kelb;
};

constexpr std::array<CommandRow, kCommandCount> kCommands{{
#define RESOURCE_COMMAND(name, quorvix, kelb) {#name, quorvix, kelb},
#include "resources/CommandList.h"
#undef RESOURCE_COMMAND
}};

int numberIn(Edition edition, const CommandRow& row) { return edition == Edition::Kelb ? row.kelb : row.quorvix; }

const std::unordered_map<int, Cmd>& reverseTable(Edition edition) {
    static const auto build = [](Edition e) {
        std::unordered_map<int, Cmd> table;
        // A number of 0 means the edition has no such command, so it is never entered; for a
        // repeated number, emplace keeps the first command.
        for (int i = 0; i < kCommandCount; ++i)
            if (int id = numberIn(e, kCommands[i]); id != 0) table.emplace(id, static_cast<Cmd>(i));
        return table;
    };
    // Both maps are function-local statics, built together on the first call for either edition
    // and never rebuilt.
    static const std::unordered_map<int, Cmd> quorvix = build(Edition::Quorvix);
    static const std::unordered_map<int, Cmd> kelb = build(Edition::Kelb);
    return edition == Edition::Kelb ? kelb : quorvix;
}

}  // namespace

Edition EditionFromId(std::string_view editionId) { return editionId == "Kelb" ? Edition::Kelb : Edition::Quorvix; }

int CommandId(Edition edition, Cmd cmd) {
    const int index = static_cast<int>(cmd);
    // An out-of-range value, Cmd::Count included, gives 0, as for a missing command.
    if (index < 0 || index >= kCommandCount) return 0;
    return numberIn(edition, kCommands[index]);
}

std::optional<Cmd> CommandForId(Edition edition, int id) {
    const auto& table = reverseTable(edition);
    if (auto it = table.find(id); it != table.end()) return it->second;
    return std::nullopt;
}

std::string_view CommandName(Cmd cmd) {
    const int index = static_cast<int>(cmd);
    if (index < 0 || index >= kCommandCount) return "?";
    return kCommands[index].name;
}

}  // namespace resources

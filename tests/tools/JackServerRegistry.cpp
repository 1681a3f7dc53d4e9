/*
 * Reads jackd2's server registry from shared memory, checks its header and splits the rest into
 * eight equal slots. jackServerSlots keeps only the slots whose text is this user's prefix
 * followed by a plain name, and marks each one alive by probing its pid. jackServerSlotsFull
 * counts those live slots against the slot count.
 */
#include "tests/tools/JackServerRegistry.h"

#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace tests {
namespace {

// jackd2's shm.h: a header of magic, protocol, type, size, header length and
// entry length, then the server slots (pid, then "jack-<uid>:<name>:").
constexpr const char* kRegistry = "/dev/shm/jack-shm-registry";
constexpr std::uint32_t kMagic = 0x4A41434B;  // "JACK"
constexpr size_t kHeaderBytes = 24, kSlots = 8;

struct Registry {
    size_t slotBytes = 0;
    std::vector<char> bytes;
};

// The header is read first because its length field sets the slot size. The file must hold 24
// bytes plus eight equal slots, for example 24 + 8·s.
bool readRegistry(Registry& registry) {
    std::ifstream file(kRegistry, std::ios::binary);
    std::vector<char> head(kHeaderBytes);
    if (!file.read(head.data(), head.size())) return false;
    std::uint32_t magic = 0, headerLength = 0;
    std::memcpy(&magic, head.data(), 4);
    std::memcpy(&headerLength, head.data() + 16, 4);
    if (magic != kMagic || headerLength <= kHeaderBytes || (headerLength - kHeaderBytes) % kSlots != 0) return false;
    registry.slotBytes = (headerLength - kHeaderBytes) / kSlots;
    // Each slot must hold more than its 4-byte pid.
    if (registry.slotBytes <= 4) return false;
    registry.bytes.resize(headerLength);
    std::copy(head.begin(), head.end(), registry.bytes.begin());
    return static_cast<bool>(file.read(registry.bytes.data() + kHeaderBytes, headerLength - kHeaderBytes));
}

// Accepts only letters, digits, '-', '_' and '.'; anything else, or an empty name, drops the slot.
bool plainName(const std::string& name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.';
    });
}

}  // namespace

std::vector<JackServerSlot> jackServerSlots() {
    Registry registry;
    std::vector<JackServerSlot> slots;
    if (!readRegistry(registry)) return slots;
    const std::string ours = "jack-" + std::to_string(getuid()) + ":";
    for (size_t slot = 0; slot < kSlots; ++slot) {
        // Slot k begins at byte 24 + k·slotBytes.
        const char* entry = registry.bytes.data() + kHeaderBytes + slot * registry.slotBytes;
        std::int32_t pid = 0;
        std::memcpy(&pid, entry, 4);
        // strnlen keeps the text within the slot even when it has no terminator.
        const std::string prefix(entry + 4, strnlen(entry + 4, registry.slotBytes - 4));
        if (pid <= 0 || !prefix.starts_with(ours) || !prefix.ends_with(":")) continue;
        // Strips the "jack-<uid>:" prefix and the trailing ':'.
        const std::string name = prefix.substr(ours.size(), prefix.size() - ours.size() - 1);
        // Alive as JACK judges it: a zombie still holds its slot.
        if (plainName(name)) slots.push_back({name, pid, kill(pid, 0) == 0 || errno == EPERM});
    }
    return slots;
}

bool jackServerSlotsFull() {
    const auto slots = jackServerSlots();
    // Only this user's live slots count. Slots held by other users, and slots that are empty, keep
    // this false.
    return std::count_if(slots.begin(), slots.end(), [](const JackServerSlot& slot) { return slot.alive; }) ==
           static_cast<long>(kSlots);
}

}  // namespace tests

#pragma once
// JACK (jackd2) lists the running servers of a machine in a registry in
// shared memory that has eight slots. A server killed outright keeps its slot
// until a server of the same name starts again; with the unique names tests
// use, none ever does, and after eight such deaths no JACK server starts on
// the machine at all ("Too many servers already active"). Tests of several
// engineers share the slots, so a test that finds them full waits for one.

#include <sys/types.h>
#include <string>
#include <vector>

namespace tests {

struct JackServerSlot {
    std::string name;  // the server name, as given to jackd -n
    pid_t pid = 0;
    bool alive = false;
};

// The slots in use by servers of this user; empty when there is no registry
// or its layout is not the one this reader knows.
std::vector<JackServerSlot> jackServerSlots();

// True when every slot of the registry is held by a live server.
bool jackServerSlotsFull();

}  // namespace tests

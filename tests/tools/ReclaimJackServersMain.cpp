// reclaim-jack-servers: frees the JACK registry slots and files that killed
// servers hold (tests/tools/JackServerRegistry.h). test.sh runs it when its
// server does not start.

#include "tests/tools/JackDummyServer.h"

int main() { tests::reclaimDeadJackServers(); }

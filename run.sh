#!/usr/bin/env bash
# Sets the machine up, builds, and starts the program.
#   ./run.sh          Quorvix, the analyzer edition
#   ./run.sh kelb     Kelb, the test-system edition
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build
program=quorvix
if [ "${1:-}" = kelb ]; then program=kelb; shift; fi

exec "build/apps/$program" "$@"

#!/usr/bin/env bash
# Formats the C++ sources with the house style in .clang-format.
#   scripts/format.sh           every tracked .cpp and .h
#   scripts/format.sh FILE...   just those
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -gt 0 ]; then
  clang-format -i "$@"
else
  git ls-files '*.cpp' '*.h' | xargs clang-format -i
fi

#!/usr/bin/env bash
# Formats the C++ sources with the house style in .clang-format.
#   scripts/format.sh           every .cpp and .h of the repository
#   scripts/format.sh FILE...   just those
#   scripts/format.sh --check   formats nothing: lists the files that do not follow
#                               the style and fails when there are any (test.sh runs it)
set -euo pipefail
cd "$(dirname "$0")/.."

# Tracked files and new ones that are not ignored (a file deleted but not yet committed is left out).
sources() {
  git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h' |
    xargs -0 -r sh -c 'for f; do [ -f "$f" ] && printf "%s\0" "$f"; done; true' sh
}

if ! command -v clang-format >/dev/null; then
  echo "format.sh: clang-format is missing; scripts/setup.sh installs it" >&2
  exit 1
fi

if [ "${1:-}" = --check ]; then
  unformatted=$(sources | xargs -0 -r -n 20 -P "$(nproc)" sh -c \
    'for f; do clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || echo "$f"; done' sh | sort)
  if [ -n "$unformatted" ]; then
    echo "These files do not follow .clang-format:" >&2
    sed 's/^/  /' <<<"$unformatted" >&2
    echo "Format them with: scripts/format.sh ${unformatted//$'\n'/ }" >&2
    exit 1
  fi
elif [ $# -gt 0 ]; then
  # Only C++ sources: clang-format would mangle a CMakeLists.txt or a script.
  for f; do
    case "$f" in
      *.cpp | *.h) clang-format -i "$f" ;;
      *) echo "format.sh: $f is not a .cpp or .h file; left as it is" >&2 ;;
    esac
  done
else
  sources | xargs -0 -r clang-format -i
fi

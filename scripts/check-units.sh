#!/usr/bin/env bash
# Fails when two sources that may be compiled in one unit bring the same name into it, naming both
# files and the name (scripts/check-units.py says what it finds). The targets and their sources are
# CMake's: the build folder is configured first, so the lists are those of the tree as it stands.
#   scripts/check-units.sh [build-folder]     default build/
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build}
if [ -f "$BUILD/CMakeCache.txt" ]; then
  cmake -S "$ROOT" -B "$BUILD" >/dev/null
else
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DBW_TESTS=ON >/dev/null
fi
exec python3 "$ROOT/scripts/check-units.py" "$BUILD/unit-sources.txt" "$ROOT"

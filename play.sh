#!/usr/bin/env bash
# Install what is missing, build, and start the game from the folder that holds its resources.
set -euo pipefail
BW_ROOT=$(cd "$(dirname "$0")" && pwd)
source "$BW_ROOT/scripts/setup.sh"
bw_install_missing
bw_build "$BW_ROOT/build" -DBW_TESTS=OFF
cd "$BW_ROOT/build/run"
exec ./brambleway2 "$@"

#!/usr/bin/env bash
# Runs a window test program on a virtual X server of its own:
#   on-own-display.sh <program> [arguments...]
# The server chooses a free display number itself (-displayfd), so entries run side by side, and
# other runs on the same machine, never meet on one display; it goes when the program ends, and a
# watcher takes it down should this script be killed. Listing the tests needs no window.
set -u

for arg in "$@"; do
  if [ "$arg" = "--gtest_list_tests" ]; then exec "$@"; fi
done

xvfb=$(command -v Xvfb) || { echo "on-own-display: no Xvfb" >&2; exit 1; }
dir=$(mktemp -d "${TMPDIR:-/tmp}/bw-display.XXXXXX") || exit 1
# A 24-bit screen larger than the biggest window the tests open.
"$xvfb" -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$dir/display" >"$dir/server.log" 2>&1 &
server=$!
self=$$
( while kill -0 "$self" 2>/dev/null; do sleep 2; done; kill "$server" 2>/dev/null ) >/dev/null 2>&1 &
watcher=$!
finish() {
  kill "$server" "$watcher" 2>/dev/null
  wait "$server" 2>/dev/null
  rm -rf "$dir"
}
trap finish EXIT
trap 'exit 143' TERM INT

# The server writes its display number once it takes connections; a busy machine may take a while.
for ((tries = 0; tries < 1200; ++tries)); do
  [ -s "$dir/display" ] && break
  if ! kill -0 "$server" 2>/dev/null; then
    echo "on-own-display: the X server did not start:" >&2
    cat "$dir/server.log" >&2
    exit 1
  fi
  sleep 0.1
done
display=$(head -n 1 "$dir/display")
if [ -z "$display" ]; then
  echo "on-own-display: the X server gave no display in 120 s" >&2
  exit 1
fi

DISPLAY=":$display" "$@"

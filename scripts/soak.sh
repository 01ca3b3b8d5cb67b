#!/usr/bin/env bash
# Soaks the real game run: every demo zone in turn, headless, with random keys, for the given
# time. Reports each crash (the round is restarted with a new seed) and the memory growth across
# rounds of one process.
#   scripts/soak.sh [seconds] [frames per zone]     default 600 seconds, 1800 frames (30 s of play)
set -uo pipefail
BW_ROOT=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-600}
frames=${2:-1800}
build="$BW_ROOT/build"
log="$build/soak.log"

cmake --build "$build" --target bw_soak >/dev/null || exit 1
export SDL_AUDIODRIVER=dummy
export XDG_DATA_HOME
XDG_DATA_HOME=$(mktemp -d /tmp/bw-soak-XXXXXX)
: >"$log"
crashes=0
runs=0
end=$((SECONDS + seconds))
cd "$build/run"
while [ $SECONDS -lt $end ]; do
  left=$((end - SECONDS))
  seed=$RANDOM$RANDOM
  runs=$((runs + 1))
  "$build/tests/soak/bw_soak" "$left" "$frames" "$seed" >>"$log" 2>"$build/soak-stderr.log"
  status=$?
  if [ $status -ne 0 ]; then
    crashes=$((crashes + 1))
    echo "!! crash: seed $seed, status $status; last lines:" | tee -a "$log"
    tail -n 5 "$build/soak-stderr.log" | tee -a "$log"
  fi
done
rm -rf "$XDG_DATA_HOME"
zones=$(grep -c " done, rss" "$log")
echo "soak: ${seconds}s, $runs process(es), $crashes crash(es), $zones zone runs"
# Memory across the rounds of each process: its first round, the first whole round past every
# quarter of an hour, and its last round. A round the time limit cut short ends on another zone
# than the whole ones, so its memory is not comparable with theirs: it is marked and shown only
# when nothing else is.
awk '/^soak: seed/ { zones = $4 + 0; mark = 900; if (last != "") print last; last = ""; done = 0 }
     / done, rss / { ++done }
     / complete at / { t = $6 + 0; whole = done >= zones; done = 0
                       if (!whole) { if (last == "") last = $0 " [cut short]"; next }
                       if ($3 == 1 || t >= mark) { print; last = ""; while (mark <= t) mark += 900 } else last = $0 }
     END { if (last != "") print last }' "$log"
[ $crashes -eq 0 ]

#!/usr/bin/env bash
# Builds the game and its benchmarks in Release (build-bench/) and runs every benchmark, then prints
# one table: our figure, the reference measured in the same run, the ratio and the goal.
#   bench/run.sh                  everything
#   BENCH_DISPLAY=:93 bench/run.sh  the virtual X server's display number (default: the first free one)
#   BENCH_ONLY=frames bench/run.sh  only the frame times of the zones (BENCH_ONLY=headless: only the rest)
#   BENCH_ONLY=frames BENCH_ZONE=forest bench/run.sh  the frame times of one zone
#   BENCH_ONLY=pause bench/run.sh  only the frames that open the pause menu
# The window benchmarks (start-up, frame times, drawing) run under Xvfb with LP_NUM_THREADS=2; the
# scripted play of the frame-time run types through xdotool, installed when missing. Beside each
# zone's frame times go the pixels its frames filled and blended (a mean a frame): the software
# rasterizer's work, which the machine's load does not change.
set -euo pipefail
BW_ROOT=$(cd "$(dirname "$0")/.." && pwd)
source "$BW_ROOT/scripts/setup.sh"
build="$BW_ROOT/build-bench"
bw_install_missing python3 xdotool
bw_build "$build" -DCMAKE_BUILD_TYPE=Release -DBW_BENCH=ON -DBW_TESTS=OFF >/dev/null

export SDL_AUDIODRIVER=dummy LP_NUM_THREADS=2
work=$(mktemp -d /tmp/bw-bench-run-XXXXXX)
rows="$work/rows.tsv"
bin="$build/bench"
run="$build/run"
measure="$BW_ROOT/bench/measure.py"
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

log() { echo "== $*" >&2; }

only="${BENCH_ONLY:-}"
cd "$run"
# The figures and their references share the machine with whatever else runs: its load goes with them.
load_before=$(uptime)

# --- headless benchmarks ---------------------------------------------------------------------------------
if [ "$only" != frames ] && [ "$only" != pause ]; then
log "B1 busy room";        "$bin/busy_room_bench" | grep '^ROW' >>"$rows" || true
log "B4b map change";      "$bin/map_change_bench" 2>/dev/null | grep '^ROW' >>"$rows" || true
log "B4c teardown";        "$bin/teardown_bench" 2>/dev/null | grep '^ROW' >>"$rows" || true
log "B5 save write";       "$bin/save_write_bench" | grep '^ROW' >>"$rows" || true
log "B9 hall enemies";     "$bin/volcano_enemies_bench" 2>/dev/null | grep '^ROW' >>"$rows" || true
log "B10 boss bolt storm";  "$bin/abyssiar_bench" 2>/dev/null | grep '^ROW' >>"$rows" || true
log "B11 serpent crawl";    "$bin/harao_bench" 2>/dev/null | grep '^ROW' >>"$rows" || true
log "B10r Raizara's blocks"; "$bin/raizara_bench" 2>/dev/null | grep '^ROW' >>"$rows" || true
log "B10t Tara's showers";  "$bin/tara_bench" 2>/dev/null | grep '^ROW' >>"$rows" || true
log "B12 final boss";     "$bin/anguis_final_bench" 2>/dev/null | grep '^ROW' >>"$rows" || true
log "B10b/c Anguis patterns"; "$bin/anguis_bench" 2>/dev/null | grep '^ROW' >>"$rows" || true
log "B9b palace enemies"; "$bin/lair_enemies_bench" 2>/dev/null | grep '^ROW' >>"$rows" || true
log "input polling";       "$bin/input_poll_bench" | grep '^ROW' >>"$rows" || true
log "property list";       "$bin/bench_property_list" --benchmark_format=json >"$work/plist.json" 2>/dev/null || true
log "zip lookup";          "$bin/bench_zip_lookup" --benchmark_format=json >"$work/zip.json" 2>/dev/null || true
log "physics step";        "$bin/physics_step_bench" --benchmark_format=json >"$work/phys.json" 2>/dev/null || true
fi

# --- window benchmarks under a virtual X server ------------------------------------------------------------
display="${BENCH_DISPLAY:-}"
if [ -z "$display" ]; then
  for n in $(seq 90 199); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
  done
fi
Xvfb "$display" -screen 0 1440x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY="$display"
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

# A key held for a tenth of a second: the game reads the keys' state once a frame, and a press
# shorter than a slow frame can fall between two readings.
tap() { xdotool keydown "$1"; sleep 0.1; xdotool keyup "$1"; }
# The frames a game has written to its frame-times file so far.
frame_count() { if [ -f "$1" ]; then grep -vc '^#' "$1" || true; else echo 0; fi; }
# Starts the game in test mode, writing its frame times to FILE, with the variables given, and
# waits for its window: game_pid and wid are set, and focused. Without a window it is stopped,
# logged, and wid is empty.
#   start_game FILE [VAR=value ...]
start_game() {
  local file=$1
  shift
  rm -f "$file"
  env "$@" BW_FRAME_TIMES="$file" XDG_DATA_HOME="$work/data" ./brambleway2 -test >/dev/null 2>&1 &
  game_pid=$!
  for _ in $(seq 300); do [ "$(frame_count "$file")" -ge 60 ] && break; sleep 0.1; done
  wid=$(xdotool search --sync --limit 1 --name "Brambleway 2" 2>/dev/null || true)
  if [ -z "$wid" ]; then
    log "the game window never showed"
    stop_game
    return
  fi
  xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid" || true
}
stop_game() { kill "$game_pid" 2>/dev/null || true; wait "$game_pid" 2>/dev/null || true; game_pid=""; }

if [ "$only" != frames ] && [ "$only" != pause ]; then
log "drawing"
"$bin/draw_bench" --benchmark_format=json >"$work/draw.json" 2>/dev/null || true
python3 "$measure" gbench "$work/plist.json" "$work/zip.json" "$work/phys.json" "$work/draw.json" >>"$rows"

log "B6 start to first frame"
python3 "$measure" startup B6 "start to the first drawn frame" "$work/first.txt" "ratio<=4" \
  -- env BW_FRAME_TIMES="$work/first.txt" ./brambleway2 \
  -- "$bin/minimal_window" 1440 810 0 "$work/first.txt" >>"$rows"
fi

if [ "$only" != headless ] && [ "$only" != pause ]; then

log "B8 frame times in every zone of the level selection, scripted play"
# One run of the game a zone, entered as a player does: the level selection, the arrow key to its
# thumbnail and Enter. The zones and their order come from the game's own list, each with how far
# its first room's nearest unlocked door lies from where she lands (read from the zone's map).
mapfile -t zoneLines < <("$bin/zone_list")
zones=()
doors=()
for line in "${zoneLines[@]}"; do
  zones+=("${line%%$'\t'*}")
  doors+=("$(printf '%s' "$line" | cut -sf2)")
done
frames="$work/game.txt"
# Each zone's p99, for its ratio to the forest's in the same run (an absolute time holds only for
# the machine it was measured on; the ratio holds on any).
declare -A zoneP99=()
for index in "${!zones[@]}"; do
  zone="${zones[$index]}"
  [ -n "${BENCH_ZONE:-}" ] && [ "$zone" != "$BENCH_ZONE" ] && continue
  log "B8 $zone"
  start_game "$frames"
  if [ -z "$wid" ]; then
    printf 'ROW\tB8\tframe time p99, %s (no game window)\t0\t-\tms\tmax<=16.7\n' "$zone" >>"$rows"
    continue
  fi
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  # The cursor starts on the first thumbnail; Enter starts the zone. Then the zone loads and the
  # heroine drops in before control comes back.
  for _ in $(seq "$index"); do xdotool key Right; sleep 0.05; done
  xdotool key Return
  sleep 9
  mark=$(frame_count "$frames")
  # A door: walk to the nearest one at her walking pace (1.4 design pixels a frame), hold Up at it and
  # let the next room come in. Where the way there is blocked, she stays in the first room.
  door="${doors[$index]:-0}"
  if [ -n "$door" ] && [ "$door" != 0 ]; then
    if [ "${door#-}" != "$door" ]; then way=Left; else way=Right; fi
    xdotool keydown "$way"; sleep "$(python3 -c "print(abs($door) / (1.4 * 60))")"; xdotool keyup "$way"
    sleep 0.2; xdotool keydown Up; sleep 0.6; xdotool keyup Up
    sleep 4
  fi
  # Walk both ways, jump, strike, open the pause menu and close it again.
  for _ in 1 2; do
    xdotool keydown Right; sleep 1.2; tap l; sleep 0.7; xdotool keyup Right
    tap p; sleep 0.2
    xdotool keydown Left; sleep 1.2; tap l; sleep 0.7; xdotool keyup Left
    tap p; sleep 0.2
  done
  tap Escape; sleep 0.9; tap Escape; sleep 0.4
  for _ in 1 2; do
    xdotool keydown Right; sleep 1.2; tap l; sleep 0.7; xdotool keyup Right
    tap p; sleep 0.2
    xdotool keydown Left; sleep 1.2; tap l; sleep 0.7; xdotool keyup Left
    tap p; sleep 0.2
  done
  read -r p50 p99 count < <(python3 "$measure" frames "$frames" "$mark")
  read -r filled blended < <(python3 "$measure" pixels "$frames" "$mark")
  stop_game

  # The reference right after, under the same load: an empty window of the same size.
  "$bin/minimal_window" "${WIDTH:-1440}" "${HEIGHT:-810}" 360 "$work/empty.txt" >/dev/null 2>&1 || true
  read -r e50 e99 _ < <(python3 "$measure" frames "$work/empty.txt" 60)
  printf 'ROW\tB8\tframe time p50, %s, %s frames\t%s\t%s\tms\tnone\n' "$zone" "$count" "$p50" "$e50" >>"$rows"
  printf 'ROW\tB8\tframe time p99, %s, %s frames\t%s\t%s\tms\tmax<=16.7\n' "$zone" "$count" "$p99" "$e99" >>"$rows"
  printf 'ROW\tB8\tpixels filled a frame, %s (of them blended: %s)\t%s\t-\tMpx\tnone\n' "$zone" "$blended" "$filled" >>"$rows"
  zoneP99[$zone]=$p99
done
# Each zone's p99 over the forest's, when the forest ran too: the ratio column reads it off.
if [ -n "${zoneP99[forest]:-}" ] && [ "${zoneP99[forest]}" != 0 ] && [ "${zoneP99[forest]}" != 0.00 ]; then
  for zone in "${zones[@]}"; do
    if [ -z "${zoneP99[$zone]:-}" ] || [ "$zone" = forest ]; then continue; fi
    printf 'ROW\tB8f\tframe time p99, %s, over the forest'"'"'s\t%s\t%s\tms\tratio<=1.2\n' "$zone" "${zoneP99[$zone]}" "${zoneP99[forest]}" >>"$rows"
  done
fi
# Rooms no zone row walks into: the cave's gallery, its dusk light and the wizards' souls.
if [ -z "${BENCH_ZONE:-}" ]; then
  log "B8r the cave's gallery"
  "$bin/room_frames_bench" 2>/dev/null | grep '^ROW' >>"$rows" || true
fi
fi

if [ -z "$only" ] || [ "$only" = pause ]; then
# The first zone of the level selection, her standing still; Escape opens the menu and, 1.5 s
# later, closes it, six times. Each opening's figure is the longest of the ten frames after the key:
# the key is read at the next frame, and the menu's still of the game, its board and its first
# drawing fall in that frame (a longer window would also catch the machine's own hiccups). A first
# opening happens once a game, and one frame of it is at the mercy of the machine's hiccups: it is
# measured in three games, started afresh, and the median taken.
#   pause_rows ROWNAME WHEN [VAR=value ...]: the game runs with the variables given.
pause="$work/pause.txt"
# Starts the game, enters the first zone and lets her stand: the frames' mark is in `still`.
pause_game() {
  start_game "$pause" "$@"
  [ -z "$wid" ] && return
  tap Return
  sleep 9
  still=$(frame_count "$pause")
  sleep 2
}
# Opens the menu, closes it again; prints the opening's frame.
pause_once() {
  local mark
  mark=$(frame_count "$pause")
  tap Escape; sleep 1.5
  python3 "$measure" peak "$pause" "$mark" "$((mark + 10))"
  tap Escape; sleep 1.5
}
pause_rows() {
  local row=$1 when=$2
  shift 2
  local firsts=() opens=()
  pause_game "$@"
  if [ -z "$wid" ]; then
    printf 'ROW\t%s\tpause menu, opening frame (no game window)\t0\t-\tms\tmax<=16.7\n' "$row" >>"$rows"
    return
  fi
  read -r p50 _ _ < <(python3 "$measure" frames "$pause" "$still")
  firsts+=("$(pause_once)")
  for _ in 1 2 3 4 5; do opens+=("$(pause_once)"); done
  stop_game
  for _ in 2 3; do
    pause_game "$@"
    [ -n "$wid" ] && firsts+=("$(pause_once)")
    stop_game
  done
  first=$(printf '%s\n' "${firsts[@]}" | sort -n | sed -n "$(( (${#firsts[@]} + 1) / 2 ))p")
  later=$(printf '%s\n' "${opens[@]}" | sort -n | sed -n 3p)
  printf 'ROW\t%s\tpause menu, the frame that opens it, first time (median of %s games)%s\t%s\t%s\tms\tmax<=16.7\n' "$row" "${#firsts[@]}" "$when" "$first" "$p50" >>"$rows"
  printf 'ROW\t%s\tpause menu, the frame that opens it, later (median of 5)%s\t%s\t%s\tms\tmax<=16.7\n' "$row" "$when" "$later" "$p50" >>"$rows"
  # The first opening over the later ones: the ratio column reads it off.
  printf 'ROW\t%sf\tpause menu, the first opening over the later ones%s\t%s\t%s\tms\tratio<=1.2\n' "$row" "$when" "$first" "$later" >>"$rows"
}
log "B13 the frame that opens the pause menu, the first time and later"
pause_rows B13 ""
# As on a machine that has never run the game: the software rasterizer keeps the drawing code it
# builds on disk between runs, and here it builds every piece afresh.
log "B13n the same, with the rasterizer's code built afresh"
pause_rows B13n ", no code kept on disk" MESA_SHADER_CACHE_DISABLE=true
fi

echo
python3 "$measure" table <"$rows"
echo
echo "load before: $load_before"
echo "load after:  $(uptime)"

#!/usr/bin/env bash
# Builds the fuzz targets with clang (ASan + UBSan) in build-fuzz and runs each for the given
# number of seconds. Exits non-zero when a target crashes or a sanitizer reports.
#   scripts/fuzz.sh [seconds [target...]]     default 60 seconds, every target
set -euo pipefail
BW_ROOT=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
[ $# -gt 0 ] && shift
build="$BW_ROOT/build-fuzz"

if ! command -v clang++ >/dev/null; then
  echo "fuzz.sh needs clang and libFuzzer: apt-get install clang libclang-rt-dev" >&2
  exit 1
fi

cmake -S "$BW_ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DBW_FUZZ=ON -DBW_TESTS=OFF >/dev/null
targets=(fuzz_property_list fuzz_zip_entry fuzz_png fuzz_map fuzz_save_slot fuzz_settings fuzz_frame_list
  fuzz_language_text fuzz_font_label)
[ $# -gt 0 ] && targets=("$@")
# The resource tree too: the game-level targets read the demo sheets and archives, as the game does.
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}" bw_resources
# The targets reading property lists share the property-list dictionary.
dict_of() {
  case "$1" in
    fuzz_map | fuzz_settings | fuzz_frame_list | fuzz_language_text) echo "$BW_ROOT/fuzz/property_list.dict" ;;
    *) echo "$BW_ROOT/fuzz/${1#fuzz_}.dict" ;;
  esac
}

status=0
for target in "${targets[@]}"; do
  seeds="$BW_ROOT/fuzz/corpus/${target#fuzz_}"
  corpus="$build/fuzz-corpus/$target"
  artifacts="$build/fuzz-artifacts/$target/"
  mkdir -p "$corpus" "$artifacts"
  # The font target starts from the TrueType font the game ships (a Debian package's).
  if [ "$target" = fuzz_font_label ] && [ -z "$(ls -A "$corpus")" ]; then
    cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "$corpus/" 2>/dev/null || true
  fi
  [ -d "$seeds" ] || seeds="$corpus"
  extra=()
  dict=$(dict_of "$target")
  [ -f "$dict" ] && extra+=("-dict=$dict")
  echo "== $target for ${seconds}s"
  # -close_fd_mask=2 silences the engine's log lines; sanitizer reports still get through.
  if ! (cd "$build/run" && SDL_AUDIODRIVER=dummy "$build/fuzz/$target" "$corpus" "$seeds" "${extra[@]}" -max_total_time="$seconds" \
      -timeout=10 -rss_limit_mb=2048 -close_fd_mask=2 -print_final_stats=1 \
      -artifact_prefix="$artifacts" >"$build/$target.log" 2>&1); then
    echo "!! $target failed; see $build/$target.log and $artifacts" >&2
    tail -n 40 "$build/$target.log" >&2
    status=1
  else
    grep -E "stat::number_of_executed_units|cov:" "$build/$target.log" | tail -n 2
  fi
done
exit $status

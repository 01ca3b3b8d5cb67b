#!/usr/bin/env bash
# Install what is missing, build, and run every test through ctest. Exits non-zero on any failure.
#   ./test.sh            the normal run
#   ./test.sh --sanitize the same in a separate build with AddressSanitizer and UBSan (CI=true: both)
#   ./test.sh --fuzz     also a short run of each fuzz target (needs clang)
set -euo pipefail
BW_ROOT=$(cd "$(dirname "$0")" && pwd)
source "$BW_ROOT/scripts/setup.sh"
build_dir="$BW_ROOT/build"
cmake_args=(-DBW_TESTS=ON)
fuzz=0
for arg in "$@"; do
  case "$arg" in
    --sanitize) build_dir="$BW_ROOT/build-asan"; cmake_args+=(-DBW_SANITIZE=ON) ;;
    --fuzz) fuzz=1 ;;
    *) echo "unknown option: $arg" >&2; exit 2 ;;
  esac
done

# Each stage says when it starts, so a slow run shows where its time went.
stage() { echo "== $1 started $(date '+%F %T')"; }

stage set-up
# The test build puts every game source through clang too (syntax only), so clang is part of it.
if [ "$fuzz" -eq 1 ]; then bw_install_missing "${BW_FUZZ_PACKAGES[@]}"; else bw_install_missing clang; fi
# Folders of src/ include only their own and lower layers (README, layout).
"$BW_ROOT/scripts/check-layers.sh"
# No two sources that may share a unit bring the same name into it (README, build), checked on the
# sources the configured build lists, before anything is compiled.
bw_configure "$build_dir" "${cmake_args[@]}" >/dev/null
"$BW_ROOT/scripts/check-units.sh" "$build_dir"
stage build
bw_build "$build_dir" "${cmake_args[@]}"
export SDL_AUDIODRIVER=dummy
stage tests
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)"

# CI runs the suite a second time under AddressSanitizer, UBSan and the leak check; it fits the
# CI's time on two cores. That build puts three sources to a unit where the first puts thirteen, so
# every run compiles each source among other neighbours twice (about a minute more than thirteen).
if [ "${CI:-}" = "true" ] && [ "$build_dir" = "$BW_ROOT/build" ]; then
  stage "sanitizer build"
  bw_build "$BW_ROOT/build-asan" -DBW_TESTS=ON -DBW_SANITIZE=ON -DBW_UNIT_SIZE=3
  stage "sanitizer tests"
  ctest --test-dir "$BW_ROOT/build-asan" --output-on-failure -j "$(nproc)"
fi

if [ "$fuzz" -eq 1 ] && [ -x "$BW_ROOT/scripts/fuzz.sh" ]; then
  stage fuzz
  "$BW_ROOT/scripts/fuzz.sh" 30
fi
echo "== finished $(date '+%F %T')"

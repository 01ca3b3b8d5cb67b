#!/usr/bin/env bash
# Shared set-up for play.sh and test.sh: install the Debian packages that are missing, then
# configure and build. Sourced, not run.

# The one list of Debian packages the project needs, to build, test and play.
BW_PACKAGES=(
  build-essential cmake ninja-build pkg-config lld
  libgtest-dev libgmock-dev libbenchmark-dev
  libglfw3-dev libglew-dev libgl-dev libpng-dev zlib1g-dev libminizip-dev libtinyxml2-dev libfreetype-dev
  libsdl2-dev libsdl2-mixer-dev libsfml-dev libvorbis-dev libogg-dev
  fonts-dejavu-core xvfb xauth libx11-dev
  python3
)
# Only for `./test.sh --fuzz`: libFuzzer comes with clang.
BW_FUZZ_PACKAGES=(clang libclang-rt-dev)

# bw_install_missing [extra packages...]
bw_install_missing() {
  local missing=()
  local p
  for p in "${BW_PACKAGES[@]}" "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then
    echo "Run this script as root (apt-get needs it) or install: ${missing[*]}" >&2
    return 1
  fi
  DEBIAN_FRONTEND=noninteractive apt-get update -qq &&
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# bw_configure <build-dir> [extra cmake args...]
bw_configure() {
  local dir=$1
  shift
  cmake -S "$BW_ROOT" -B "$dir" -G Ninja "$@"
}

# bw_build <build-dir> [extra cmake args...]
bw_build() {
  bw_configure "$@" || return 1
  cmake --build "$1" -j "$(nproc)"
}

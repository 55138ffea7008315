#!/usr/bin/env bash
# ./sento.sh [game options]   build (Release) and start the game
# ./sento.sh test             build (Debug, ASan + UBSan) and run every test, then build the
#                             default configuration (Release, tests and benchmarks) and run
#                             its tests too
# SENTO_JOBS=N                parallel build and test jobs (default: every core)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
caller="$PWD"
cd "$here"

packages=(
  g++ cmake ninja-build pkg-config
  libsdl2-dev libgl-dev libglu1-mesa-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  xvfb xauth xdotool xdg-utils imagemagick libx11-dev
  fonts-ipafont-gothic libfreetype-dev libfontconfig-dev libpng-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsecret-1-dev
  clang libclang-rt-14-dev
)

install_missing() {
  local missing=() p
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "sento.sh: installing ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

jobs="${SENTO_JOBS:-$(nproc)}"

build() { # dir type extra-cmake-args...
  local dir="$1" type="$2"
  shift 2
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null &&
    cmake --build "$dir" -j "$jobs"
}

install_missing

if [ "${1:-}" = "test" ]; then
  shift
  build build/debug Debug -DSENTO_SANITIZE=ON -DSENTO_BENCH=OFF
  # The parsers of outside input also get a short fuzzing run (libFuzzer needs clang).
  cmake -S tests/fuzz -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
  cmake --build build/fuzz -j "$jobs"
  status=0
  # Every test runs in a temporary folder: a saved-game file that a run writes into the source
  # or build tree means one did not.
  stamp="$(mktemp)"
  (cd build/debug && ctest --output-on-failure -j"$jobs" "$@") || status=1
  (cd build/fuzz && ctest --output-on-failure -j"$jobs") || status=1
  # The optimiser warns where Debug does not (GCC's -Wrestrict among others): the default
  # configuration, the one packagers build, must build as well. Its tests take seconds.
  if build build/default Release -DSENTO_TESTS=ON -DSENTO_BENCH=ON; then
    (cd build/default && ctest --output-on-failure -j"$jobs" "$@") || status=1
  else
    status=1
  fi
  stray="$(find "$here" -path "$here/.git" -prune -o -name 'savedata_*' -newer "$stamp" -print)"
  rm -f "$stamp"
  if [ -n "$stray" ]; then
    echo "sento.sh: the tests left saved-game files in the tree:" >&2
    echo "$stray" >&2
    status=1
  fi
  exit $status
fi

build build/release Release -DSENTO_TESTS=OFF -DSENTO_BENCH=OFF
game="$here/build/release/app/sento"
headless=0
for a in "$@"; do [ "$a" = "--headless" ] && headless=1; done
if [ $headless -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "sento.sh: no display found (DISPLAY is not set); run headless with: ./sento.sh --headless --frames 60 --screenshot shot.png, or under xvfb-run -a ./sento.sh" >&2
  exit 1
fi
data="${XDG_DATA_HOME:-$HOME/.local/share}/sento"
mkdir -p "$data"
cd "$data"
SENTO_CALLER_DIR="$caller" exec "$game" "$@"

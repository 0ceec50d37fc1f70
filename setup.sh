#!/usr/bin/env bash
# Sets up a fresh Debian machine for Brimvale Backup and builds it.
#   ./setup.sh test   install, build the program as "run" does and the product with GCC, then build
#                     with AddressSanitizer and UndefinedBehaviorSanitizer (with the fuzz targets)
#                     and run the whole test suite
#   ./setup.sh run    install, build and start the program (the arguments after "run" are the
#                     program's: ./setup.sh run /Docs runs the task "Docs")
#   ./setup.sh build  install and build only
#   ./setup.sh bench  install, build the benchmarks (optimised, no sanitizers) and run each one
set -euo pipefail
cd "$(dirname "$0")"
mode=${1:-build}

packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  libgtest-dev googletest libbenchmark-dev
  zlib1g-dev libminizip-dev libpugixml-dev
  libfreetype-dev libfontconfig-dev fonts-dejavu-core fonts-liberation2 libpng-dev libx11-dev
  python3-pyftpdlib python3-aiosmtpd python3-vobject
  xvfb x11-apps unzip zip p7zip-full libarchive-tools liblnk-utils rsync curl cron
  libsystemd-dev alsa-utils xdg-utils python3-dbus python3-gi dbus-daemon
  xdotool trayer
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

jobs=$(nproc)
# The compiler of every build here, so the program a user runs is built by the one the tests use.
# GCC builds the same tree by hand: CXX=g++ CC=gcc cmake -S . -B build-gcc -G Ninja && cmake --build build-gcc
compiler=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)

# The program as the run mode builds and starts it.
build_program() {
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${compiler[@]}" -DBRIMVALE_TESTS=OFF
  cmake --build build -j "$jobs"
}

case "$mode" in
  test)
    # The run mode's build, then the product with GCC (the tree compiles with both of Debian's
    # compilers), then the tests: a failure of either build fails the run before any test.
    build_program
    # Unoptimised: this build only has to compile, and the tests' build waits for it.
    CC=gcc CXX=g++ cmake -S . -B build-gcc -G Ninja -DCMAKE_BUILD_TYPE=None -DBRIMVALE_TESTS=OFF
    cmake --build build-gcc -j "$jobs"
    cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${compiler[@]}" \
      -DBRIMVALE_SANITIZE=ON -DBRIMVALE_FUZZ=ON
    cmake --build build-test -j "$jobs"
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    ctest --test-dir build-test -j "$jobs" --output-on-failure --timeout 600
    ;;
  run)
    build_program
    exec build/bin/brimvale-backup "${@:2}"
    ;;
  bench)
    cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release "${compiler[@]}" -DBRIMVALE_TESTS=OFF -DBRIMVALE_BENCH=ON
    cmake --build build-bench -j "$jobs"
    # Each benchmark generates its data under $TMPDIR (or /tmp) and removes it at the end; each
    # also takes an existing tree as its argument when run by hand.
    for b in build-bench/bench/bench_* build-bench/bench/gdi_bench; do
      echo "== $(basename "$b")"
      "$b"
    done
    ;;
  build)
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${compiler[@]}"
    cmake --build build -j "$jobs"
    ;;
  *) echo "usage: $0 test|run|build|bench" >&2; exit 2 ;;
esac

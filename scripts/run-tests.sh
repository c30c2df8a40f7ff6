#!/usr/bin/env bash
# Builds the library and its tests, and runs them. ZYLR3D_SANITIZE=1 builds with ASan+UBSan (without
# the benchmarks, which the Release build compiles).
# ZYLR3D_CXX chooses the compiler: g++ (default) or clang++ (Clang builds go to build-clang*).
# BUILD_DIR chooses the build folder (default build, build-sanitize, build-clang, build-clang-sanitize).
set -euo pipefail
cd "$(dirname "$0")/.."
cxx="${ZYLR3D_CXX:-g++}"
case "$cxx" in
  *clang*)
    bash scripts/install-deps.sh clang
    flavour="-clang"
    ;;
  *)
    bash scripts/install-deps.sh
    flavour=""
    ;;
esac
sanitize="${ZYLR3D_SANITIZE:-0}"
if [ "$sanitize" = "1" ]; then
  dir="${BUILD_DIR:-build${flavour}-sanitize}"
  cmake -S . -B "$dir" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZYLR3D_SANITIZE=ON \
    -DZYLR3D_BUILD_BENCH=OFF >/dev/null
else
  dir="${BUILD_DIR:-build${flavour}}"
  cmake -S . -B "$dir" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$dir" -j "$(nproc)"
# Randomised tests print their seed; a fixed default keeps this command repeatable (override to explore).
export ZYLR3D_TEST_SEED="${ZYLR3D_TEST_SEED:-20261222}"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"

#!/usr/bin/env bash
# Cross-builds the library and its tests for aarch64 (Debian's g++-aarch64-linux-gnu, the arm64
# libraries through multiarch) and runs the whole test suite under qemu-user. The benchmarks are not
# built. BUILD_DIR chooses the build folder (default build-aarch64).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-cross-deps.sh
dir="${BUILD_DIR:-build-aarch64}"
cmake -S . -B "$dir" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/aarch64-linux-gnu.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DZYLR3D_BUILD_BENCH=OFF >/dev/null
cmake --build "$dir" -j "$(nproc)"
export ZYLR3D_TEST_SEED="${ZYLR3D_TEST_SEED:-20261222}"
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"

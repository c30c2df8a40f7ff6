#!/usr/bin/env bash
# The tests that run threads (the library's and the mesh tool's), built with ThreadSanitizer (in
# build-tsan), with the control that the sanitizer must report (one filter used by two threads); then the
# eight-thread test under valgrind's helgrind on the Release build (build), since GMP's own code is not
# instrumented for ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh threads
export ZYLR3D_TEST_SEED="${ZYLR3D_TEST_SEED:-20261222}"
tsan="${TSAN_BUILD_DIR:-build-tsan}"
cmake -S . -B "$tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZYLR3D_TSAN=ON -DZYLR3D_BUILD_BENCH=OFF \
  -DZYLR3D_BUILD_EXAMPLES=OFF >/dev/null
cmake --build "$tsan" -j "$(nproc)" --target test_threads test_platform_fp_env test_platform_output \
  tsan_shared_filter_race intersect_test_threads
TSAN_OPTIONS="halt_on_error=1:${TSAN_OPTIONS:-}" ctest --test-dir "$tsan" --output-on-failure -j "$(nproc)" \
  -R '^Threads\.|TwoThreads|^IntersectThreads\.'
plain="${BUILD_DIR:-build}"
cmake -S . -B "$plain" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$plain" -j "$(nproc)" --target test_threads
valgrind --tool=helgrind --error-exitcode=1 -q "$plain/tests/test_threads"

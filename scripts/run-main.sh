#!/usr/bin/env bash
# Builds the library and runs the main job: the mesh-intersection tool on its built-in pair (the Stanford
# bunny against a rotated and shifted copy of itself), which prints its report and writes the curves to
# build/curves.obj; then the quickstart example and the orientation benchmark on a short workload (ns per
# call and ratios to naive doubles and CGAL). BENCH_MIN_TIME sets the time per benchmark in seconds
# (default 0.05); BENCH_ARGS passes further options to Google Benchmark.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc)"
./build/tools/intersect/zylr3d-intersect -o build/curves.obj
echo
./build/examples/quickstart
echo
# shellcheck disable=SC2086
./build/bench/zylr3d_bench --benchmark_filter='^Op(25|30)' --benchmark_min_time="${BENCH_MIN_TIME:-0.05}" ${BENCH_ARGS:-}

#!/usr/bin/env bash
# Builds the library and runs the intersection benchmark against CGAL's surface_intersection in one run:
# the bunny against a rotated copy, a copy shifted by 1e-9 of its diagonal, a sphere, itself, and the
# large pair (the bunny Loop-subdivided 4 times, about 940,000 triangles, against a rotated copy), the
# tool at 1, 2, 4 and 8 threads. The run is pinned to CPUS (default 0-7); the machine's load is printed
# before and after, since other work on it changes the times (read the ratios, which come from one run).
# PAIRS, THREADS, REPEAT and LARGE_LEVELS override the defaults.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc)" --target zylr3d_intersect_bench
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
taskset -c "${CPUS:-0-7}" ./build/bench/intersect/zylr3d_intersect_bench \
  --pairs "${PAIRS:-rotated,shifted,sphere,coincident,large}" --threads "${THREADS:-1,2,4,8}" \
  --repeat "${REPEAT:-3}" --large-levels "${LARGE_LEVELS:-4}"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"

#!/usr/bin/env bash
# Builds the libFuzzer harnesses (clang++, ASan + UBSan + LeakSanitizer) and runs each for a bounded time
# on a fresh copy of its committed corpus (seeds and past findings). Fails on any crash, sanitizer
# report, leak or disagreement; prints each harness's executions and coverage (libFuzzer's cov/ft).
#   FUZZ_SECONDS  seconds per harness (default 75)
#   FUZZ_JOBS     parallel fuzzing processes per harness (default 1)
#   FUZZ_TARGETS  harnesses to run (default "raw lv")
#   BUILD_DIR     build folder (default build-fuzz); FUZZ_CXX_FLAGS extra compiler flags
# A failing input is kept in $BUILD_DIR/fuzz-artifacts/<harness>/; replay it with
#   $BUILD_DIR/tests/fuzz/zylr3d_fuzz_<harness> <file>
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh clang
seconds="${FUZZ_SECONDS:-75}"
jobs="${FUZZ_JOBS:-1}"
targets="${FUZZ_TARGETS:-raw lv}"
dir="${BUILD_DIR:-build-fuzz}"
cmake -S . -B "$dir" -DCMAKE_CXX_COMPILER=clang++ -DZYLR3D_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZYLR3D_BUILD_BENCH=OFF -DZYLR3D_BUILD_EXAMPLES=OFF -DZYLR3D_BUILD_TOOLS=OFF -DCMAKE_CXX_FLAGS="${FUZZ_CXX_FLAGS:-}" >/dev/null
build_targets=()
for t in $targets; do build_targets+=("zylr3d_fuzz_$t"); done
cmake --build "$dir" -j "$(nproc)" --target "${build_targets[@]}"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:quarantine_size_mb=64:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
status=0
summary=()
for t in $targets; do
  work="$(mktemp -d)"
  artifacts="$dir/fuzz-artifacts/$t"
  mkdir -p "$artifacts"
  cp tests/fuzz/corpus/"$t"/* "$work"/
  if [ -d tests/fuzz/corpus/regressions/"$t" ]; then cp tests/fuzz/corpus/regressions/"$t"/* "$work"/; fi
  log="$dir/fuzz-$t.log"
  echo "== fuzzing $t for ${seconds}s ($jobs process(es)); log $log"
  args=(-max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$artifacts/" -rss_limit_mb=2048)
  if [ "$jobs" -gt 1 ]; then args+=(-fork="$jobs"); fi
  set +e
  "$dir/tests/fuzz/zylr3d_fuzz_$t" "${args[@]}" "$work" >"$log" 2>&1
  rc=$?
  set -e
  runs="$(grep -Eo 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -Eo '[0-9]+$' | tail -1 || true)"
  final="$(grep -E '#[0-9]+.*(DONE|cov:)' "$log" | tail -1 | grep -Eo 'cov: [0-9]+ ft: [0-9]+' || true)"
  summary+=("$t: rc $rc, ${runs:-?} executions, ${final:-no coverage line}")
  if [ $rc -ne 0 ]; then
    status=1
    echo "!! $t failed (rc $rc); input kept in $artifacts"
    grep -E -A20 '^FAULT|ERROR: (libFuzzer|AddressSanitizer|LeakSanitizer)|runtime error' "$log" | head -60 || true
  fi
  rm -rf "$work"
done
echo "== fuzzing summary"
printf '%s\n' "${summary[@]}"
exit $status

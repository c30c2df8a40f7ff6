#!/usr/bin/env bash
# Builds the reference manual (Doxygen, every warning an error) and runs the documentation tests: the
# guide's example programs, the check that the guide's code blocks are those programs, the enumerators.
# Fails when Doxygen is missing. BUILD_DIR chooses the build folder (default build).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
dir="${BUILD_DIR:-build}"
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release >/dev/null
if ! grep -q '^DOXYGEN_EXECUTABLE:FILEPATH=/' "$dir/CMakeCache.txt"; then
  echo "doxygen not found: the reference manual cannot be built" >&2
  exit 1
fi
cmake --build "$dir" --target docs
cmake --build "$dir" -j "$(nproc)" --target docs-tests
ctest --test-dir "$dir" -R '^Docs\.' --output-on-failure
echo "reference manual: $dir/docs/reference/html/index.html"

#!/usr/bin/env bash
# Checks that every C++ source and header of the tree follows .clang-format (clang-format 14, Debian's
# clang-format package); aligned tables stand between "// clang-format off" and "// clang-format on".
# With --fix, formats the files in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh format
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  clang-format-14 -i "${files[@]}"
  exit 0
fi
clang-format-14 --dry-run --Werror "${files[@]}"
echo "format: ${#files[@]} files follow .clang-format"

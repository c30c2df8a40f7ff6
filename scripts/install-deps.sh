#!/usr/bin/env bash
# Installs the Debian packages the build, tests, benchmarks and reference manual need, when some are
# missing. Optional groups as arguments: clang (Clang and its sanitizer runtimes), threads (valgrind,
# for the thread test's second race detector), format (clang-format, for the formatting check). The
# aarch64 cross tools: scripts/install-cross-deps.sh.
set -euo pipefail
packages=(cmake g++ make pkg-config libgmp-dev libgtest-dev libgmock-dev libbenchmark-dev libcgal-dev binutils
  libassimp-dev assimp-testmodels doxygen)
for group in "$@"; do
  case "$group" in
    clang) packages+=(clang libclang-rt-14-dev) ;;
    threads) packages+=(valgrind) ;;
    format) packages+=(clang-format-14) ;;
    *)
      echo "install-deps.sh: unknown group $group" >&2
      exit 2
      ;;
  esac
done
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}"
fi

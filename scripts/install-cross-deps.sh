#!/usr/bin/env bash
# Installs what the aarch64 cross build and its test run need on a Debian x86-64 machine, when some of it
# is missing: the cross compiler, qemu-user, and the arm64 libraries (GMP, GoogleTest, assimp for the mesh
# tool, with the zlib development files its CMake package names) through multiarch.
# The benchmarks are not built there, so Google Benchmark and CGAL are not needed for arm64.
set -euo pipefail
sudo_cmd=""
[ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
host_packages=(cmake make pkg-config g++-aarch64-linux-gnu binutils-aarch64-linux-gnu qemu-user)
arm_packages=(libgmp-dev:arm64 libgtest-dev:arm64 libgmock-dev:arm64 libassimp-dev:arm64 zlib1g-dev:arm64)
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
need_update=0
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
  echo "adding the arm64 architecture"
  $sudo_cmd dpkg --add-architecture arm64
  need_update=1
fi
missing=()
for p in "${host_packages[@]}" "${arm_packages[@]}"; do
  installed "$p" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  need_update=1
fi
if [ "$need_update" = 1 ]; then
  $sudo_cmd apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}"
fi

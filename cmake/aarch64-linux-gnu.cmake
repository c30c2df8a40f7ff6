# Cross build for aarch64 Linux on a Debian x86-64 machine: Debian's cross compiler, the arm64 libraries
# installed through multiarch (/usr/lib/aarch64-linux-gnu, /usr/include/aarch64-linux-gnu), and the
# programs run under qemu-user with the cross C library as the loader's root (scripts/install-cross-deps.sh).
#   cmake -S . -B build-aarch64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake -DZYLR3D_BUILD_BENCH=OFF
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# Multiarch keeps arm64 headers and libraries in architecture folders of the host's /usr, which the
# compiler and CMake search through CMAKE_LIBRARY_ARCHITECTURE; no separate root is needed.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
# The loader comes from /usr/aarch64-linux-gnu; the C and C++ libraries must come from there too, not from
# the multiarch copies in /lib/aarch64-linux-gnu that the arm64 packages bring (a loader and a C library
# of different builds hang in the first thread start).
find_program(ZYLR3D_QEMU_AARCH64 qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${ZYLR3D_QEMU_AARCH64} -L /usr/aarch64-linux-gnu
  -E LD_LIBRARY_PATH=/usr/aarch64-linux-gnu/lib)

#!/usr/bin/env bash
# The whole test run on a fresh machine: installs what is missing, builds every preset, runs the
# native tests (plain, AddressSanitizer+UBSan, ThreadSanitizer on the threaded subsystems), then
# the Windows build's tests under Wine on a private Xvfb display, and builds the 32-bit release.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/env.sh
scripts/setup.sh

step() { printf '\n== %s\n' "$*"; }
jobs=$(nproc)

step "native"
cmake --preset native >/dev/null
cmake --build --preset native -j "$jobs"
ctest --preset native -j "$jobs"

step "native, AddressSanitizer + UBSan"
cmake --preset native-asan >/dev/null
cmake --build --preset native-asan -j "$jobs"
ctest --preset native-asan -j "$jobs"

step "native, ThreadSanitizer (threaded subsystems)"
cmake --preset native-tsan >/dev/null
cmake --build --preset native-tsan -j "$jobs"
ctest --preset native-tsan -j "$jobs" -L 'engine|threads'

step "win-x86 release build"
cmake --preset win-x86 >/dev/null
cmake --build --preset win-x86 -j "$jobs"

step "win-x64 under Wine"
cmake --preset win-x64 >/dev/null
cmake --build --preset win-x64 -j "$jobs"
scripts/wine-ctest.sh --preset win-x64

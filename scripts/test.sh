#!/usr/bin/env bash
# The whole test run on a fresh machine: installs what is missing, checks the formatting and the
# layers first (seconds), builds every preset, runs the native tests (plain, AddressSanitizer +
# UBSan, and ThreadSanitizer on the tests labelled for it), then the Windows build's tests under
# Wine on a private Xvfb display (the end-to-end tests among them), builds the 32-bit release and
# packs and checks both release zips. It stops at the first failure.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/env.sh
scripts/setup.sh

# Each stage's heading says how long the run has taken so far and how long the stage before took.
last=0
step() {
  printf '\n== %s (at %d min %02d s; the stage before took %d min %02d s)\n' "$*" \
    $((SECONDS / 60)) $((SECONDS % 60)) $(((SECONDS - last) / 60)) $(((SECONDS - last) % 60))
  last=$SECONDS
}
jobs=$(nproc)
# The labels whose tests run under ThreadSanitizer: the engine's worker and every other test
# that starts threads (label "threads"). Only their programs are built for it.
tsan_labels=(engine threads)

step "format and layers"
scripts/check-layers.sh
find src sim lib gen tools harness tests bench \( -name '*.h' -o -name '*.cpp' \) -print0 |
  xargs -0 clang-format --dry-run -Werror
echo "format: ok"

step "native"
cmake --preset native >/dev/null
cmake --build --preset native -j "$jobs"
ctest --preset native -j "$jobs"

# The sanitizer stages build only the programs they run: the tools and benchmarks are built (and
# their tests run) once, in the native stage.
step "native, AddressSanitizer + UBSan"
cmake --preset native-asan >/dev/null
cmake --build --preset native-asan -j "$jobs" --target kivro_tests
ctest --preset native-asan -j "$jobs"

step "native, ThreadSanitizer (${tsan_labels[*]})"
cmake --preset native-tsan >/dev/null
tsan_targets=()
for label in "${tsan_labels[@]}"; do
  list=build/native-tsan/test-targets/$label.txt
  [ -f "$list" ] && mapfile -t -O "${#tsan_targets[@]}" tsan_targets <"$list"
done
cmake --build --preset native-tsan -j "$jobs" --target "${tsan_targets[@]}"
ctest --preset native-tsan -j "$jobs" -L "$(IFS='|'; echo "${tsan_labels[*]}")"

# The 32-bit build is the released program only: its other programs (the simulator, the demo)
# are the 64-bit build's, which the Wine stage runs; 32-bit programs cannot run here.
step "win-x86 release build"
cmake --preset win-x86 >/dev/null
cmake --build --preset win-x86 -j "$jobs" --target kivro

step "win-x64 under Wine"
cmake --preset win-x64 >/dev/null
cmake --build --preset win-x64 -j "$jobs"
scripts/wine-ctest.sh --preset win-x64

step "release: both zips packed and checked"
scripts/release.sh

step "done"

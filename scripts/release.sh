#!/usr/bin/env bash
# Builds the released program for both Windows targets and packs each into
# dist/21kivro-<version>-win32.zip and -win64.zip: kivro.exe, the calibration tools
# (kivro-calibrate.exe, a templates folder from pictures of the game; kivro-inspect.exe, what the
# reader sees in a picture), a default Marvolt.ini, the start-up sound Marvolt.wav and a
# plain-text read-me. Then checks what it packed: each zip is opened again, its kivro.exe checked
# by kivro-pecheck (machine, GUI subsystem, manifest, resources, no DLL outside the system's) and
# its tools for their DLLs; last, the kivro.exe unpacked from the 64-bit zip plays one game of
# the simulator under Wine (the file we ship, not its build-tree twin; 32-bit programs cannot
# run on these machines).
#
#   scripts/release.sh            build, pack, check
#   scripts/release.sh --check    only check the zips already in dist/
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/env.sh

check_only=0
case "${1:-}" in
  --check) check_only=1 ;;
  -h|--help) sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
  "") ;;
  *) echo "release: unknown option $1" >&2; exit 2 ;;
esac

version=$(sed -n 's/^project(kivro VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "release: no version in CMakeLists.txt" >&2; exit 1; }
jobs=$(nproc)
# The user tools shipped beside kivro.exe, and where each is built.
tools=(kivro-calibrate kivro-inspect)
declare -A tool_dirs=([kivro-calibrate]=tools/calibrate [kivro-inspect]=tools/inspect)
packed=(kivro.exe "${tools[@]/%/.exe}" Marvolt.ini Marvolt.wav README.txt)

# The native checker.
cmake --preset native >/dev/null
cmake --build --preset native -j "$jobs" --target kivro-pecheck >/dev/null

if [ "$check_only" -eq 0 ]; then
  scripts/setup.sh
  command -v zip >/dev/null || { echo "release: zip is missing (scripts/setup.sh installs it)" >&2; exit 1; }
  mkdir -p dist
  for arch in x86 x64; do
    # The presets' builds (the same ones the tests use): Release, static, the released manifest.
    preset=win-$arch; bits=64
    [ "$arch" = x86 ] && bits=32
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs" --target kivro "${tools[@]}" >/dev/null
    build=build/$preset
    stage=$(mktemp -d)
    cp "$build/src/app/win32/kivro.exe" "$stage/kivro.exe"
    for t in "${tools[@]}"; do cp "$build/${tool_dirs[$t]}/$t.exe" "$stage/$t.exe"; done
    cp src/resources/settings/Marvolt.ini "$stage/Marvolt.ini"
    cp src/resources/sound/Marvolt.wav "$stage/Marvolt.wav"
    sed "s/@VERSION@/$version/g; s/@BITS@/$bits/g" docs/release-readme.txt | sed 's/$/\r/' >"$stage/README.txt"
    zipfile="dist/21kivro-$version-win$bits.zip"
    rm -f "$zipfile"
    # Fixed times and no extra fields: the same sources give the same zip.
    touch -d '2026-01-01 00:00:00 UTC' "$stage"/*
    (cd "$stage" && zip -X -q -9 "$OLDPWD/$zipfile" "${packed[@]}")
    rm -rf "$stage"
    echo "release: $zipfile"
  done
fi

status=0
for bits in 32 64; do
  zipfile="dist/21kivro-$version-win$bits.zip"
  arch=x64; [ "$bits" = 32 ] && arch=x86
  [ -f "$zipfile" ] || { echo "release: $zipfile is missing" >&2; status=1; continue; }
  unpacked=$(mktemp -d)
  unzip -q "$zipfile" -d "$unpacked"
  for f in "${packed[@]}"; do
    [ -s "$unpacked/$f" ] || { echo "release: $zipfile lacks $f" >&2; status=1; }
  done
  build/native/tools/pecheck/kivro-pecheck "$unpacked/kivro.exe" --machine "$arch" \
    --templates src/resources/templates || status=1
  # The tools are console programs linked statically: the C runtime and the kernel only.
  for t in "${tools[@]}"; do
    dlls=$(x86_64-w64-mingw32-objdump -p "$unpacked/$t.exe" | awk '/DLL Name:/ {print $3}' | sort -u)
    for dll in $dlls; do
      case "${dll,,}" in
        kernel32.dll|msvcrt.dll) ;;
        *) echo "release: $zipfile: $t.exe needs $dll" >&2; status=1 ;;
      esac
    done
  done
  if [ "$bits" = 64 ] && [ "$status" -eq 0 ]; then
    # The shipped program plays one game of the simulator, watched by the desktop driver.
    cmake --preset win-x64 >/dev/null
    cmake --build --preset win-x64 -j "$jobs" --target turbo21-sim kivro-demo >/dev/null
    played=$(mktemp -d)
    if scripts/wine-ring.sh wine build/win-x64/harness/desktop/kivro-demo.exe \
      --kivro "$unpacked/kivro.exe" --sim "$PWD/build/win-x64/sim/win32/turbo21-sim.exe" \
      --out "$played" --games 1 --seed 3 --speed 1 >"$played/demo.txt" 2>&1; then
      echo "release: the kivro.exe of $zipfile played a game of the simulator"
    else
      cat "$played/demo.txt" >&2
      echo "release: the kivro.exe of $zipfile did not play its game" >&2
      status=1
    fi
    rm -rf "$played"
  fi
  rm -rf "$unpacked"
done
exit $status

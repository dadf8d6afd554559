#!/usr/bin/env bash
# Prints the path of a Wine prefix whose display runs at DPI dots per inch (Windows' display
# scaling: 120 is 125 %, 144 is 150 %, 192 is 200 %), preparing it first when needed: a copy of
# the test prefix (scripts/setup.sh makes that one), or of the prepared prefix FROM, with
# LogPixels set, kept for the next run (build/wine-dpi-DPI, or FROM-dpi-DPI). Every Wine program
# started in it sees that resolution, as on a Windows desktop set to that scaling. Use it as
# KIVRO_WINEPREFIX=$(scripts/dpi-prefix.sh 144) scripts/wine-ring.sh ...
#   dpi-prefix.sh DPI [FROM]     (DPI 96 .. 480)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/env.sh

dpi=${1:-}
from=${2:-}
if ! [[ "$dpi" =~ ^[0-9]+$ ]] || ((dpi < 96 || dpi > 480)); then
  echo "usage: dpi-prefix.sh DPI [FROM] (DPI 96 .. 480)" >&2
  exit 2
fi
if [ -n "$from" ]; then
  [ -d "$from" ] || { echo "dpi-prefix: no Wine prefix at $from" >&2; exit 2; }
  prefix=$from-dpi-$dpi
else
  from=$WINEPREFIX
  prefix=$PWD/build/wine-dpi-$dpi
fi
if [ ! -f "$prefix/.kivro-dpi" ]; then
  [ "$from" != "$WINEPREFIX" ] || [ -f "$WINEPREFIX/.kivro-ready" ] || scripts/setup.sh >&2
  rm -rf "$prefix"
  mkdir -p "$(dirname "$prefix")"
  # (A running wineserver of the prefix copied writes its registry files whole, by renaming.)
  cp -a "$from" "$prefix"
  rm -f "$prefix/wineserver" "$prefix/.kivro-ready"
  # Windows keeps the display's resolution in the user's desktop settings; a Wine program reads
  # it from there when it starts. Its own wineserver, stopped again before the prefix is used.
  (
    export WINEPREFIX=$prefix DISPLAY=
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
    wineserver -w
  ) || { echo "dpi-prefix: could not set LogPixels in $prefix" >&2; exit 1; }
  grep -qi "\"LogPixels\"=dword:$(printf '%08x' "$dpi")" "$prefix/user.reg" ||
    { echo "dpi-prefix: LogPixels did not reach $prefix/user.reg" >&2; exit 1; }
  touch "$prefix/.kivro-ready" "$prefix/.kivro-dpi"
fi
echo "$prefix"

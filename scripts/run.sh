#!/usr/bin/env bash
# The main job: 21 Kivro playing the built-in game simulator through the screen. It builds the
# Windows programs, starts a virtual screen (or uses yours with --visible, so you can watch),
# starts turbo21-sim.exe and kivro.exe side by side, switches auto-play on with a click on the
# AutoPlay button, and when the simulator has finished the games, prints kivro's own figures
# beside the simulator's truth. Pictures of the desktop during play are saved under out/.
#
#   scripts/run.sh [--games N] [--style 0-5] [--seed X] [--speed 1-10] [--dpi D] [--visible]
#
# Defaults: 3 games of the Normal style, seed 1, speed 1 (a few minutes). --dpi 120 (or 144, 192)
# plays on a display at that resolution, as Windows at 125 % (150 %, 200 %) scaling: the
# simulator draws its page larger, as a browser does, and kivro zooms it out by itself.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/env.sh

games=3 style=0 seed=1 speed=1 visible=0 dpi=96
while [ $# -gt 0 ]; do
  case "$1" in
    --games) games=$2; shift 2 ;;
    --style) style=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --speed) speed=$2; shift 2 ;;
    --dpi) dpi=$2; shift 2 ;;
    --visible) visible=1; shift ;;
    -h|--help) sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "run: unknown option $1 (see --help)" >&2; exit 2 ;;
  esac
done

scripts/setup.sh
if [ "$dpi" != 96 ]; then
  KIVRO_WINEPREFIX=$(scripts/dpi-prefix.sh "$dpi")
  export KIVRO_WINEPREFIX WINEPREFIX=$KIVRO_WINEPREFIX
fi
jobs=$(nproc)
echo "run: building kivro.exe, turbo21-sim.exe and the driver (win-x64)"
cmake --preset win-x64 >/dev/null
cmake --build --preset win-x64 -j "$jobs" --target kivro-asinvoker turbo21-sim kivro-demo >/dev/null
cmake --preset native >/dev/null
cmake --build --preset native -j "$jobs" --target kivro-topng >/dev/null

out=$PWD/out
mkdir -p "$out"
rm -f "$out"/desktop-*.bmp "$out"/desktop-*.png
demo=(wine build/win-x64/harness/desktop/kivro-demo.exe
      --kivro "$PWD/build/win-x64/src/app/win32/kivro-asinvoker.exe"
      --sim "$PWD/build/win-x64/sim/win32/turbo21-sim.exe"
      --out "$out" --games "$games" --style "$style" --seed "$seed" --speed "$speed")
echo "run: $games game(s), style $style, seed $seed, speed $speed, display $dpi dpi"
status=0
if [ "$visible" -eq 1 ]; then
  [ -n "${DISPLAY:-}" ] || { echo "run: --visible needs a display (DISPLAY is not set)" >&2; exit 2; }
  "${demo[@]}" || status=$?
else
  scripts/wine-ring.sh "${demo[@]}" || status=$?
fi
for bmp in "$out"/desktop-*.bmp; do
  [ -e "$bmp" ] || continue
  build/native/tools/topng/kivro-topng "$bmp" "${bmp%.bmp}.png" && rm -f "$bmp"
done
ls "$out"/desktop-*.png >/dev/null 2>&1 && echo "run: pictures of the desktop in out/"
exit $status

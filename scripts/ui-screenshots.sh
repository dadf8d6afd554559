#!/usr/bin/env bash
# The pictures of docs/ui/: kivro.exe beside turbo21-sim.exe under Wine on a private virtual
# screen, photographed by tests/win32/ui/screenshots.cpp. The X server has no window manager, so
# Wine draws the window frames itself (in a copy of the Wine prefix made for this, with Wine's own
# fonts for the captions). The main window at 125 % and 150 % display scaling comes from copies of
# that prefix whose display runs at 120 and 144 dpi (scripts/dpi-prefix.sh).
#   ui-screenshots.sh [OUT_FOLDER] [--scaled-only]   (--scaled-only: those two pictures alone)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/env.sh
out=${1:-docs/ui}
scaledOnly=${2:-}

cmake --preset win-x64 >/dev/null
cmake --build --preset win-x64 --target kivro turbo21-sim ui_screenshots

prefix=$PWD/build/wine-shots
if [ ! -f "$prefix/.ready" ]; then
  rm -rf "$prefix" "$prefix"-dpi-*
  [ -d "$WINEPREFIX" ] || scripts/setup.sh
  cp -a "$WINEPREFIX" "$prefix"
  rm -f "$prefix/wineserver"
  fonts=/usr/share/wine/fonts
  if [ ! -f "$fonts/marlett.ttf" ]; then
    # Wine's fonts (the caption buttons' glyphs) without installing them on the machine.
    (cd build && apt-get download fonts-wine >/dev/null 2>&1 && dpkg-deb -x fonts-wine_*.deb fonts-wine)
    fonts=build/fonts-wine/usr/share/wine/fonts
  fi
  for f in marlett.ttf tahoma.ttf tahomabd.ttf ms_sans_serif.ttf; do
    [ -f "$fonts/$f" ] && cp "$fonts/$f" "$prefix/drive_c/windows/Fonts/"
  done
  printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\r\n"Decorated"="N"\r\n"Managed"="N"\r\n' \
    >build/wine-shots.reg
  KIVRO_WINEPREFIX=$prefix scripts/wine-ring.sh wine regedit "$(winepath -w build/wine-shots.reg)"
  touch "$prefix/.ready"
fi

mkdir -p "$out"
shots=(build/win-x64/tests/win32/ui/ui_screenshots.exe build/win-x64/src/app/win32/kivro.exe
  build/win-x64/sim/win32/turbo21-sim.exe "$out")
if [ "$scaledOnly" != --scaled-only ]; then
  KIVRO_WINEPREFIX=$prefix scripts/wine-ring.sh wine "${shots[@]}"
fi

for scaling in 120:125 144:150; do
  scaled=$(scripts/dpi-prefix.sh "${scaling%:*}" "$prefix")
  KIVRO_WINEPREFIX=$scaled scripts/wine-ring.sh wine "${shots[@]}" "main-${scaling#*:}-percent.png"
done
ls -l "$out"

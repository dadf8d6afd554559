#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine needs to build and test 21 Kivro, and prepares the Wine
# prefix the Windows tests run in. Safe to run again: it installs only what is missing.
#   setup.sh          what the build and the tests need
#   setup.sh --bench  also OpenCV, the yardstick the imaging benchmark compares the search with
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=env.sh
source "$here/env.sh"

packages=(
  build-essential cmake ninja-build clang-format
  googletest libgtest-dev libbenchmark-dev libpng-dev zlib1g-dev
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix mingw-w64-tools libz-mingw-w64-dev
  wine wine64 xvfb xauth zip unzip
)
case "${1:-}" in
  "") ;;
  --bench) packages+=(libopencv-dev) ;;
  -h | --help)
    sed -n '2,5s/^# \{0,1\}//p' "$0"
    exit 0
    ;;
  *)
    echo "usage: setup.sh [--bench]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq >/dev/null
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The Wine prefix: created once, without the Mono/Gecko prompts and without crash dialogs (a
# crashing test must end, not wait for someone to close a window).
if [ ! -f "$WINEPREFIX/.kivro-ready" ]; then
  echo "setup: preparing the Wine prefix"
  mkdir -p "$WINEPREFIX"
  log=$(mktemp)
  if ! WINEDLLOVERRIDES="mscoree,mshtml=" wineboot -i >"$log" 2>&1; then
    echo "setup: wineboot could not prepare the Wine prefix $WINEPREFIX; its output:" >&2
    tail -n 20 "$log" >&2
    echo "setup: remove that folder (or set KIVRO_WINEPREFIX to another) and run setup again" >&2
    rm -f "$log"
    exit 1
  fi
  rm -f "$log"
  if ! wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
    >/dev/null 2>&1; then
    echo "setup: the new Wine prefix $WINEPREFIX does not run Wine programs (wine reg failed)" >&2
    exit 1
  fi
  wineserver -w
  touch "$WINEPREFIX/.kivro-ready"
fi

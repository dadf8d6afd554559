#!/usr/bin/env bash
# Runs a command in the Wine ring (scripts/wine-ring.sh: a private X display, one wineserver) of
# a prefix whose display runs at DPI dots per inch (scripts/dpi-prefix.sh), as on a Windows
# desktop set to that scaling. The test prefix itself is left as it is, so tests run before or
# beside this one keep 96 dpi.
#   at-dpi.sh DPI COMMAND [ARGS ...]      e.g. at-dpi.sh 144 wine some_test.exe
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dpi=${1:?usage: at-dpi.sh DPI COMMAND [ARGS ...]}
shift
prefix=$("$here/dpi-prefix.sh" "$dpi")
KIVRO_WINEPREFIX=$prefix exec "$here/wine-ring.sh" "$@"

#!/usr/bin/env bash
# ctest (arguments passed on) in the Wine ring: a private Xvfb display and one wineserver.
exec "$(dirname "$0")/wine-ring.sh" ctest "$@"

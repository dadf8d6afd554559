#!/usr/bin/env bash
# The main job: builds the program and lets the engine play whole games of every play style,
# printing per style the games, average 21s per game, best, perfect games, five-card clears,
# busts and declines. Extra arguments go to kivro-selfplay (e.g. --games 100 --style 0).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset native >/dev/null
cmake --build --preset native -j "$(nproc)" --target kivro-selfplay >/dev/null
if [ $# -eq 0 ]; then set -- --games 20 --budget-ms 10 --seed 1; fi
exec build/native/tools/selfplay/kivro-selfplay "$@"

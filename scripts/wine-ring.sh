#!/usr/bin/env bash
# Runs a command (e.g. ctest, or `wine some_test.exe`) with a private Xvfb display and one
# persistent wineserver, and stops both afterwards - only those this script started.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/env.sh

state=$(mktemp)
wineserver_pid=""
cleanup() {
  if [ -n "$wineserver_pid" ]; then
    wineserver -k 2>/dev/null || true
    kill "$wineserver_pid" 2>/dev/null || true
    wait "$wineserver_pid" 2>/dev/null || true
  fi
  scripts/xvfb.sh stop "$state"
  rm -f "$state"
}
trap cleanup EXIT

DISPLAY=$(scripts/xvfb.sh start "$state")
export DISPLAY

# One wineserver per prefix: its socket lives in /tmp/.wine-<uid>/server-<dev>-<inode>/ of the
# prefix. A server we start either takes the prefix's lock and makes a new socket (ours: we stop
# it afterwards), or finds another server holding the lock and exits (someone else's run: use
# it, stop nothing). The socket's inode tells the two apart, without guessing how long a start
# takes.
read -r dev ino < <(stat -Lc '%D %i' "$WINEPREFIX")
socket=$(printf '/tmp/.wine-%s/server-%s-%x/socket' "$(id -u)" "$dev" "$ino")
before=$(stat -c %i "$socket" 2>/dev/null || echo none)
wineserver -f -p </dev/null >/dev/null 2>&1 &
wineserver_pid=$!
while :; do
  if ! kill -0 "$wineserver_pid" 2>/dev/null; then
    wait "$wineserver_pid" 2>/dev/null || true
    wineserver_pid=""  # another run's server holds the prefix
    break
  fi
  now=$(stat -c %i "$socket" 2>/dev/null || echo none)
  if [ "$now" != none ] && [ "$now" != "$before" ]; then
    break  # our server made the socket
  fi
  sleep 0.05
done
# The first Wine program of a server starts Wine's background services, which inherit its
# standard handles; start them here, detached, so no test's output pipe is held open by them.
wine cmd.exe /c exit </dev/null >/dev/null 2>&1 || true
"$@"

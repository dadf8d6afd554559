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
wineserver -f -p </dev/null >/dev/null 2>&1 &
wineserver_pid=$!
sleep 0.5
if ! kill -0 "$wineserver_pid" 2>/dev/null; then
  # A server for this prefix was already running (someone else's run): use it, stop nothing.
  wineserver_pid=""
fi
# The first Wine program of a server starts Wine's background services, which inherit its
# standard handles; start them here, detached, so no test's output pipe is held open by them.
wine cmd.exe /c exit </dev/null >/dev/null 2>&1 || true
"$@"

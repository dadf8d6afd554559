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

# One wineserver per prefix. A server we start either takes the prefix's lock (ours: we stop it
# afterwards) or finds another server holding it and exits (someone else's run: use that one,
# stop nothing). The kernel's lock table tells the two apart, without guessing how long a start
# takes.
wineserver -f -p </dev/null >/dev/null 2>&1 &
wineserver_pid=$!
while :; do
  # (A server that exited stays a zombie until waited for, so kill -0 alone cannot tell.)
  if ! kill -0 "$wineserver_pid" 2>/dev/null ||
    [[ "$(ps -o stat= -p "$wineserver_pid" 2>/dev/null)" == Z* ]]; then
    wait "$wineserver_pid" 2>/dev/null || true
    wineserver_pid=""  # another run's server holds the prefix
    break
  fi
  if awk -v pid="$wineserver_pid" '$5 == pid { found = 1 } END { exit !found }' /proc/locks; then
    break  # our server holds the prefix's lock
  fi
  sleep 0.05
done
# The first Wine program of a server starts Wine's background services, which inherit its
# standard handles; start them here, detached, so no test's output pipe is held open by them.
wine cmd.exe /c exit </dev/null >/dev/null 2>&1 || true
"$@"

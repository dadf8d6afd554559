#!/usr/bin/env bash
# Starts or stops the X server the Wine tests draw on.
#   xvfb.sh start STATEFILE   starts Xvfb with a 24-bit screen on a display it chooses itself
#                             (-displayfd: it names the display once it accepts clients); writes
#                             "DISPLAY PID" to STATEFILE and prints the display
#   xvfb.sh stop STATEFILE    stops the server recorded in STATEFILE (only that one)
set -euo pipefail
cmd=${1:?start|stop}
state=${2:?state file}
case "$cmd" in
start)
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
  pid=$!
  # Blocks until Xvfb writes the number, or ends empty when it exits without one.
  n=$(head -n 1 "$fifo" || true)
  rm -f "$fifo"
  if [ -z "$n" ] || ! kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null || true
    echo "xvfb: Xvfb did not start" >&2
    exit 1
  fi
  echo ":$n $pid" >"$state"
  echo ":$n"
  ;;
stop)
  [ -f "$state" ] || exit 0
  read -r _ pid <"$state"
  kill "$pid" 2>/dev/null || true
  rm -f "$state"
  ;;
esac

#!/usr/bin/env bash
# Starts or stops the X server the Wine tests draw on.
#   xvfb.sh start STATEFILE   starts Xvfb on a free display with a 24-bit screen; writes
#                             "DISPLAY PID" to STATEFILE and prints the display
#   xvfb.sh stop STATEFILE    stops the server recorded in STATEFILE (only that one)
set -euo pipefail
cmd=${1:?start|stop}
state=${2:?state file}
case "$cmd" in
start)
  for n in $(seq 91 140); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 50); do
      [ -e "/tmp/.X11-unix/X$n" ] && break
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null && [ -e "/tmp/.X11-unix/X$n" ]; then
      echo ":$n $pid" >"$state"
      echo ":$n"
      exit 0
    fi
  done
  echo "xvfb: no display could be started" >&2
  exit 1
  ;;
stop)
  [ -f "$state" ] || exit 0
  read -r _ pid <"$state"
  kill "$pid" 2>/dev/null || true
  rm -f "$state"
  ;;
esac

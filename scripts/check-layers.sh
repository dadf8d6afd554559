#!/usr/bin/env bash
# The layering check: a file under src/ includes only its own folder and the folders below it,
#   base  <-  platform  <-  imaging, resources  <-  engine, input, settings, screen  <-  app, ui
# (a port includes no adapter: platform/ports and platform's own headers include only base and
# ports), no source includes another folder by a relative path, and nothing platform-free
# includes a Win32 header: only the win32/ folders (src/platform/win32, app's and ui's, sim/win32,
# tests/win32) and the Windows-only programs (harness/desktop, tests/e2e) may. Seconds, no build
# needed; the first stage of scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

status=0

# 1. Includes between the folders of src/.
{
  find src -type f \( -name '*.h' -o -name '*.cpp' \) | sed 's/^/FILE:/'
  grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' src --include='*.h' --include='*.cpp' || true
} | awk '
  BEGIN {
    split("base:0 platform:1 imaging:2 resources:2 engine:3 input:3 settings:3 screen:3 app:4 ui:4", pairs, " ")
    for (i in pairs) { split(pairs[i], kv, ":"); rank[kv[1]] = kv[2] }
  }
  /^FILE:/ { exists[substr($0, 6)] = 1; next }
  {
    colon1 = index($0, ":"); file = substr($0, 1, colon1 - 1); rest = substr($0, colon1 + 1)
    colon2 = index(rest, ":"); line = substr(rest, 1, colon2 - 1); text = substr(rest, colon2 + 1)
    if (!match(text, /"[^"]*"/)) next
    target = substr(text, RSTART + 1, RLENGTH - 2)
    split(file, parts, "/"); own = parts[2]
    where = file ":" line ": "
    if (target ~ /(^|\/)\.\.\//) { print where "includes \"" target "\" by a relative path; name it from src/"; bad = 1; next }
    if (target !~ /\//) next                  # a header beside the file
    if (!(("src/" target) in exists)) next   # not one of ours (a test helper, a generated file)
    split(target, tparts, "/"); theirs = tparts[1]
    if (!(own in rank)) { print file ": src/" own " has no place in the layers (add it to scripts/check-layers.sh)"; bad = 1; next }
    if (rank[theirs] > rank[own]) { print where own " includes " target ", a layer above it"; bad = 1; next }
    isPort = file ~ /^src\/platform\/ports\// || file ~ /^src\/platform\/[^\/]*$/
    if (isPort && target ~ /^platform\/[^\/]+\// && target !~ /^platform\/ports\//) {
      print where "a port includes the adapter header " target; bad = 1
    }
  }
  END { exit bad }
' >&2 || status=1

# 2. Win32 headers only in the Win32 folders.
win32_headers='windows|winuser|wingdi|winbase|windef|winnt|shellapi|commctrl|commdlg|objbase|shlobj|mmsystem|winreg'
if grep -rniE "^[[:space:]]*#[[:space:]]*include[[:space:]]*<($win32_headers)\.h>" \
  src sim lib gen tools harness tests bench --include='*.h' --include='*.cpp' |
  grep -vE '^([a-z]+/)*win32/|^(harness/desktop|tests/e2e)/' |
  sed 's/$/  <- a Win32 header in a platform-free file/' >&2; then
  status=1
fi

if [ "$status" -ne 0 ]; then
  echo "check-layers: FAILED" >&2
  exit 1
fi
echo "check-layers: ok"

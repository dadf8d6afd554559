#!/usr/bin/env bash
# The layering check, over every folder with code. Seconds, no build needed; the first stage of
# scripts/test.sh.
#
# 1. A file under src/ includes only its own folder and the folders below it,
#      base  <-  platform  <-  imaging, resources  <-  engine, input, settings  <-  screen  <-  ui, calibration  <-  app
#    folders side by side in one rank include none of each other (engine and input are not
#    screen's equals: the screen reader uses both, and neither may use it),
#    (a port includes no adapter: platform/ports and platform's own headers include only base and
#    ports), and no source includes another folder by a relative path.
# 2. The top-level folders build on each other in one direction:
#      src  <-  sim  <-  gen/<one>, tools/<one>, harness  <-  tests  (and lib beside sim)
#    src includes only src; sim src and sim; lib src and lib; a generator (gen/x) or a tool
#    (tools/x) src, sim, lib and its own folder; the harness src, sim, lib and the harness
#    (kivro-play uses self-play), never a tool; tests/support (shared with the benchmarks) src,
#    sim, lib and itself; bench that and bench; the other tests anything but bench. So nothing the program is made of
#    depends on what plays it, makes its resources or looks at its output, and no tool or
#    harness on a test. A header named without a folder is found beside the file or, failing
#    that, by its name in the tree (the exported include folders of harness, tools and tests).
# 3. Nothing platform-free includes a Win32 header: only the win32/ folders (src/platform/win32,
#    app's and ui's, sim/win32, tests/win32) and the Windows-only programs (harness/desktop,
#    tests/e2e) may.
set -euo pipefail
cd "$(dirname "$0")/.."

status=0

# 1. Includes between the folders of src/.
{
  find src -type f \( -name '*.h' -o -name '*.cpp' \) | sed 's/^/FILE:/'
  grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' src --include='*.h' --include='*.cpp' || true
} | awk '
  BEGIN {
    split("base:0 platform:1 imaging:2 resources:2 engine:3 input:3 settings:3 screen:4 ui:5 calibration:5 app:6", pairs, " ")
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
    if (rank[theirs] == rank[own] && theirs != own) {
      print where own " includes " target ", a folder beside it in its layer"; bad = 1; next
    }
    isPort = file ~ /^src\/platform\/ports\// || file ~ /^src\/platform\/[^\/]*$/
    if (isPort && target ~ /^platform\/[^\/]+\// && target !~ /^platform\/ports\//) {
      print where "a port includes the adapter header " target; bad = 1
    }
  }
  END { exit bad }
' >&2 || status=1

# 2. Includes between the top-level folders.
code_folders=(src sim lib gen tools harness tests bench)
{
  find "${code_folders[@]}" -type f \( -name '*.h' -o -name '*.cpp' \) | sed 's/^/FILE:/'
  grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "${code_folders[@]}" \
    --include='*.h' --include='*.cpp' || true
} | awk '
  function group(path,   p) {
    split(path, p, "/")
    if (p[1] == "tests" && p[2] == "support") return "support"
    return p[1]
  }
  function unit(path,   p) { split(path, p, "/"); return p[1] "/" p[2] }
  function folder(path) { sub(/\/[^\/]*$/, "", path); return path }
  function base(path) { sub(/^.*\//, "", path); return path }
  function normal(path,   p, n, i, out, k) {    # a/b/../c -> a/c
    n = split(path, p, "/"); k = 0
    for (i = 1; i <= n; ++i) {
      if (p[i] == "..") { if (k > 0) --k } else if (p[i] != ".") out[++k] = p[i]
    }
    path = out[1]
    for (i = 2; i <= k; ++i) path = path "/" out[i]
    return path
  }
  BEGIN {
    allowed["src"] = "src"
    allowed["sim"] = "src sim"
    allowed["lib"] = "src lib"
    allowed["gen"] = "src sim lib"
    allowed["tools"] = "src sim lib"
    allowed["harness"] = "src sim lib harness"
    allowed["support"] = "src sim lib support"
    allowed["bench"] = "src sim lib support bench"
    allowed["tests"] = "src sim lib gen tools harness support tests"
    ownUnit["gen"] = ownUnit["tools"] = 1
  }
  /^FILE:/ {
    f = substr($0, 6); exists[f] = 1; b = base(f)
    if (b in named) named[b] = ""; else named[b] = f   # a name that two files share finds none
    next
  }
  {
    colon1 = index($0, ":"); file = substr($0, 1, colon1 - 1); rest = substr($0, colon1 + 1)
    colon2 = index(rest, ":"); line = substr(rest, 1, colon2 - 1); text = substr(rest, colon2 + 1)
    if (!match(text, /"[^"]*"/)) next
    target = substr(text, RSTART + 1, RLENGTH - 2)
    where = file ":" line ": "
    if (file ~ /^src\// && target ~ /(^|\/)\.\.\//) next   # part 1 reports it
    if (normal(folder(file) "/" target) in exists) found = normal(folder(file) "/" target)
    else if (("src/" target) in exists) found = "src/" target
    else if (target in exists) found = target
    else if (target !~ /\// && named[target] != "") found = named[target]
    else next                                # not one of ours (a system or generated header)
    own = group(file); theirs = group(found)
    if (!(own in allowed)) {
      print file ": " own "/ has no place in the layers (add it to scripts/check-layers.sh)"
      bad = 1; next
    }
    if (own in ownUnit && theirs == own) {
      if (unit(found) == unit(file)) next
      print where unit(file) " includes " found ", another " own "/ program"; bad = 1; next
    }
    if ((" " allowed[own] " ") !~ (" " theirs " ")) {
      print where own "/ includes " found ", which it may not build on"; bad = 1
    }
  }
  END { exit bad }
' >&2 || status=1

# 3. Win32 headers only in the Win32 folders.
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

#!/usr/bin/env bash
# scripts/check-layers.sh on small trees of its own: a clean tree passes, and each planted
# include that breaks a rule fails it with the offending file named.
set -euo pipefail
check=$(cd "$(dirname "$0")/../../scripts" && pwd)/check-layers.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A tree with the layers' folders and the includes the program really has between them.

# file|include line|expected: ok or the text the failure names
cases=(
  "src/screen/reader.cpp|#include \"engine/card.h\"|ok"
  "src/screen/reader.cpp|#include \"input/input_primitives.h\"|ok"
  "src/ui/options.cpp|#include \"settings/settings.h\"|ok"
  "src/calibration/cut.cpp|#include \"screen/reader.h\"|ok"
  "src/app/loop.cpp|#include \"calibration/cut.h\"|ok"
  "src/engine/card.cpp|#include \"screen/reader.h\"|engine includes screen/reader.h, a layer above it"
  "src/engine/card.cpp|#include \"input/input_primitives.h\"|a folder beside it in its layer"
  "src/settings/settings.cpp|#include \"engine/card.h\"|a folder beside it in its layer"
  "src/ui/options.cpp|#include \"calibration/cut.h\"|a folder beside it in its layer"
  "src/screen/reader.cpp|#include \"app/loop.h\"|a layer above it"
  "src/imaging/image.cpp|#include \"../engine/card.h\"|by a relative path"
  "src/engine/card.cpp|#include <windows.h>|Win32"
  "src/app/loop.cpp|#include \"sim/game.h\"|sim"
)

make_tree() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree/scripts"
  cp "$check" "$work/tree/scripts/"
  local f
  for f in src sim lib gen tools harness tests bench; do mkdir -p "$work/tree/$f"; done
  for f in src/base/geometry.h src/engine/card.h src/engine/card.cpp src/input/input_primitives.h \
    src/settings/settings.h src/settings/settings.cpp src/screen/reader.h src/screen/reader.cpp \
    src/ui/options.cpp src/calibration/cut.h src/calibration/cut.cpp src/app/loop.h \
    src/app/loop.cpp src/imaging/image.cpp sim/game.h; do
    mkdir -p "$work/tree/$(dirname "$f")"
    echo '#pragma once' >"$work/tree/$f"
  done
}

failures=0
make_tree
if ! out=$("$work/tree/scripts/check-layers.sh" 2>&1); then
  echo "FAIL: the clean tree does not pass: $out"
  failures=$((failures + 1))
fi
for c in "${cases[@]}"; do
  IFS='|' read -r file line want <<<"$c"
  make_tree
  echo "$line" >>"$work/tree/$file"
  if out=$("$work/tree/scripts/check-layers.sh" 2>&1); then got=ok; else got=$out; fi
  if [ "$want" = ok ]; then
    [ "$got" = ok ] || { echo "FAIL: $file with $line should pass; the check said: $got"; failures=$((failures + 1)); }
  elif [ "$got" = ok ] || ! grep -qF -- "$want" <<<"$got" || ! grep -qF -- "$file" <<<"$got"; then
    echo "FAIL: $file with $line should fail naming '$want'; the check said: $got"
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] && echo "check-layers: ${#cases[@]} planted includes judged as expected"
exit $((failures > 0))

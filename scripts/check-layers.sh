#!/usr/bin/env bash
# Lists every include that points up a layer (or across to a sibling) and
# fails when there is one. The layers, lowest first:
#
#   store                                              qexam_store
#   common < lists | media < practice | exam < history qexam_logic
#   ui < ui/practice | ui/exam | ui/history < ui/main  qexam_ui
#   web, charts, app                                   the modules, the program
#
# A folder may include its own files and any folder of a lower layer; the
# sides of a "|" never include each other. The bank tool (tools/qbank)
# sits on store alone.
set -euo pipefail
cd "$(dirname "$0")/.."

# folder -> rank; siblings share a rank.
declare -A rank=(
  [store]=0
  [common]=1
  [lists]=2 [media]=2
  [practice]=3 [exam]=3
  [history]=4
  [ui]=5
  [ui/practice]=6 [ui/exam]=6 [ui/history]=6
  [ui/main]=7
  [web]=8 [charts]=8
  [app]=9
)

# The folder of a path under src/: the longest one the table knows.
layer_of() {
  local dir
  dir=$(dirname "$1")
  while [ "$dir" != "." ] && [ -z "${rank[$dir]+x}" ]; do
    dir=$(dirname "$dir")
  done
  echo "$dir"
}

found=0
report() {
  echo "$1"
  found=$((found + 1))
}

while IFS= read -r file; do
  from=$(layer_of "${file#src/}")
  [ -n "${rank[$from]+x}" ] || continue
  while IFS= read -r included; do
    # Quoted includes resolve beside the file first, then from src/.
    if [ -f "$(dirname "$file")/$included" ]; then
      target=$(realpath --relative-to=src "$(dirname "$file")/$included")
    elif [ -f "src/$included" ]; then
      target=$included
    else
      continue  # generated (.moc) or not ours
    fi
    to=$(layer_of "$target")
    [ -n "${rank[$to]+x}" ] || continue
    [ "$to" = "$from" ] && continue
    if [ "${rank[$to]}" -ge "${rank[$from]}" ]; then
      report "$file: includes $target ($from -> $to)"
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find src -name '*.h' -o -name '*.cpp' | sort)

# The bank tool builds on the data layer alone.
while IFS= read -r file; do
  while IFS= read -r included; do
    [ -f "$(dirname "$file")/$included" ] && continue
    [ -f "src/$included" ] || continue
    to=$(layer_of "$included")
    [ "$to" = store ] || report "$file: includes $included (qbank -> $to)"
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find tools/qbank -name '*.h' -o -name '*.cpp' | sort)

if [ "$found" -gt 0 ]; then
  echo "$found include(s) against the layers"
  exit 1
fi
echo "layers: no include points up"

#!/usr/bin/env bash
# Runs the commands that README.md and docs/HACKING.md give to players and
# engineers, exactly as they stand there, so that a doc that no longer
# matches the game fails the tests.
#   docs_test.sh SOURCE_FOLDER BUILD_FOLDER
# A fenced block marked "tested" after its language is run:
#   ```sh tested        every line is a command that must end with 0 (and,
#                       when it runs tests, find some)
#   ```console tested   "$ COMMAND" lines, each followed by exactly what it
#                       prints on stdout
# Only commands that need no display, no root and no build are marked. They
# run in a scratch folder in which build/ and build-test/ show the build folder
# under test, with HOME and the XDG folders in it too, so nothing they write
# reaches the build or the real home. The README's Options table must also be
# the Options of `morrowgate --help`, since both come from one table.
set -euo pipefail
# shellcheck source=tests/scratch_helpers.sh
source "$(dirname "$(realpath "$0")")/scratch_helpers.sh"
test_name="docs test"
if [[ $# != 2 ]]; then
  echo "usage: $0 SOURCE_FOLDER BUILD_FOLDER" >&2
  exit 2
fi
source_folder="$(realpath "$1")"
build="$(realpath "$2")"
docs=(README.md docs/HACKING.md)

scratch_test_start
# Every command is run and every mismatch told before the test fails.
failures=0
complain() {
  echo "docs test: $*" >&2
  failures=$((failures + 1))
}

# build/ and build-test/ hold links to everything in the build folder but its
# Testing/, so a ctest run from the docs keeps its log apart from the one that
# runs this test.
mkdir -p "$work/run" "$work/home"
for name in build build-test; do
  mkdir "$work/run/$name"
  for entry in "$build"/* "$build"/.[!.]*; do
    if [[ -e "$entry" && "$(basename "$entry")" != Testing ]]; then
      ln -s "$entry" "$work/run/$name/"
    fi
  done
done
export HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_CONFIG_HOME="$work/home/config"
unset DISPLAY WAYLAND_DISPLAY

# The README's worked example of --check, painted as its text describes it: a
# 60 x 40 toad, grey from column 5 to 54 and row 10 down, white patches of
# 4 x 2 at (28, 10) and 2 x 4 at (5, 35), a red crest of 5 x 4 at (40, 6).
convert -size 60x40 xc:black +antialias -fill 'rgb(180,160,120)' -draw 'rectangle 5,10 54,39' \
  -fill white -draw 'rectangle 28,10 31,11' -draw 'rectangle 5,35 6,38' \
  -fill red -draw 'rectangle 40,6 44,9' "PNG24:$work/run/3 Moss_Toad 1-10-1.png" ||
  fail "ImageMagick's convert cannot paint the worked example"

# extract DOC: the marked blocks of DOC, one record per command,
# "LINE KIND COMMAND", then for a console command its expected lines, each as
# "- out TEXT"; the fields parted by the unit separator, which no text holds.
sep=$'\x1f'
extract() {
  awk -v OFS="$sep" '
    /^```/ && !inside {
      inside = 1
      kind = ($0 ~ /^```sh tested *$/) ? "sh" : ($0 ~ /^```console tested *$/) ? "console" : ""
      next
    }
    /^```/ && inside { inside = 0; kind = ""; next }
    !inside || kind == "" { next }
    kind == "sh" && $0 !~ /^[[:space:]]*(#|$)/ { print NR, "sh", $0 }
    kind == "console" && /^\$ / { print NR, "console", substr($0, 3); next }
    kind == "console" { print "-", "out", $0 }
  ' "$source_folder/$1"
}

# run DOC LINE KIND COMMAND EXPECTED_FILE
run() {
  local doc="$1" line="$2" kind="$3" command="$4" expected="$5" code=0
  (cd "$work/run" && bash -o pipefail -c "$command") >"$work/out" 2>"$work/err" </dev/null ||
    code=$?
  if [[ "$code" != 0 ]]; then
    complain "$doc:$line: '$command' ended with $code"
    sed 's/^/  /' "$work/out" "$work/err" | tail -n 20 >&2
  elif grep -qE 'No tests were found|\[  PASSED  \] 0 tests' "$work/out" "$work/err"; then
    complain "$doc:$line: '$command' found no tests"
  elif [[ "$kind" == console ]] && ! diff -u "$expected" "$work/out" >"$work/diff"; then
    complain "$doc:$line: '$command' does not print what the text shows"
    sed 's/^/  /' "$work/diff" >&2
  fi
}

for doc in "${docs[@]}"; do
  commands=0
  line="" kind="" command=""
  : >"$work/expected"
  while IFS="$sep" read -r next nextKind text; do
    if [[ "$nextKind" == out ]]; then
      printf '%s\n' "$text" >>"$work/expected"
      continue
    fi
    if [[ -n "$line" ]]; then run "$doc" "$line" "$kind" "$command" "$work/expected"; fi
    line="$next" kind="$nextKind" command="$text"
    : >"$work/expected"
    commands=$((commands + 1))
  done < <(extract "$doc")
  if [[ -n "$line" ]]; then run "$doc" "$line" "$kind" "$command" "$work/expected"; fi
  # A marking lost to a typo would leave the document untested.
  ((commands > 0)) || complain "$doc marks no command to run"
done

# The Options table of the README against --help: each option's name, the
# option it works under (--help indents it beneath that one), and its text.
"$build/morrowgate" --help >"$work/help" || complain "morrowgate --help failed"
awk '
  /^Options:$/ { inside = 1; next }
  inside && /^$/ { exit }
  !inside { next }
  /^                        / { sub(/^ +/, ""); text = text " " $0; next }
  {
    if (name != "") print name "\t" under "\t" text
    indent = match($0, /[^ ]/) - 1
    line = substr($0, indent + 1)
    gap = index(line, "  ")
    name = gap ? substr(line, 1, gap - 1) : line
    text = gap ? substr(line, gap) : ""
    sub(/^ +/, "", text)
    if (indent == 2) { word = name; sub(/ .*/, "", word); under = "" } else under = word
  }
  END { if (name != "") print name "\t" under "\t" text }' "$work/help" >"$work/help-options"
awk -F ' [|] ' '
  /^## Options$/ { inside = 1; next }
  inside && /^## / { exit }
  !inside || !/^[|] `/ { next }
  {
    cell = substr($1, 3)
    split(cell, ticks, "`")
    text = $2
    sub(/ [|]$/, "", text)
    print ticks[2] "\t" (cell ~ /[(]after `/ ? ticks[4] : "") "\t" text
  }' "$source_folder/README.md" >"$work/readme-options"
[[ -s "$work/help-options" ]] || complain "morrowgate --help lists no options"
diff -u "$work/help-options" "$work/readme-options" >"$work/diff" ||
  { complain "README.md's Options table differs from morrowgate --help:"; sed 's/^/  /' "$work/diff" >&2; }

((failures == 0)) || exit 1
echo "docs test: the marked commands and the Options table do what the docs say"

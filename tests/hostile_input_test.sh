#!/usr/bin/env bash
# The real program fed the files a careless player or an attacker would give
# it: pipes and devices in place of files, pictures whose headers claim
# gigabytes, files of millions of bad lines, outputs that are its own inputs,
# folders it cannot use, key maps that take the way out. Each case runs the
# program as a child process under a time limit and an address-space limit,
# and must end with its exit code, say what the table says on stderr, print
# no flood of lines, stay well inside the limit (a picture refused only once
# its allocation failed is no refusal), and leave the files it guards as
# they were.
#
# Usage: hostile_input_test.sh path/to/morrowgate [plain|sanitized]
#   MORROWGATE_HOSTILE_CASES=REGEX   runs only the cases whose names match
#   MORROWGATE_HOSTILE_LIMIT_KB=N    another address-space limit ("unlimited")
#   MORROWGATE_HOSTILE_SECONDS=N     another time limit
set -uo pipefail
# shellcheck source=tests/x11_helpers.sh
source "$(dirname "$(realpath "$0")")/x11_helpers.sh"
test_name="hostile input test"

usage="path/to/morrowgate [plain|sanitized]"
window_test_start 1024x768x24 1400 "$@"
build="$(dirname "$program")"
build_kind="${2:-plain}"
# A case may run the game as a user of its own, who must reach its folder.
chmod 755 "$work"

# A sanitizer build reserves terabytes of shadow memory: there the limit on
# address space cannot apply, and everything runs slower.
limit_kb="${MORROWGATE_HOSTILE_LIMIT_KB:-524288}"
seconds="${MORROWGATE_HOSTILE_SECONDS:-20}"
# The most memory a case may have touched: half the address space it may
# reserve. The window game plays in about 100 MB.
peak_kb=262144
if [[ "$build_kind" == sanitized ]]; then
  limit_kb=unlimited
  seconds=60
  peak_kb=""
fi
# glibc gives every thread a malloc arena that reserves 64 MB of address
# space it never uses; SDL's and the audio's threads alone would take the
# window game past the limit. One arena leaves the limit to the game's own
# memory.
export MALLOC_ARENA_MAX=1
only="${MORROWGATE_HOSTILE_CASES:-}"

# ---------------------------------------------------------------------------
# What the cases are made of. A setup runs in the game's folder ($game) of
# the case's own scratch folder ($dir), with the settings folder $cfg; it may
# add files to guard, change how the program is started ($exe, $run_dir,
# $as_user, $environment) or mark the case skipped ($skip).

mud="01 Mud_Imp 0-1-10.gif"

# Crafted pictures, a few dozen bytes each, that claim a huge size.
webp_16383() { # a lossless WebP header of 16383 x 16383 and nothing more
  python3 -c '
import struct, sys
bits = 16382 | (16382 << 14)
body = b"\x2f" + struct.pack("<I", bits) + b"\0" * 7
chunk = b"VP8L" + struct.pack("<I", len(body)) + body
sys.stdout.buffer.write(b"RIFF" + struct.pack("<I", 4 + len(chunk)) + b"WEBP" + chunk)' >"$1"
}
gif_screen_11000() { # a 1 x 1 image on a screen of 11000 x 11000
  printf 'GIF89a\xf8\x2a\xf8\x2a\x80\x00\x00\x00\x00\x00\xff\xff\xff' >"$1"
  printf '\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3b' >>"$1"
}
jpeg_late_size() { # 80 KB: comments first, the frame header of 20000 x 20000 after 64 KB
  convert -size 64x64 xc:'#808080' "$dir/small.jpg"
  python3 - "$dir/small.jpg" "$1" <<'EOF'
import struct, sys
data = open(sys.argv[1], "rb").read()
comments = b"".join(b"\xff\xfe" + struct.pack(">H", 65535) + bytes(65533) for _ in range(1))
comments += b"\xff\xfe" + struct.pack(">H", 15002) + bytes(15000)
out = bytearray(data[:2] + comments + data[2:])
for sof in (b"\xff\xc0", b"\xff\xc2"):
    at = out.find(sof, 2 + len(comments))
    if at > 0:
        out[at + 5:at + 9] = struct.pack(">HH", 20000, 20000)
        break
open(sys.argv[2], "wb").write(out)
EOF
}
png_4300() { # a default monster blown up to 4300 x 4300, about 60 KB
  convert "$build/Monsters/$mud" -filter point -resize 4300x4300! "$1"
}

# A replay of FRAMES frames that ends itself with Escape in frame 10,
# with the roster NAMES; $listed names the pictures it records, if any.
listed=()
replay() {
  local out="$1" frames="$2" name
  shift 2
  {
    printf 'morrowgate-replay 1\nseed 1\nscreen 1024 768\nreadme 0\nroster %d\n' $#
    for name in "$@"; do printf '0 %s\n' "$name"; done
    if ((${#listed[@]} > 0)); then
      printf 'pictures %d\n' "${#listed[@]}"
      for name in "${listed[@]}"; do printf '1 0123456789abcdef %s\n' "$name"; done
    fi
    printf 'frames %d\n' "$frames"
    yes '' | head -n 9
    printf '1b=81\n'
    yes '' | head -n "$((frames - 10))"
  }>"$out"
}

# A device that refuses every write, of our own: the program must never
# replace the system's /dev/full.
full_device() {
  mknod "$1" c 1 7 2>/dev/null || skip="mknod is not permitted here"
  guard+=("$1")
}

# Everything installed under $dir/prefix, run from there.
installed() {
  mkdir -p "$dir/prefix/bin" "$dir/prefix/share/morrowgate"
  cp "$program" "$dir/prefix/bin/morrowgate"
  local folder
  for folder in images sounds Monsters; do
    [[ -d "$build/$folder" ]] && ln -s "$build/$folder" "$dir/prefix/share/morrowgate/$folder"
  done
  exe="$dir/prefix/bin/morrowgate"
}

settings_fifo() { mkfifo "$cfg/settings.ini"; guard+=("$cfg/settings.ini"); }
keys_fifo() { mkfifo "$cfg/keys.ini"; }
controllers_fifo() { mkfifo "$cfg/gamecontrollerdb.txt"; }
check_fifo() { mkfifo x.png; }
replay_picture_fifo() {
  mkfifo "Monsters/09 Pipe 1-1-1.gif"
  listed=("09 Pipe 1-1-1.gif")
  replay r.replay 40 "$mud" "09 Pipe 1-1-1.gif"
}
replay_picture_zero() {
  listed=("../../../../../../../../../../../../dev/zero")
  replay r.replay 40 "$mud"
}
check_webp() { webp_16383 "09 Huge 1-1-1.webp"; }
check_jpeg() { jpeg_late_size "09 Huge 1-1-1.jpg"; }
check_png() { png_4300 "09 Huge 1-1-1.png"; }
check_gif() { gif_screen_11000 "09 Huge 1-1-1.gif"; }
monster_png() { rm -f Monsters/*; png_4300 "Monsters/09 Huge 1-1-1.png"; replay r.replay 40 "09 Huge 1-1-1.png"; }
monster_gif() { rm -f Monsters/*; gif_screen_11000 "Monsters/09 Huge 1-1-1.gif"; replay r.replay 40 "09 Huge 1-1-1.gif"; }
# 100 MB that cost nothing on disk: the file is sparse after its first lines.
huge() {
  printf 'mute = no\nnot a line\n' >"$1"
  truncate -s 100M "$1"
  guard+=("$1")
}
settings_huge() { huge "$cfg/settings.ini"; }
keys_huge() { huge "$cfg/keys.ini"; }
# Just under 1 MiB of lines the game cannot read: 300 000 of them.
bad_lines() { yes 'no' | head -n 300000 >"$1"; }
settings_bad_lines() { bad_lines "$cfg/settings.ini"; }
keys_bad_lines() { bad_lines "$cfg/keys.ini"; }
replay_long() { replay r.replay 3000000 "$mud"; }
png_monster() {
  convert "Monsters/$mud" "Monsters/09 Mud_Png 0-1-10.png"
  guard+=("$game/Monsters")
}
preview_full() { full_device "$dir/full"; }
no_home() {
  installed
  # The password database names a home for root; nobody's is one that
  # does not exist. The program may write its own folder, as it may in
  # a careless install.
  if [[ "$(id -u)" == 0 ]] && command -v setpriv >/dev/null; then
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  else
    skip="needs root to run as a user without a home"
  fi
  chmod 755 "$dir"
  chmod 1777 "$dir/prefix/bin"
  environment=(-u HOME -u XDG_DATA_HOME -u XDG_CONFIG_HOME)
  guard+=("$dir/prefix")
}
data_home_file() {
  installed
  echo "not a folder" >"$dir/data-file"
  environment+=("XDG_DATA_HOME=$dir/data-file")
  guard+=("$dir/data-file")
}
record_full() { full_device "$dir/full"; }
keys_escape_taken() { printf 'hold = Escape\n' >"$cfg/keys.ini"; }
keys_all_on_one() {
  printf '%s = A\n' left right up down jump hold charge wound end >"$cfg/keys.ini"
}
keys_comma() { printf 'jump = Comma\n' >"$cfg/keys.ini"; }

# ---------------------------------------------------------------------------
# The runner.

failures=()
passed=0
skipped=0

# A listing of files, their kinds and their bytes, to tell that nothing
# changed: a folder by everything in it, a pipe or device by its kind.
fingerprint() {
  local path
  for path in "$@"; do
    echo "== $path"
    if [[ -d "$path" ]]; then
      (cd "$path" && find . -printf '%y %P\n' | LC_ALL=C sort &&
        find . -type f -print0 | LC_ALL=C sort -z | xargs -0 -r md5sum)
    elif [[ -f "$path" && ! -L "$path" ]]; then
      md5sum <"$path"
    else
      stat -c '%F' "$path" 2>&1
    fi
  done
}

# The game copied into $game with its folders beside it, the pictures of the
# Monsters folder copied so that a case may change them.
make_game() {
  mkdir -p "$game"
  cp "$program" "$game/morrowgate"
  cp -r "$build/Monsters" "$game/Monsters"
  local folder
  for folder in images sounds; do
    [[ -d "$build/$folder" ]] && ln -s "$build/$folder" "$game/$folder"
  done
}

playing() { grep -q '^frame ' "$dir/stdout" 2>/dev/null; }
playing_or_ended() { stopped || playing; }
# The game wrote BYTES more of its frames since $mark: it read its keys meanwhile.
grown_by() { (($(stat -c %s "$dir/stdout") >= mark + $1)); }
told_or_stopped() { stopped || grep -q 'could not save\|cannot save' "$dir/stderr"; }

# The program's process under timeout's, for the keys that go to its window.
game_pid() {
  local process="$pid"
  while [[ -n "$process" && "$(ps -o comm= -p "$process")" != morrowgate ]]; do
    process="$(pgrep -P "$process" | head -n 1)"
  done
  echo "$process"
}

# matches PATTERN FILE: an extended regular expression found in FILE, or with
# a leading "!" not found; "out:" matches the program's stdout and stderr (the
# report of --check goes to stdout).
matches() {
  local pattern="$1" file="$2" negate=0
  [[ -z "$pattern" ]] && return 0
  if [[ "$pattern" == '!'* ]]; then
    negate=1
    pattern="${pattern#!}"
  fi
  if [[ "$pattern" == out:* ]]; then
    pattern="${pattern#out:}"
    file="$file $dir/stdout"
  fi
  # shellcheck disable=SC2086
  if grep -Eq -- "$pattern" $file 2>/dev/null; then ((negate == 0)); else ((negate == 1)); fi
}

# hostile NAME SETUP RUN CODE PATTERN ARGUMENT...
#   RUN: "ends" (the program ends by itself), "plays" (it plays in a window
#   until Escape, which must end it; PATTERN must be on stderr by the time it
#   plays), "plays+M" (M pressed while it plays, then Escape).
#   CODE: the exit code, a shell pattern ("[12]" for either).
hostile() {
  local name="$1" setup="$2" run="$3" want="$4" pattern="$5"
  shift 5
  [[ -n "$only" && ! "$name" =~ $only ]] && return 0
  dir="$work/$name"
  game="$dir/game"
  cfg="$dir/config/morrowgate"
  mkdir -p "$dir/home" "$cfg" "$dir/data"
  make_game
  exe=./morrowgate
  run_dir="$game"
  as_user=()
  environment=("HOME=$dir/home" "XDG_CONFIG_HOME=$dir/config" "XDG_DATA_HOME=$dir/data")
  guard=()
  listed=()
  skip=""
  # In this shell, for the variables it sets.
  pushd "$game" >/dev/null || return 1
  "$setup" >"$dir/setup.log" 2>&1 </dev/null || true
  popd >/dev/null || return 1
  if [[ -n "$skip" ]]; then
    echo "skip $name: $skip"
    skipped=$((skipped + 1))
    return 0
  fi
  local before arguments=("$@")
  before="$(fingerprint "${guard[@]}")"
  [[ "$run" == plays* ]] && arguments+=(--dump 1)
  local measure=()
  [[ -x /usr/bin/time ]] && measure=(/usr/bin/time -f '%M KB %e s' -o "$dir/measure")

  local started=$SECONDS
  (
    cd "$run_dir" || exit 99
    [[ "$limit_kb" == unlimited ]] || ulimit -v "$limit_kb"
    exec env "${environment[@]}" "${measure[@]}" timeout -k 5 "$seconds" "${as_user[@]}" "$exe" \
      "${arguments[@]}"
  ) >"$dir/stdout" 2>"$dir/stderr" </dev/null &
  pid=$!

  local seen="$dir/stderr" played=0
  if [[ "$run" == plays* ]]; then
    wait_until "$((seconds + 10))" playing_or_ended || true
    if running && playing; then
      played=1
      cp "$dir/stderr" "$dir/stderr.at-start"
      seen="$dir/stderr.at-start"
      local gpid
      gpid="$(game_pid)"
      if [[ "$run" == "plays+M" ]]; then
        mark="$(stat -c %s "$dir/stdout")"
        hold_keys_until "$gpid" 15 m grown_by 8192 || true
      fi
      hold_keys_until "$gpid" "$seconds" Escape told_or_stopped || true
      # A failed save is told in the game's own window until a key is pressed.
      running && { hold_keys_until "$gpid" 10 Return stopped || true; }
    fi
  fi
  local code=0
  wait "$pid" 2>/dev/null || code=$?
  pid=""
  local took=$((SECONDS - started))

  local problems=()
  if [[ "$code" == 124 || "$code" == 137 ]]; then
    problems+=("hang: still running after $seconds s")
  elif grep -Eq 'bad_alloc|[Oo]ut of memory|[Cc]annot allocate|AddressSanitizer' "$dir/stderr"; then
    problems+=("memory: it ran out of its $limit_kb KB")
  elif ((code > 128)); then
    problems+=("killed by signal $((code - 128))")
  fi
  # shellcheck disable=SC2053
  [[ "$code" == $want ]] || problems+=("exit code $code, expected $want")
  if [[ "$run" == plays* && "$played" == 0 && "$want" == 0 ]]; then
    problems+=("it never played")
  fi
  matches "$pattern" "$seen" ||
    problems+=("stderr$( ((played)) && echo ' at start') does not match '$pattern'")
  local peak
  peak="$(tail -n 1 "$dir/measure" 2>/dev/null | grep -Eo '^[0-9]+' || true)"
  if [[ -n "$peak_kb" && -n "$peak" ]] && ((peak > peak_kb)); then
    problems+=("memory: it touched $((peak / 1024)) MB")
  fi
  local lines
  lines="$(wc -l <"$dir/stderr")"
  ((lines <= 40)) || problems+=("$lines lines on stderr")
  if [[ "$(fingerprint "${guard[@]}")" != "$before" ]]; then
    problems+=("changed: ${guard[*]}")
  fi

  local measured=""
  [[ -s "$dir/measure" ]] && measured=" [$(tail -n 1 "$dir/measure")]"
  if ((${#problems[@]} == 0)); then
    echo "ok   $name (exit $code, ${took} s)$measured"
    passed=$((passed + 1))
  else
    local joined
    joined="$(printf '%s; ' "${problems[@]}")"
    echo "FAIL $name (${took} s)$measured: ${joined%; }"
    head -c 2000 "$dir/stderr" | head -n 6 | sed 's/^/       stderr: /'
    failures+=("$name")
  fi
}

# ---------------------------------------------------------------------------
# The cases, one a line.
#       name                     setup               run      code  stderr pattern (ERE; !: must not; out: stdout too)              arguments
# Hangs.
hostile settings-fifo            settings_fifo       plays+M  0     'settings\.ini.*(regular|pipe|FIFO)'                               --window 800x600
hostile keys-fifo                keys_fifo           plays    0     'keys\.ini.*(regular|pipe|FIFO)'                                   --window 800x600
hostile controllers-fifo         controllers_fifo    plays    0     'gamecontrollerdb\.txt.*(regular|pipe|FIFO)'                       --window 800x600
hostile replay-picture-fifo      replay_picture_fifo ends     0     '09 Pipe'                                                          --replay r.replay --headless
hostile replay-picture-dev-zero  replay_picture_zero ends     1     'r\.replay.*(\.\.|outside|Monsters|broken)'                        --replay r.replay --headless
hostile check-fifo               check_fifo          ends     1     'out:regular|pipe|FIFO'                                            --check x.png
hostile replay-dev-zero          true                ends     1     '/dev/zero.*(regular|device)'                                      --replay /dev/zero --headless
# Memory.
hostile check-webp-16383         check_webp          ends     1     'out:too large'                                                    --check '09 Huge 1-1-1.webp'
hostile check-jpeg-late-size     check_jpeg          ends     1     'out:too large'                                                    --check '09 Huge 1-1-1.jpg'
hostile check-png-4300           check_png           ends     1     'out:too large'                                                    --check '09 Huge 1-1-1.png'
hostile check-gif-screen-11000   check_gif           ends     1     'out:too large'                                                    --check '09 Huge 1-1-1.gif'
hostile monster-png-4300         monster_png         ends     1     'enough RAM|too large'                                             --replay r.replay --headless
hostile monster-gif-screen-11000 monster_gif         ends     1     'enough RAM|too large'                                             --replay r.replay --headless
hostile settings-100mb           settings_huge       plays+M  0     'settings\.ini.*(too large|larger|MiB|MB|bytes)'                   --window 800x600
hostile settings-bad-lines       settings_bad_lines  plays    0     'settings\.ini.*more'                                              --window 800x600
hostile keys-100mb               keys_huge           plays    0     'keys\.ini.*(too large|larger|MiB|MB|bytes)'                       --window 800x600
hostile keys-bad-lines           keys_bad_lines      plays    0     'keys\.ini.*more'                                                  --window 800x600
hostile replay-3m-frames         replay_long         ends     0     '!r\.replay'                                                       --replay r.replay --headless
hostile window-16384             true                ends     2     '--window'                                                         --window 16384x16384
# Destroyed files.
hostile preview-own-path         png_monster         ends     '[12]' 'preview'                                                          --check 'Monsters/09 Mud_Png 0-1-10.png' --preview 'Monsters/09 Mud_Png 0-1-10.png'
hostile preview-checked-folder   png_monster         ends     '[12]' 'preview'                                                          --check Monsters --preview Monsters
hostile preview-full-device      preview_full        ends     1     'full'                                                             --check "Monsters/$mud" --preview ../full
# Wrong place or late word.
hostile no-home-installed        no_home             plays    '[01]' 'cannot be kept'                                                         --window 800x600
hostile data-home-not-a-folder   data_home_file      plays    1     'data-file.*(not a folder|Not a directory)'            --window 800x600
hostile record-missing-folder    true                ends     1     'missing/x\.replay'                                                --record missing/x.replay --window 800x600
hostile record-full-device       record_full         ends     1     'full'                                                             --record ../full --window 800x600
# Keys that lock the player out.
hostile keys-escape-taken        keys_escape_taken   plays    0     'keys\.ini.*Escape'                                                --window 800x600
hostile keys-all-on-one          keys_all_on_one     plays    0     'keys\.ini'                                                        --window 800x600
hostile keys-comma               keys_comma          plays    0     '!keys\.ini'                                                       --window 800x600

echo "$test_name: $passed passed, ${#failures[@]} failed, $skipped skipped"
((${#failures[@]} == 0)) || fail "failed: ${failures[*]}"
echo "$test_name: passed"

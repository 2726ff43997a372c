#!/usr/bin/env bash
# The real program on a virtual 1920 x 1080 X server without a GPU, for 500
# frames of play: the frame period (median and 99th percentile), the CPU used
# by the game process (all its threads) and by the X server, each as a share
# of one core, the game's CPU time per frame as a multiple of a memcpy of one
# frame measured in the same run (by morrowgate_bench beside the program, so
# that the figure holds from one machine to the next), the game's resident
# memory and the bytes it presented per frame. Not a test: it prints figures
# and whether the goals were met, and fails only when the program could not
# be run.
#   desktop_bench.sh path/to/morrowgate [frames] [extra program arguments...]
#
# The program prints its state after every frame (--dump 1, line-buffered);
# the time each line arrives is the end of that frame's wait, give or take the
# reader's own delay, which only makes the figures look worse.
set -euo pipefail

if [[ $# -lt 1 || ! -x "$1" ]]; then
  echo "usage: $0 path/to/morrowgate [frames] [program arguments...]" >&2
  exit 2
fi
program="$(realpath "$1")"
frames="${2:-500}"
shift $(($# >= 2 ? 2 : 1))
warmup=20
width=1920
height=1080

for tool in Xvfb perl stdbuf; do
  command -v "$tool" >/dev/null || { echo "desktop bench: $tool is missing (./install-deps)" >&2; exit 1; }
done

work="$(mktemp -d)"
server=""
game=""
cleanup() {
  [[ -n "$game" ]] && kill -KILL "$game" 2>/dev/null || true
  [[ -n "$server" ]] && kill "$server" 2>/dev/null || true
  [[ -n "$server" ]] && wait "$server" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A copy of the program, so that History.ini lands in the scratch folder.
cp "$program" "$work/morrowgate"
for folder in Monsters images fonts; do
  [[ -d "$(dirname "$program")/$folder" ]] && ln -s "$(dirname "$program")/$folder" "$work/$folder"
done

Xvfb -displayfd 3 -screen 0 "${width}x${height}x24" -nolisten tcp -noreset 3>"$work/display" \
  2>/dev/null &
server=$!
for _ in $(seq 300); do
  [[ -s "$work/display" ]] && break
  sleep 0.1
done
[[ -s "$work/display" ]] || { echo "desktop bench: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"

# A copy of one 1920 x 1080 frame's bytes on this machine, now, in ms.
memcpy_ms=""
bench_program="$(dirname "$program")/morrowgate_bench"
if [[ -x "$bench_program" ]]; then
  "$bench_program" --benchmark_filter='^BM_Memcpy/1920/1080$' --benchmark_out="$work/memcpy.json" \
    --benchmark_out_format=json >/dev/null 2>&1 || true
  memcpy_ms="$(perl -ne 'if (/"real_time": ([0-9.e+-]+)/) { $t = $1 } if (/"time_unit": "(\w+)"/) {
      my %ms = (ns => 1e-6, us => 1e-3, ms => 1, s => 1e3); $u = $ms{$1} }
      END { printf "%.4f", $t * $u if defined $t && defined $u }' "$work/memcpy.json" 2>/dev/null || true)"
fi

mkfifo "$work/lines"
# --verbose: at its end the game says how many bytes it presented a frame.
(cd "$work" && exec stdbuf -oL ./morrowgate --verbose --dump 1 "$@" >"$work/lines" 2>"$work/stderr") &
game=$!

# Stamps every line on arrival and reads both processes' CPU times after the
# warm-up frames and after the measured ones.
load_before="$(cut -d' ' -f1-3 /proc/loadavg)"
status=0
perl -MTime::HiRes=clock_gettime,CLOCK_MONOTONIC -e '
  my ($game, $server, $warmup, $frames, $memcpyMs) = @ARGV[0..4];
  sub rss { open(my $f, "<", "/proc/$_[0]/status") or return 0;
            while (<$f>) { return $1 / 1024 if /^VmRSS:\s+(\d+)/ } return 0; }
  sub cpu { open(my $f, "<", "/proc/$_[0]/stat") or return undef; my $s = <$f>;
            $s =~ s/^.*\) //; my @v = split / /, $s; return $v[11] + $v[12]; }
  my $tick = `getconf CLK_TCK` + 0;
  my (@stamps, $t0, $g0, $x0, $t1, $g1, $x1, $rss);
  my $n = 0;
  open(my $in, "<", "'"$work/lines"'") or die "no pipe\n";
  while (my $line = <$in>) {
    next unless $line =~ /^frame /;
    my $now = clock_gettime(CLOCK_MONOTONIC);
    ++$n;
    if ($n == $warmup) { ($t0, $g0, $x0) = ($now, cpu($game), cpu($server)); }
    push @stamps, $now if $n >= $warmup;
    if ($n == $warmup + $frames) { ($t1, $g1, $x1) = ($now, cpu($game), cpu($server)); $rss = rss($game); last; }
  }
  die "the game ended after $n frames\n" unless defined $t1;
  my @periods = sort { $a <=> $b } map { ($stamps[$_] - $stamps[$_ - 1]) * 1000 } 1..$#stamps;
  my $pick = sub { $periods[int($_[0] * $#periods + 0.5)] };
  my $wall = $t1 - $t0;
  my $gameShare = ($g1 - $g0) / $tick / $wall * 100;
  my $serverShare = ($x1 - $x0) / $tick / $wall * 100;
  printf "frame period over %d frames: median %.2f ms, 99th percentile %.2f ms, longest %.2f ms\n",
    $frames, $pick->(0.5), $pick->(0.99), $periods[-1];
  printf "CPU, share of one core: game %.1f %%, X server %.1f %%\n", $gameShare, $serverShare;
  my $perFrame = ($g1 - $g0) / $tick * 1000 / $frames;
  my $multiple = $memcpyMs ? $perFrame / $memcpyMs : undef;
  if (defined $multiple) {
    printf "game CPU per frame %.2f ms = %.1f x a memcpy of one frame (%.3f ms)\n", $perFrame,
      $multiple, $memcpyMs;
  } else {
    printf "game CPU per frame %.2f ms (no memcpy measured: build morrowgate_bench beside it)\n",
      $perFrame;
  }
  printf "game resident memory %.1f MiB\n", $rss;
  my $met = sub { $_[0] ? "met" : "NOT met" };
  printf "goals: median 20.0 ms %s; 99th percentile <= 21 ms %s; game <= 2.5 x memcpy a frame %s; " .
    "X server <= 3 %% of a core %s\n", $met->(abs($pick->(0.5) - 20.0) < 0.05),
    $met->($pick->(0.99) <= 21.0), defined $multiple ? $met->($multiple <= 2.5) : "not measured",
    $met->($serverShare <= 3);
' "$game" "$server" "$warmup" "$frames" "$memcpy_ms" || status=$?
echo "load average before: $load_before, after: $(cut -d' ' -f1-3 /proc/loadavg) (2 cores shared)"
kill -TERM "$game" 2>/dev/null || true
for _ in $(seq 150); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
wait "$game" 2>/dev/null || true
game=""
if ((status != 0)); then
  echo "desktop bench: the game did not run its frames" >&2
  sed 's/^/  program: /' "$work/stderr" >&2
fi
# The presenter's own count, over all the frames it put up.
grep -i 'present' "$work/stderr" || true
exit "$status"

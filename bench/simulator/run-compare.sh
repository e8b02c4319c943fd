#!/usr/bin/env bash
# Times Orvane_App against bwbasic and yabasic on the same five workloads (nested loop, prime
# count, GOSUB calls, string building and comparison, 10,000 printed lines) and prints one table
# of medians and ratios, process start included. The three programs run alternately, one run of
# each in turn, so a change in the machine's load falls on all three alike.
# Targets: Orvane_App faster than bwbasic and at most 0.7x yabasic's time on every workload.
# Usage: bench/simulator/run-compare.sh [build-folder]
#   RUNS=n sets the runs per median (default 5), BW_RUNS=n those of bwbasic (default RUNS).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"

# Elapsed times come from the shell's own clock: no process is started to read it.
clock_us() { clock=${EPOCHREALTIME/[.,]/}; }

# Orvane_App reads the program and RUN on standard input, which stays open until the result is
# printed: end of input would end the process at once. Its output is read in blocks, as the
# peers' output is read by the command substitution, by a reader started and answering before
# the clock starts (the shell's own read would take a pipe byte by byte); the wait for the result
# line is one blocking read, as the wait for a peer's end.
time_orvane() {  # program-text expected-line
  local text=$1 expected=$2 fifo="$tmp/ov.fifo" line start found=0 reader keep
  rm -f "$fifo"
  mkfifo "$fifo"
  exec {reader}< <(exec grep --line-buffered -m2 -x -e READY -e "$expected" <"$fifo")
  exec {keep}>"$fifo"
  printf 'READY\n' >&"$keep"
  IFS= read -r -t 60 line <&"$reader"
  clock_us; start=$clock
  coproc OV { exec "$ov" >"$fifo"; }
  printf '%s' "$text" >&"${OV[1]}"
  IFS= read -r -t 300 line <&"$reader" && [[ "$line" == "$expected" ]] && found=1
  clock_us
  exec {OV[1]}>&-
  wait "$OV_PID" 2>/dev/null
  exec {keep}>&- {reader}<&-
  [ $found = 1 ] && echo $(( (clock - start) / 1000 )) || echo -1
}

time_tool() {  # expected-line command...
  local expected=$1 start out
  shift
  clock_us; start=$clock
  out=$("$@" </dev/null 2>&1)
  clock_us
  grep -qx "[[:space:]]*$expected[[:space:]]*" <<<"$out" && echo $(( (clock - start) / 1000 )) || echo -1
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
bw_runs=${BW_RUNS:-$runs}
status=0
printf '%-8s %11s %11s %11s %12s %12s  %s\n' workload orvane_ms bwbasic_ms yabasic_ms ov/bwbasic ov/yabasic verdict
for w in loop:-14656:3000000 primes:3245:3245 gosub:29999:29999 strings:14995:14995 print:10000:10000; do
  IFS=: read -r name ovexp otherexp <<<"$w"
  IFS= read -r -d '' text <"$progs/$name.ov"
  ov_t=() bw_t=() ya_t=()
  for ((i = 0; i < runs; i++)); do
    ov_t+=("$(time_orvane "$text" "$ovexp")")
    ((i < bw_runs)) && bw_t+=("$(time_tool "$otherexp" bwbasic "$progs/$name.bwb")")
    ya_t+=("$(time_tool "$otherexp" yabasic "$progs/$name.yab")")
  done
  t_ov=$(printf '%s\n' "${ov_t[@]}" | median)
  t_bw=$(printf '%s\n' "${bw_t[@]}" | median)
  t_ya=$(printf '%s\n' "${ya_t[@]}" | median)
  verdict=ok
  if [ "$t_ov" -lt 0 ] || [ "$t_bw" -lt 0 ] || [ "$t_ya" -lt 0 ] || [[ " ${ov_t[*]} ${bw_t[*]} ${ya_t[*]} " == *" -1 "* ]]; then
    verdict="WRONG OUTPUT"
  elif [ "$t_ov" -ge "$t_bw" ] || [ $(( 10 * t_ov )) -gt $(( 7 * t_ya )) ]; then
    verdict="TOO SLOW"
  fi
  [ "$verdict" = ok ] || status=1
  printf '%-8s %11s %11s %11s %12s %12s  %s\n' "$name" "$t_ov" "$t_bw" "$t_ya" \
    "$(ratio "$t_ov" "$t_bw" %.3f)" "$(ratio "$t_ov" "$t_ya")" "$verdict"
done
exit $status

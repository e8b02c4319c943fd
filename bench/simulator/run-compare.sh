#!/usr/bin/env bash
# Times Orvane_App against bwbasic and yabasic on the same three workloads (nested loop, prime
# count, GOSUB calls) and prints one table of medians and ratios, process start included.
# Targets: Orvane_App faster than bwbasic on every workload and at most 3x yabasic's time.
# Usage: bench/simulator/run-compare.sh [build-folder]   (RUNS=n sets the runs per median)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"

# Orvane_App reads the program and RUN on standard input, which stays open until the result is
# printed: end of input would end the process at once.
time_orvane() {  # program expected-line [args...]
  local prog=$1 expected=$2 line start end found=0
  shift 2
  start=$(now_ms)
  coproc OV { exec "$ov" "$@"; }
  cat "$prog" >&"${OV[1]}"
  while IFS= read -r -t 300 line <&"${OV[0]}"; do
    [[ "$line" == "$expected" ]] && { found=1; break; }
  done
  end=$(now_ms)
  exec {OV[1]}>&-
  wait "$OV_PID" 2>/dev/null
  [ $found = 1 ] && echo $(( end - start )) || echo -1
}

time_tool() {  # expected-line command...
  local expected=$1 start end out
  shift
  start=$(now_ms)
  out=$("$@" </dev/null 2>&1)
  end=$(now_ms)
  grep -qx "[[:space:]]*$expected[[:space:]]*" <<<"$out" && echo $(( end - start )) || echo -1
}

status=0
printf '%-8s %11s %11s %11s %12s %12s  %s\n' workload orvane_ms bwbasic_ms yabasic_ms ov/bwbasic ov/yabasic verdict
for w in loop:-14656:3000000 primes:3245:3245 gosub:29999:29999; do
  IFS=: read -r name ovexp otherexp <<<"$w"
  t_ov=$(repeat "$runs" time_orvane "$progs/$name.ov" "$ovexp")
  t_bw=$(repeat "${BW_RUNS:-3}" time_tool "$otherexp" bwbasic "$progs/$name.bwb")
  t_ya=$(repeat "$runs" time_tool "$otherexp" yabasic "$progs/$name.yab")
  verdict=ok
  if [ "$t_ov" -lt 0 ] || [ "$t_bw" -lt 0 ] || [ "$t_ya" -lt 0 ]; then
    verdict="WRONG OUTPUT"
  elif [ "$t_ov" -ge "$t_bw" ] || [ "$t_ov" -gt $(( 3 * t_ya )) ]; then
    verdict="TOO SLOW"
  fi
  [ "$verdict" = ok ] || status=1
  printf '%-8s %11s %11s %11s %12s %12s  %s\n' "$name" "$t_ov" "$t_bw" "$t_ya" \
    "$(ratio "$t_ov" "$t_bw" %.3f)" "$(ratio "$t_ov" "$t_ya")" "$verdict"
done
exit $status

#!/usr/bin/env bash
# Orvane_App in the editor's protocol modes and at rest:
#   - a --check run of a full 1024-byte program (64 lines), process start included: target 100 ms;
#   - the three workloads of run-compare.sh under --debug with CONT, timed to "DBG_END:OK":
#     target at most 2x the same workload run interactively;
#   - an idle interactive simulator for 10 s: target under 2 % of one core.
# Usage: bench/simulator/run-protocols.sh [build-folder]   (RUNS=n sets the runs per median)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"

# Sends input (a file, then optional extra text), reads until a line equals done; the elapsed
# milliseconds, or -1 when the line never came or the line before it was not the expected one.
time_session() {  # input-file extra-text done-line expected-previous-line [args...]
  local file=$1 extra=$2 done=$3 before=$4 line prev="" start end found=0
  shift 4
  start=$(now_ms)
  coproc OV { exec "$ov" "$@"; }
  { cat "$file"; printf '%s' "$extra"; } >&"${OV[1]}"
  while IFS= read -r -t 120 line <&"${OV[0]}"; do
    if [[ "$line" == "$done" ]]; then
      [[ -z "$before" || "$prev" == "$before" ]] && found=1
      break
    fi
    [[ "$line" == DBG_VARS:* ]] || prev=$line
  done
  end=$(now_ms)
  exec {OV[1]}>&-
  wait "$OV_PID" 2>/dev/null
  [ $found = 1 ] && echo $(( end - start )) || echo -1
}

# A check run reads its whole input and ends: the file is its standard input.
time_check() {  # input-file expected-output
  local start end out
  start=$(now_ms)
  out=$("$ov" --check <"$1")
  end=$(now_ms)
  [ "$out" = "$2" ] && echo $(( end - start )) || echo -1
}

status=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# A full program: 64 records of 16 bytes.
for ((i = 1; i <= 64; i++)); do echo "$((i * 10)) A=A+1:B=B*2"; done >"$tmp/full.bas"
t_check=$(repeat "$runs" time_check "$tmp/full.bas" "CHECK_DONE:0:0")
verdict=ok
{ [ "$t_check" -lt 0 ] || [ "$t_check" -gt 100 ]; } && { verdict="FAILED"; status=1; }
printf '%-28s %8s ms  target 100 ms  ratio %s  %s\n' "check of a full program" "$t_check" "$(ratio "$t_check" 100)" "$verdict"

printf '%-28s %8s %12s %8s  %s\n' workload debug_ms interactive_ms ratio verdict
for w in loop:-14656 primes:3245 gosub:29999; do
  IFS=: read -r name expected <<<"$w"
  grep -v '^RUN$' "$progs/$name.ov" >"$tmp/$name.prog"
  t_dbg=$(repeat "$runs" time_session "$tmp/$name.prog" $'CONT\n' "DBG_END:OK" "DBG_OUT:$expected" --debug)
  t_int=$(repeat "$runs" time_session "$progs/$name.ov" "" "$expected" "")
  verdict=ok
  if [ "$t_dbg" -lt 0 ] || [ "$t_int" -lt 0 ]; then verdict="WRONG OUTPUT"
  elif [ "$t_dbg" -gt $(( 2 * t_int )) ]; then verdict="TOO SLOW"; fi
  [ "$verdict" = ok ] || status=1
  printf '%-28s %8s %12s %8s  %s\n' "$name" "$t_dbg" "$t_int" "$(ratio "$t_dbg" "$t_int")" "$verdict"
done

# Idle: CPU time of a simulator waiting 10 s for keys, from /proc.
( sleep 10.5 ) | "$ov" >/dev/null &
pid=$!
sleep 10
ticks=$(awk '{print $14 + $15}' "/proc/$pid/stat" 2>/dev/null || echo -1)
wait "$pid" 2>/dev/null
hz=$(getconf CLK_TCK)
pct=$(awk -v t="$ticks" -v hz="$hz" 'BEGIN{printf "%.2f", (t < 0 ? -1 : 100 * t / hz / 10)}')
verdict=ok
awk -v p="$pct" 'BEGIN{exit !(p < 0 || p >= 2)}' && { verdict="FAILED"; status=1; }
printf '%-28s %8s %%  target 2 %%  ratio %s  %s\n' "idle CPU over 10 s" "$pct" "$(ratio "$pct" 2)" "$verdict"
exit $status

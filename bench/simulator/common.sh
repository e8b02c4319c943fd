# Helpers shared by the Orvane_App timing scripts (sourced, not run): the program under test,
# the workload folder, the runs per median, and timing helpers.
build=${1:-build}
ov="$build/bin/Orvane_App"
progs="$here/programs"
runs=${RUNS:-5}
[ -x "$ov" ] || { echo "$(basename "$0"): $ov not built" >&2; exit 1; }

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
median() { sort -n | awk '{a[NR]=$1} END {print (NR ? a[int((NR+1)/2)] : -1)}'; }
ratio() { awk -v a="$1" -v b="$2" -v f="${3:-%.2f}" 'BEGIN{printf f, (b > 0 ? a/b : 0)}'; }
repeat() {  # n command...: the median of n runs
  local n=$1 i
  shift
  for ((i = 0; i < n; i++)); do "$@"; done | median
}

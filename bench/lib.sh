# Functions the benchmark scripts share; sourced by them. median_ms needs RUNS and TMP.

# Median wall time of RUNS runs in milliseconds, after one warm-up run. Output goes to a
# file, never to /dev/null: grep and ugrep stop at the first match there.
median_ms() {
  "$@" >"$TMP/out" 2>&1
  local i t0 t1 times=()
  for ((i = 0; i < RUNS; i++)); do
    t0=$(date +%s%N)
    "$@" >"$TMP/out" 2>&1
    t1=$(date +%s%N)
    times+=($(((t1 - t0) / 1000)))
  done
  printf '%s\n' "${times[@]}" | sort -n |
    awk '{a[NR] = $1} END {m = (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2;
                           printf "%.1f\n", m / 1000}'
}

# A over B with two decimals, 0 when B is 0.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0) ? a / b : 0 }'; }

# The regular files (not links) among NUL-separated paths, sorted.
regular_files() {
  while IFS= read -r -d '' p; do
    [[ -f $p && ! -L $p ]] && printf '%s\0' "$p"
  done | LC_ALL=C sort -z
}

#!/usr/bin/env bash
# Long fuzz runs: each target of the fuzz build for SECONDS, JOBS at a time, starting from its
# corpus in the project. New inputs and findings go to WORKDIR (default a temporary folder):
#   fuzz/run.sh SECONDS [JOBS] [TARGET...]
# Build first: cmake --preset fuzz && cmake --build --preset fuzz
# A finding is a crash-*, leak-* or timeout-* file in WORKDIR/<target>/; it goes into
# fuzz/corpus/<target>/ before its fix.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
secs=${1:?usage: run.sh SECONDS [JOBS] [TARGET...]}
jobs=${2:-4}
shift $(($# >= 2 ? 2 : 1))
bin=${FUZZ_BIN:-$here/../build/fuzz/bin}
work=${WORKDIR:-$(mktemp -d)}
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$bin"/fuzz_*; do targets+=("$(basename "$f" | sed 's/^fuzz_//')"); done
fi
echo "findings and new inputs in $work"
run_one() {
  local t=$1 d=$work/$1
  mkdir -p "$d/corpus"
  (cd "$d" && "$bin/fuzz_$t" -max_total_time="$secs" -timeout=10 -rss_limit_mb=2048 \
     -print_final_stats=1 "$d/corpus" "$here/corpus/$t" >"$d/log" 2>&1) || true
  if compgen -G "$d/crash-*" >/dev/null || compgen -G "$d/leak-*" >/dev/null ||
     compgen -G "$d/timeout-*" >/dev/null || compgen -G "$d/oom-*" >/dev/null; then
    echo "$t: FINDINGS in $d"
  else
    echo "$t: nothing found ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$d/log" | grep -o '[0-9]*$') runs)"
  fi
}
export -f run_one
export secs work bin here
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}'

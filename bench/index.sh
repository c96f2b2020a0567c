#!/usr/bin/env bash
# index.sh [TREE...]: the name index beside plocate, on the same trees, in one run.
#
# For each tree: building the index (mirsek-find --update-index with no index yet) beside
# updatedb.plocate -U TREE with no database yet; a substring and a mask query of
# mirsek-find --index beside plocate -i -b on that database (the index's rule: the name, in
# any case; plain plocate, case-sensitive on the whole path, is shown too), and beside mirsek-find's walk of
# the tree; an update after 1,000 new files (each in another folder) beside updatedb.plocate
# on its database again; the file size per name of both, and the resident memory per name of
# the index (index_bench, which also times each step inside the process). Times are medians
# of RUNS runs after a warm-up (queries by hyperfine; builds: BUILD_RUNS); ratios are ours over the peer's, the
# goal beside them. Each query's files are checked to be plocate's regular files.
#
# Without TREE: the generated trees of 250,000 and 1,000,000 files under ROOT (made by
# make_tree as million.sh makes them, and kept) and the Linux sources at LINUX when there.
#
#   MIRSEK_FIND  the mirsek-find to time (default: build/release/bin/mirsek-find)
#   RUNS BUILD_RUNS  runs per query (default 7) and per build or update (default 3)
#   ROOT LINUX   where the generated trees and the Linux sources are
#   WORD MASK    the query of generated trees (parser_7, *_17.h); LINUX_WORD LINUX_MASK those
#                of the Linux sources (spinlock, *_core.c)
set -u

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
MF=${MIRSEK_FIND:-$HERE/../build/release/bin/mirsek-find}
BIN=$(dirname "$MF")
RUNS=${RUNS:-7}
BUILD_RUNS=${BUILD_RUNS:-3}
ROOT=${ROOT:-/work/trees/million}
LINUX=${LINUX:-/work/tree/linux-source-6.1}
source "$HERE/lib.sh"
for tool in "$MF" "$BIN/index_bench" "$BIN/make_tree"; do
  [[ -x $tool ]] || { echo "index.sh: $tool is missing (a release build)" >&2; exit 2; }
done
for tool in plocate updatedb.plocate hyperfine python3; do
  command -v $tool >/dev/null || { echo "index.sh: $tool is needed (package plocate)" >&2; exit 2; }
done
export LC_ALL=C
TMP=$(mktemp -d "${TMPDIR:-/tmp}/index-bench.XXXXXX") || exit 2
trap 'rm -rf "$TMP"' EXIT

trees=("$@")
if ((${#trees[@]} == 0)); then
  for n in 250000 1000000; do
    dir=$ROOT/files-$n-seed1-f0.001
    if [[ ! -f $dir.done ]]; then
      echo "making $dir ..." >&2
      "$BIN/make_tree" "$dir" --files $n --seed 1 --word mirsekneedle --fraction 0.001 \
        >"$TMP/made" || { echo "index.sh: make_tree failed" >&2; exit 2; }
      mv "$TMP/made" "$dir.done"
    fi
    trees+=("$dir")
  done
  [[ -d $LINUX ]] && trees+=("$LINUX")
fi

# Median wall time in milliseconds of a command run without a shell (hyperfine), for the
# queries: a few milliseconds, which the forks of median_ms would drown.
hf_ms() {
  local cmd
  cmd=$(printf '%q ' "$@")
  hyperfine -N -i -w 3 -r "$RUNS" --export-json "$TMP/hf.json" -- "$cmd" >/dev/null 2>&1 ||
    { echo 0; return; }
  python3 -c 'import json,sys; print("%.1f" % (1000 * json.load(open(sys.argv[1]))["results"][0]["median"]))' \
    "$TMP/hf.json"
}

# The index's own cache folder: the user's index is left alone.
export XDG_CACHE_HOME=$TMP/cache
ROWS=()
row() { ROWS+=("$(printf '%-28s %-26s %10s %10s %7s %s' "$@")"); }

for tree in "${trees[@]}"; do
  tree=${tree%/}
  name=$(basename "$tree")
  word=${WORD:-parser_7}
  mask=${MASK:-*_17.h}
  if [[ $tree == *linux* ]]; then
    word=${LINUX_WORD:-spinlock}
    mask=${LINUX_MASK:-*_core.c}
  fi
  db=$TMP/plocate.db
  ours=(--index-root="$tree")
  echo "== $tree (substring $word, mask $mask)" >&2

  # Builds, each from nothing.
  build_ours() { rm -rf "$XDG_CACHE_HOME"; "$MF" "${ours[@]}" --update-index; }
  build_theirs() { rm -f "$db"; updatedb.plocate -U "$tree" -o "$db"; }
  RUNS_SAVED=$RUNS
  RUNS=$BUILD_RUNS
  b_ours=$(median_ms build_ours)
  b_theirs=$(median_ms build_theirs)
  RUNS=$RUNS_SAVED
  row "$name" "build" "$b_ours" "$b_theirs" "$(ratio "$b_ours" "$b_theirs")" "<= 1.0"

  # Queries: ours from the index, plocate's on its database, and our walk of the tree.
  for kind in substring mask; do
    if [[ $kind == substring ]]; then
      ours_q=(--msk="*$word*")
      theirs_q=("$word")
    else
      ours_q=(--msk="$mask")
      theirs_q=("$mask")
    fi
    q_ours=$(hf_ms "$MF" "${ours[@]}" --index --dir="$tree" "${ours_q[@]}")
    q_theirs=$(hf_ms plocate -i -b -d "$db" "${theirs_q[@]}")
    q_walk=$(hf_ms "$MF" --dir="$tree" "${ours_q[@]}")
    row "$name" "query $kind" "$q_ours" "$q_theirs" "$(ratio "$q_ours" "$q_theirs")" "<= 1.0"
    # plocate at its fastest: case-sensitive, on the whole path (not what the index answers).
    q_fast=$(hf_ms plocate -d "$db" "${theirs_q[@]}")
    row "$name" "query $kind / plocate -c" "$q_ours" "$q_fast" "$(ratio "$q_ours" "$q_fast")" "(other rule)"
    row "$name" "query $kind / our walk" "$q_ours" "$q_walk" "$(ratio "$q_ours" "$q_walk")" "<= 0.1"
    # The same files: plocate's regular files among the paths it names.
    "$MF" "${ours[@]}" --index --dir="$tree" "${ours_q[@]}" -0 2>/dev/null | LC_ALL=C sort -z >"$TMP/a"
    plocate -0 -i -b -d "$db" "${theirs_q[@]}" | regular_files >"$TMP/b"
    cmp -s "$TMP/a" "$TMP/b" ||
      echo "index.sh: $name, $kind: mirsek-find --index and plocate list different files" \
        "($(tr -cd '\0' <"$TMP/a" | wc -c) and $(tr -cd '\0' <"$TMP/b" | wc -c))" >&2
  done

  # An update after 1,000 new files, each in another folder.
  folders=$(find "$tree" -type d | wc -l)
  step=$((folders / 1000 > 1 ? folders / 1000 : 1))
  made=()
  i=0
  while IFS= read -r -d '' d; do
    ((i++ % step == 0)) && made+=("$d/index-bench-$i.txt")
  done < <(find "$tree" -type d -print0)
  # At least 1,000 files: a small tree gets several in a folder.
  for ((j = 0; ${#made[@]} < 1000; j++)); do made+=("${made[j]%.txt}-more.txt"); done
  made=("${made[@]:0:1000}")
  touch "${made[@]}"
  sleep 1
  t0=$(date +%s%N)
  "$MF" "${ours[@]}" --update-index 2>/dev/null
  t1=$(date +%s%N)
  updatedb.plocate -U "$tree" -o "$db"
  t2=$(date +%s%N)
  u_ours=$(awk -v d=$((t1 - t0)) 'BEGIN { printf "%.1f", d / 1e6 }')
  u_theirs=$(awk -v d=$((t2 - t1)) 'BEGIN { printf "%.1f", d / 1e6 }')
  found=$("$MF" "${ours[@]}" --index --dir="$tree" --msk='index-bench-*' 2>/dev/null | wc -l)
  rm -f "${made[@]}"
  "$MF" "${ours[@]}" --update-index 2>/dev/null
  row "$name" "update, ${#made[@]} new files" "$u_ours" "$u_theirs" "$(ratio "$u_ours" "$u_theirs")" \
    "<= 1000 ms (found $found)"

  # Sizes and memory per name.
  "$BIN/index_bench" "$tree/" "$TMP/ib" "$word" "$mask" 0 >"$TMP/ib.txt" 2>/dev/null
  get() { sed -n "s/^$1=//p" "$TMP/ib.txt"; }
  names=$(get names)
  ours_bytes=$(stat -c %s "$XDG_CACHE_HOME"/mirsek/*.idx)
  theirs_bytes=$(stat -c %s "$db")
  fb_ours=$(awk -v a="$ours_bytes" -v n="$names" 'BEGIN { printf "%.1f", a / n }')
  fb_theirs=$(awk -v a="$theirs_bytes" -v n="$names" 'BEGIN { printf "%.1f", a / n }')
  row "$name" "file bytes per name" "$fb_ours" "$fb_theirs" "$(ratio "$fb_ours" "$fb_theirs")" "<= 64 B"
  row "$name" "resident bytes per name" "$(get rss_per_name)" "-" "-" "<= 64 B ($names names)"
  row "$name" "in process: build" "$(get build_ms)" "-" "-" ""
  row "$name" "in process: load" "$(get load_ms)" "-" "-" ""
  row "$name" "in process: query substring" "$(get query_sub_ms)" "-" "-" "$(get query_sub_hits) hits"
  row "$name" "in process: query mask" "$(get query_mask_ms)" "-" "-" "$(get query_mask_hits) hits"
done

echo
printf '%-28s %-26s %10s %10s %7s %s\n' tree measure "ours ms" "peer ms" ratio goal
printf '%s\n' "${ROWS[@]}"
echo "(peer: plocate / updatedb.plocate on the same tree, or our walk where named; $(nproc) processors," \
  "load $(cut -d' ' -f1-3 /proc/loadavg))"

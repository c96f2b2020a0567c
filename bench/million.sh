#!/usr/bin/env bash
# million.sh [--load N] [ROOT]: mirsek-find on generated trees of 250,000, 500,000 and 1,000,000 files,
# warm cache, beside the peers, to read off whether the time per file and the peak memory stay
# the same as the tree grows.
#
# The trees are made by make_tree under ROOT (default /work/trees/million; each takes a few GB,
# so not /tmp) and kept: a tree made before with the same arguments is used again. On each
# tree, one row per search:
#   mask *.c, no words   --threads=1 beside find -iname,   the default beside fdfind
#   a rare word          --threads=1 beside rg -j1,        the default beside rg
# Every command runs once to warm the cache, then RUNS times, each mirsek-find run right
# before its peer's, so a change in the machine's load falls on both. Times are medians;
# the ratio is the median of the paired runs' ratios (above 1 we are slower); peak is the
# largest resident memory of the runs (/usr/bin/time %M).
#
#   --load N     N busy loops compete for the processors through the whole run (N = the
#                cores shows how the search fares on a machine busy with other work)
#   MIRSEK_FIND  the mirsek-find to time (default: build/release/bin/mirsek-find)
#   MAKE_TREE    the make_tree to build trees with (default: beside MIRSEK_FIND)
#   RUNS         timed runs per command (default 5)
#   SIZES        the tree sizes (default "250000 500000 1000000")
#   WORD MASK    the rare word make_tree plants and the mask (mirsekneedle, *.c)
set -u

LOAD=0
if [[ ${1:-} == --load ]]; then
  LOAD=${2:-}
  shift 2 || true
  [[ $LOAD =~ ^[0-9]+$ ]] || { echo "million.sh: --load takes a count of busy loops" >&2; exit 2; }
fi
if [[ $# -gt 1 || ${1:-} == -h || ${1:-} == --help ]]; then
  echo "usage: $0 [--load N] [ROOT]   (where the trees are made and kept; default /work/trees/million)" >&2
  exit 2
fi
ROOT=${1:-/work/trees/million}
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
MF=${MIRSEK_FIND:-$HERE/../build/release/bin/mirsek-find}
MT=${MAKE_TREE:-$(dirname "$MF")/make_tree}
RUNS=${RUNS:-5}
SIZES=${SIZES:-250000 500000 1000000}
WORD=${WORD:-mirsekneedle}
MASK=${MASK:-*.c}
SEED=1
FRACTION=0.001  # about one file in a thousand holds the word: a rare word
[[ -x $MF ]] || { echo "million.sh: no mirsek-find at $MF (set MIRSEK_FIND)" >&2; exit 2; }
[[ -x $MT ]] || { echo "million.sh: no make_tree at $MT (set MAKE_TREE)" >&2; exit 2; }
[[ -x /usr/bin/time ]] || { echo "million.sh: /usr/bin/time is needed (package time)" >&2; exit 2; }
have() { command -v "$1" >/dev/null; }
export LC_ALL=C
mkdir -p "$ROOT" || exit 2
# The output of a search goes to a file (grep-like tools stop at the first match when it is
# /dev/null); beside the trees, as a million paths do not belong in a small /tmp.
TMP=$(mktemp -d "$ROOT/.million.XXXXXX") || exit 2
LOADERS=()
stop_load() { [[ ${#LOADERS[@]} -gt 0 ]] && kill "${LOADERS[@]}" 2>/dev/null; rm -rf "$TMP"; }
trap stop_load EXIT

# The tree of N files, made unless a finished one with the same arguments is there. The
# stamp beside it is written last, so a tree cut short is made again (make_tree writes the
# same files over).
tree_of() {
  local n=$1 dir="$ROOT/files-$1-seed$SEED-f$FRACTION"
  if [[ ! -f $dir.done ]]; then
    echo "making $dir ..." >&2
    "$MT" "$dir" --files "$n" --seed "$SEED" --word "$WORD" --fraction "$FRACTION" \
      >"$TMP/made" || { echo "million.sh: make_tree failed" >&2; exit 2; }
    mv "$TMP/made" "$dir.done"
  fi
  echo "$dir"
}

# One timed run: its wall time in microseconds and peak resident KB into $T and $KB, its
# output lines into $LINES.
timed() {
  local t0 t1
  t0=$(date +%s%N)
  /usr/bin/time -f %M -o "$TMP/mem" "$@" >"$TMP/out" 2>/dev/null
  t1=$(date +%s%N)
  T=$(((t1 - t0) / 1000))
  KB=$(tail -n1 "$TMP/mem")
  LINES=$(wc -l <"$TMP/out")
}

median() { sort -g | awk '{a[NR] = $1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }

# One row: LABEL PEER-NAME FILES -- MIRSEK-ARGS... -- PEER-COMMAND...
row() {
  local label=$1 pname=$2 files=$3
  shift 3
  local margs=() peer=()
  [[ $1 == -- ]] && shift
  while [[ $# -gt 0 && $1 != -- ]]; do margs+=("$1"); shift; done
  shift
  peer=("$@")
  local mts=() pts=() ratios=() peak=0 ppeak=0 mrows prows i
  timed "$MF" "${margs[@]}"  # warm-up
  timed "${peer[@]}"
  for ((i = 0; i < RUNS; i++)); do
    timed "$MF" "${margs[@]}"
    mts+=("$T")
    ((KB > peak)) && peak=$KB
    mrows=$LINES
    timed "${peer[@]}"
    pts+=("$T")
    ((KB > ppeak)) && ppeak=$KB
    prows=$LINES
    ratios+=("$(awk -v a="${mts[-1]}" -v b="$T" 'BEGIN {printf "%.4f", a / b}')")
  done
  local m p r
  m=$(printf '%s\n' "${mts[@]}" | median)
  p=$(printf '%s\n' "${pts[@]}" | median)
  r=$(printf '%s\n' "${ratios[@]}" | median)
  awk -v l="$label" -v f="$files" -v m="$m" -v pk="$peak" -v pn="$pname" -v p="$p" -v r="$r" \
    -v ppk="$ppeak" -v mr="$mrows" -v pr="$prows" 'BEGIN {
      printf "| %s | %d | %.3f | %.3f | %.1f | %s | %.3f | %.1f | %.2f | %d / %d |\n",
             l, f, m / 1e6, m / 1e3 / (f / 1000), pk / 1024, pn, p / 1e6, ppk / 1024, r, mr, pr }'
}

echo "million.sh: $(date -u '+%Y-%m-%d %H:%M UTC'), runs: $RUNS, $(nproc) processors, busy loops: $LOAD"
echo "mirsek-find: $MF ($("$MF" --version 2>/dev/null)); default threads as its --help says"
echo "load before: $(uptime | sed 's/.*load average: //')"
TREES=()
for n in $SIZES; do TREES+=("$(tree_of "$n")") || exit 2; done
# The busy loops start once the trees are made.
for ((i = 0; i < LOAD; i++)); do
  (exec -a million-busy-loop bash -c 'while :; do :; done') &
  LOADERS+=($!)
done
echo
echo "| search | files | mirsek-find s | ms per 1,000 files | peak MB | peer | peer s | peer peak MB | ratio | rows (ours / peer's) |"
echo "|---|---|---|---|---|---|---|---|---|---|"
i=0
for n in $SIZES; do
  tree=${TREES[i]}
  i=$((i + 1))
  files=$(find "$tree" -type f | wc -l)
  row "mask $MASK, one thread" "find -iname" "$files" -- --dir="$tree" --msk="$MASK" --cmd=S \
    --threads=1 -- find "$tree" -iname "$MASK"
  if have fdfind; then
    row "mask $MASK, default threads" "fdfind" "$files" -- --dir="$tree" --msk="$MASK" --cmd=S \
      -- fdfind -HI -g -i "$MASK" "$tree"
  fi
  if have rg; then
    row "rare word, one thread" "rg -j1" "$files" -- --dir="$tree" --qry="$WORD" --cmd=SC \
      --threads=1 -- rg -uuu -l -F -j1 -- "$WORD" "$tree"
    row "rare word, default threads" "rg" "$files" -- --dir="$tree" --qry="$WORD" --cmd=SC \
      -- rg -uuu -l -F -- "$WORD" "$tree"
  fi
  echo "load after $files files: $(uptime | sed 's/.*load average: //')" >&2
done
echo
echo "load after: $(uptime | sed 's/.*load average: //')"

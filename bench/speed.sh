#!/usr/bin/env bash
# speed.sh [--load N] TREE: times mirsek-find beside the peers that are installed (grep, rg,
# ugrep, find, fdfind) on the searches below, warm cache, and prints the ratio table: our
# median time over the peer's (above 1 we are slower). Every search lists files, subfolders
# included. Then the floor table: each search on one thread and on all cores beside the floor
# program (bench/floor.cpp: read every folder, open, fstat, read and close every file, and
# nothing else; for the mask, only read every folder), run in pairs, ours right before the floor's, with the median of the pairs'
# ratios, and the peak memory of our runs.
#
#   --load N     N busy loops compete for the processors through the whole run (N = the
#                cores shows how the search fares on a machine busy with other work)
#   MIRSEK_FIND  the mirsek-find to time (default: build/release/bin/mirsek-find)
#   MIRSEK_ARGS  more arguments for every mirsek-find run (for instance --threads=1)
#   RUNS         timed runs per command, after one warm-up (default 5)
#   RARE COMMON WHOLE THREE PHRASE RAREPHRASE MASK   the words and the mask (defaults below)
#   REGEX UWORD  the expression and the --unicode-case word of the paired rows
#   STRACE=1     also count mirsek-find's system calls per file examined (strace -f -c)
#   FLOOR        the floor program (default: beside MIRSEK_FIND); no floor table without it
set -u

LOAD=0
if [[ ${1:-} == --load ]]; then
  LOAD=${2:-}
  shift 2 || true
  [[ $LOAD =~ ^[0-9]+$ ]] || { echo "speed.sh: --load takes a count of busy loops" >&2; exit 2; }
fi
if [[ $# -ne 1 || $1 == -h || $1 == --help ]]; then
  echo "usage: $0 [--load N] TREE   (a real source tree, or one made by make_tree)" >&2
  exit 2
fi
TREE=$1
while [[ ${#TREE} -gt 1 && $TREE == */ ]]; do TREE=${TREE%/}; done
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
MF=${MIRSEK_FIND:-$HERE/../build/release/bin/mirsek-find}
read -r -a MARGS <<<"${MIRSEK_ARGS:-}"
RUNS=${RUNS:-5}
RARE=${RARE:-mirsekneedle}
COMMON=${COMMON:-return}
WHOLE=${WHOLE:-len}
THREE=${THREE:-int char void}
PHRASE=${PHRASE:-return 0}
RAREPHRASE=${RAREPHRASE:-kernel panic}
MASK=${MASK:-*.c}
[[ -d $TREE ]] || { echo "speed.sh: not a folder: $TREE" >&2; exit 2; }
[[ -x $MF ]] || { echo "speed.sh: no mirsek-find at $MF (set MIRSEK_FIND)" >&2; exit 2; }
have() { command -v "$1" >/dev/null; }
export LC_ALL=C
TMP=$(mktemp -d)
LOADERS=()
stop_load() { [[ ${#LOADERS[@]} -gt 0 ]] && kill "${LOADERS[@]}" 2>/dev/null; rm -rf "$TMP"; }
trap stop_load EXIT
for ((i = 0; i < LOAD; i++)); do
  (exec -a speed-busy-loop bash -c 'while :; do :; done') &
  LOADERS+=($!)
done
CORES=$(nproc)
FLOORBIN=${FLOOR:-$(dirname "$MF")/floor}

. "$HERE/lib.sh"

# mirsek-find with the search's letters and mode.
mf() { "$MF" --dir="$TREE" "${MARGS[@]}" "$@"; }

# A peer's search of all of three words: the files with the first, then the second among
# them, then the third.
all3() {
  local tool=$1
  shift
  read -r -a W <<<"$THREE"
  case $tool in
    grep) grep -rlFZ "$@" -- "${W[0]}" "$TREE" | xargs -0r grep -lFZ -- "${W[1]}" |
            xargs -0r grep -lF -- "${W[2]}" ;;
    rg1) rg -uuu -l -0 -F -j1 -- "${W[0]}" "$TREE" | xargs -0r rg -uuu -l -0 -F -j1 -- "${W[1]}" |
           xargs -0r rg -uuu -l -F -j1 -- "${W[2]}" ;;
    rg) rg -uuu -l -0 -F -- "${W[0]}" "$TREE" | xargs -0r rg -uuu -l -0 -F -- "${W[1]}" |
          xargs -0r rg -uuu -l -F -- "${W[2]}" ;;
    rgN) rg -uuu -l -0 -F -j"$CORES" -- "${W[0]}" "$TREE" |
           xargs -0r rg -uuu -l -0 -F -j"$CORES" -- "${W[1]}" |
           xargs -0r rg -uuu -l -F -j"$CORES" -- "${W[2]}" ;;
    ugrep) ugrep -rlF --null -J1 -- "${W[0]}" "$TREE" | xargs -0r ugrep -lF --null -J1 -- "${W[1]}" |
             xargs -0r ugrep -lF -J1 -- "${W[2]}" ;;
  esac
}

# One word search for a peer: TOOL WORD [i|w]
peer() {
  local tool=$1 word=$2 how=${3:-} o=()
  [[ $how == i ]] && o=(-i)
  [[ $how == w ]] && o=(-w)
  case $tool in
    grep) grep -rlF "${o[@]}" -- "$word" "$TREE" ;;
    rg1) rg -uuu -l -F -j1 "${o[@]}" -- "$word" "$TREE" ;;
    rg) rg -uuu -l -F "${o[@]}" -- "$word" "$TREE" ;;
    rgN) rg -uuu -l -F -j"$CORES" "${o[@]}" -- "$word" "$TREE" ;;
    ugrep) ugrep -rlF -J1 "${o[@]}" -- "$word" "$TREE" ;;
  esac
}

PEERS=()
have grep && PEERS+=(grep)
have rg && PEERS+=(rg1 rg rgN)
have ugrep && PEERS+=(ugrep)
declare -A NAME=([grep]="grep -rlF" [rg1]="rg -j1" [rg]="rg (all cores)" [rgN]="rg -j$CORES"
                 [ugrep]="ugrep -J1")

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else printf "-" }'; }

FILES=$(find "$TREE" -type f 2>/dev/null | wc -l)
echo "tree: $TREE ($FILES files)   runs: $RUNS   busy loops: $LOAD   cores: $CORES"
echo "load: $(uptime)"
echo "mirsek-find: $MF ${MARGS[*]}"
echo
header="| search | mirsek-find ms |"
rule="|---|---|"
for p in "${PEERS[@]}"; do header+=" ${NAME[$p]} |"; rule+="---|"; done
header+=" find -iname | fdfind (all cores) |"
rule+="---|---|"
echo "$header"
echo "$rule"

row() {
  local label=$1 m=$2
  shift 2
  local line="| $label | $m |"
  for t in "$@"; do line+=" $(ratio "$m" "$t") |"; done
  echo "$line"
}

word_row() {  # LABEL WORD HOW MIRSEK-ARGS...
  local label=$1 word=$2 how=$3
  shift 3
  local m times=() p
  m=$(median_ms mf "$@")
  for p in "${PEERS[@]}"; do times+=("$(median_ms peer "$p" "$word" "$how")"); done
  row "$label" "$m" "${times[@]}" "" ""
}

word_row "one rare word, case-sensitive" "$RARE" "" --qry="$RARE" --cmd=SC
word_row "the same, ignoring case" "$RARE" i --qry="$RARE" --cmd=S
word_row "a common word ($COMMON)" "$COMMON" "" --qry="$COMMON" --cmd=SC
word_row "whole word ($WHOLE)" "$WHOLE" w --qry="$WHOLE" --cmd=SWC
m=$(median_ms mf --qry="$THREE" --mtc=ALL --cmd=SC)
times=()
for p in "${PEERS[@]}"; do times+=("$(median_ms all3 "$p")"); done
row "all of three words ($THREE)" "$m" "${times[@]}" "" ""
word_row "an exact phrase ($PHRASE)" "$PHRASE" "" --qry="$PHRASE" --mtc=EXACT --cmd=SC
word_row "a rare phrase ($RAREPHRASE)" "$RAREPHRASE" "" --qry="$RAREPHRASE" --mtc=EXACT --cmd=SC
m=$(median_ms mf --msk="$MASK" --cmd=S)
f=$(median_ms find "$TREE" -iname "$MASK")
fd=""
have fdfind && fd=$(median_ms fdfind -HI -g -i "$MASK" "$TREE")
line="| mask $MASK, no words | $m |"
for p in "${PEERS[@]}"; do line+=" |"; done
line+=" $(ratio "$m" "$f") | $( [[ -n $fd ]] && ratio "$m" "$fd") |"
echo "$line"

# Regular expressions and --unicode-case: ours against rg in alternating pairs (ours, then
# the peer's), the ratio the median of the pairs'; --unicode-case against the same search
# without it. Then our file lists against rg -uuu -l on a table of expressions.
REGEX=${REGEX:-PM_[A-Z]+_RESUME}
UWORD=${UWORD:-spinlock}
paired() {  # "A ..." "B ...": median ms of each and the median of the pairs' ratios
  local i a b t0 t1 rs=()
  eval "$1" >"$TMP/out" 2>&1
  eval "$2" >"$TMP/out" 2>&1
  for ((i = 0; i < RUNS; i++)); do
    t0=$(date +%s%N); eval "$1" >"$TMP/out" 2>&1; t1=$(date +%s%N)
    a=$(((t1 - t0) / 1000))
    t0=$(date +%s%N); eval "$2" >"$TMP/out" 2>&1; t1=$(date +%s%N)
    b=$(((t1 - t0) / 1000))
    rs+=("$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.4f", a / b }') $a $b")
  done
  printf '%s\n' "${rs[@]}" | sort -n | awk '{r[NR] = $1; x[NR] = $2; y[NR] = $3}
    END {k = int((NR + 1) / 2); printf "%.1f | %.1f | %.2f", x[k] / 1000, y[k] / 1000, r[k]}'
}
if have rg; then
  echo
  echo "regular expressions and Unicode case, paired runs; ratio = ours / the other (load: $(cut -d' ' -f1-3 /proc/loadavg))"
  echo
  echo "| search | mirsek-find ms | other ms | ratio |"
  echo "|---|---|---|---|"
  q=$(printf '%q' "$REGEX")
  echo "| --regex $REGEX, case-sensitive / rg -uuu -l | $(paired "mf --regex --qry=$q --cmd=SC" "rg -uuu -l -- $q $(printf '%q' "$TREE")") |"
  echo "| --regex $REGEX / rg -uuu -l -i | $(paired "mf --regex --qry=$q" "rg -uuu -l -i -- $q $(printf '%q' "$TREE")") |"
  echo "| --unicode-case $UWORD / without | $(paired "mf --unicode-case --qry=$UWORD" "mf --qry=$UWORD") |"
  echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
  # The same files as rg, none more: expressions with literals, without, with k and s.
  for e in "PM_[A-Z]+_RESUME|SC|" "PM_[A-Z]+_RESUME|S|-i" "spin_(un)?lock_irq(save)?|SC|" \
           "^#include <linux/[a-z]+\.h>$|SC|" "kfree\(.*\);$|SC|" "[0-9]{8,}|SC|" \
           "(?i)mask|SC|" "struct [a-z_]+ \{$|S|-i" "k+s+|S|-i" "\p{Greek}|SC|" \
           "static int [a-z_]+_suspend\(|S|-i" "^[a-z]+_RESUME|SC|"; do
    IFS='|' read -r x c o <<<"$e"
    # rg without -L lists no file through a link, which we list: links are left out.
    mf --regex --qry="$x" --cmd="$c" 2>/dev/null | while IFS= read -r p; do
      [[ -L $p ]] || printf '%s\n' "$p"
    done | LC_ALL=C sort >"$TMP/ours"
    rg -uuu -l $o -- "$x" "$TREE" 2>/dev/null | LC_ALL=C sort >"$TMP/rg"
    if cmp -s "$TMP/ours" "$TMP/rg"; then
      echo "  same files as rg: $x ($c) $(wc -l <"$TMP/ours")"
    else
      echo "  DIFFERENT from rg: $x ($c): $(comm -23 "$TMP/ours" "$TMP/rg" | wc -l) only ours, $(comm -13 "$TMP/ours" "$TMP/rg" | wc -l) only rg's"
    fi
  done
fi

# The floor table: ours over the floor, in pairs (ours, then the floor's), one thread and all
# cores; the ratio is the median of the pairs' ratios, the peak our largest resident memory.
pair() {  # FLOOR-THREADS FLOOR-MODE MIRSEK-ARGS...
  local ft=$1 fm=$2 i a b t0 t1 rs=() peak=0 m
  shift 2
  "$FLOORBIN" "$TREE" --threads "$ft" $fm >"$TMP/out" 2>&1
  for ((i = 0; i < RUNS; i++)); do
    t0=$(date +%s%N)
    /usr/bin/time -f %M -o "$TMP/rss" "$MF" --dir="$TREE" "$@" >"$TMP/out" 2>&1
    t1=$(date +%s%N)
    a=$((t1 - t0))
    m=$(tail -n1 "$TMP/rss")
    [[ $m =~ ^[0-9]+$ && $m -gt $peak ]] && peak=$m
    t0=$(date +%s%N)
    "$FLOORBIN" "$TREE" --threads "$ft" $fm >"$TMP/out" 2>&1
    t1=$(date +%s%N)
    b=$((t1 - t0))
    rs+=("$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.4f", a / b }') $((a / 1000)) $((b / 1000))")
  done
  printf '%s\n' "${rs[@]}" | sort -n | awk -v peak="$peak" '{r[NR] = $1; x[NR] = $2; y[NR] = $3}
    END {k = int((NR + 1) / 2); printf "%.1f | %.1f | %.2f | %.1f", x[k] / 1000, y[k] / 1000, r[k], peak / 1024}'
}
if [[ -x $FLOORBIN && -x /usr/bin/time ]]; then
  echo
  echo "floor: $FLOORBIN (1 and $CORES threads); ratio = ours / floor, median of paired runs"
  echo
  echo "| search | threads | mirsek-find ms | floor ms | ratio | peak MB |"
  echo "|---|---|---|---|---|---|"
  for search in "one rare word|--qry=$RARE --cmd=SC" "ignoring case|--qry=$RARE --cmd=S" \
              "an exact phrase ($RAREPHRASE)|--qry=$RAREPHRASE --mtc=EXACT --cmd=SC" \
              "mask $MASK, no words|--msk=$MASK --cmd=S"; do
    label=${search%%|*}
    # the phrase holds a blank: split only at the option boundaries
    mapfile -t A < <(printf '%s\n' "${search#*|}" | sed 's/ --/\n--/g')
    # a search of names reads no file: its floor only reads the folders
    fm=""
    [[ $label == mask* ]] && fm=--names
    echo "| $label | 1 | $(pair 1 "$fm" "${MARGS[@]}" --threads=1 "${A[@]}") |"
    echo "| $label | all | $(pair "$CORES" "$fm" "${MARGS[@]}" "${A[@]}") |"
  done
fi

if [[ ${STRACE:-0} == 1 ]] && have strace; then
  echo
  echo "system calls (strace -f -c):"
  for args in "--qry=$RARE --cmd=SC" "--msk=$MASK --cmd=S"; do
    read -r -a A <<<"$args"
    strace -f -c -o "$TMP/strace" "$MF" --dir="$TREE" "${MARGS[@]}" "${A[@]}" \
      2>"$TMP/status" >"$TMP/out"
    calls=$(awk '$NF == "total" {print $4}' "$TMP/strace")
    examined=$(tail -n1 "$TMP/status" | cut -f1)
    printf '  %-34s %s calls: %s per regular file, %s per entry examined\n' "$args" "$calls" \
      "$(ratio "$calls" "$FILES")" "$(ratio "$calls" "$examined")"
  done
fi

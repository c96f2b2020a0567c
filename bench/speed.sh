#!/usr/bin/env bash
# speed.sh TREE: times mirsek-find beside the peers that are installed (grep, rg, ugrep, find,
# fdfind) on the searches below, warm cache, and prints the ratio table: our median time over
# the peer's (above 1 we are slower). Every search lists files, subfolders included.
#
#   MIRSEK_FIND  the mirsek-find to time (default: build/release/bin/mirsek-find)
#   MIRSEK_ARGS  more arguments for every mirsek-find run (for instance --threads=1)
#   RUNS         timed runs per command, after one warm-up (default 5)
#   RARE COMMON WHOLE THREE PHRASE RAREPHRASE MASK   the words and the mask (defaults below)
#   STRACE=1     also count mirsek-find's system calls per file examined (strace -f -c)
set -u

if [[ $# -ne 1 || $1 == -h || $1 == --help ]]; then
  echo "usage: $0 TREE   (a real source tree, or one made by make_tree)" >&2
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
trap 'rm -rf "$TMP"' EXIT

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
    ugrep) ugrep -rlF -J1 "${o[@]}" -- "$word" "$TREE" ;;
  esac
}

PEERS=()
have grep && PEERS+=(grep)
have rg && PEERS+=(rg1 rg)
have ugrep && PEERS+=(ugrep)
declare -A NAME=([grep]="grep -rlF" [rg1]="rg -j1" [rg]="rg (all cores)" [ugrep]="ugrep -J1")

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else printf "-" }'; }

FILES=$(find "$TREE" -type f 2>/dev/null | wc -l)
echo "tree: $TREE ($FILES files)   runs: $RUNS"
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

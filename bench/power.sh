#!/usr/bin/env bash
# power.sh TREE: times the added search options of mirsek-find beside ripgrep, side by side in
# one run, on a warm cache, and checks that mirsek-find and grep list the same files:
#   a regex with a required literal (PM_[A-Z]+_RESUME) against rg -j1 and rg on all cores,
#   a regex without one ([a-z]+_[0-9]{4}) against rg -j1,
#   a word with --unicode-case against the same word without it,
#   the whole tree against the same search with --skip-dir=.git (and the share of bytes
#   below the .git folders).
#
#   MIRSEK_FIND  the mirsek-find to time (default: build/release/bin/mirsek-find)
#   MIRSEK_ARGS  more arguments for every mirsek-find run (for instance --threads=1)
#   RUNS         timed runs per command (default 5)
#   WORD         the word of the Unicode comparison (default: spinlock; its "s" and "k" fold
#                beyond ASCII, to the long s and the Kelvin sign, so the Unicode comparison
#                runs: a word like "mutex" is left to the word finder and costs nothing more)
set -u

if [[ $# -ne 1 || $1 == -h || $1 == --help ]]; then
  echo "usage: $0 TREE" >&2
  exit 2
fi
TREE=$1
while [[ ${#TREE} -gt 1 && $TREE == */ ]]; do TREE=${TREE%/}; done
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
MF=${MIRSEK_FIND:-$HERE/../build/release/bin/mirsek-find}
read -r -a MARGS <<<"${MIRSEK_ARGS:-}"
RUNS=${RUNS:-5}
WORD=${WORD:-spinlock}
[[ -d $TREE ]] || { echo "power.sh: not a folder: $TREE" >&2; exit 2; }
[[ -x $MF ]] || { echo "power.sh: no mirsek-find at $MF (set MIRSEK_FIND)" >&2; exit 2; }
command -v rg >/dev/null || { echo "power.sh: needs rg (ripgrep)" >&2; exit 2; }
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

. "$HERE/lib.sh"

mf() { env LC_ALL=C.UTF-8 "$MF" --dir="$TREE" "${MARGS[@]}" "$@"; }
rg1() { rg -uuu -l -j1 "$@" "$TREE"; }
rgN() { rg -uuu -l "$@" "$TREE"; }

echo "tree: $TREE   runs: $RUNS   mirsek-find: $MF ${MARGS[*]}   cores: $(nproc)"
STATUS=0
for e in 'PM_[A-Z]+_RESUME' '[a-z]+_[0-9]{4}'; do
  mf --regex --cmd=SC --qry="$e" --print0 2>/dev/null | regular_files >"$TMP/m"
  LC_ALL=C.UTF-8 grep -rlE -Z -- "$e" "$TREE" 2>/dev/null | regular_files >"$TMP/g"
  if cmp -s "$TMP/m" "$TMP/g"; then same="same $(tr -cd '\0' <"$TMP/m" | wc -c) files as grep -E"
  else same="DIFFERENT from grep -E"; STATUS=1; fi
  m=$(median_ms mf --regex --cmd=SC --qry="$e")
  r1=$(median_ms rg1 -e "$e")
  rn=$(median_ms rgN -e "$e")
  echo
  echo "regex $e: mirsek-find lists the $same"
  printf '  %-34s %9s ms\n' "mirsek-find --regex" "$m"
  printf '  %-34s %9s ms   mirsek-find / rg -j1: %sx\n' "rg -uuu -l -j1" "$r1" "$(ratio "$m" "$r1")"
  printf '  %-34s %9s ms   mirsek-find / rg:     %sx\n' "rg -uuu -l" "$rn" "$(ratio "$m" "$rn")"
done

off=$(median_ms mf --cmd=S --qry="$WORD")
on=$(median_ms mf --cmd=S --qry="$WORD" --unicode-case)
echo
echo "word $WORD, case-insensitive"
printf '  %-34s %9s ms\n' "mirsek-find" "$off"
printf '  %-34s %9s ms   on / off: %sx\n' "mirsek-find --unicode-case" "$on" "$(ratio "$on" "$off")"

all=$(median_ms mf --cmd=S --qry="$WORD")
skip=$(median_ms mf --cmd=S --qry="$WORD" --skip-dir=.git)
total=$(du -sb "$TREE" | cut -f1)
git=$(find "$TREE" -type d -name .git -prune -print0 | du -sbc --files0-from=- 2>/dev/null |
  tail -1 | cut -f1)
echo
echo "--skip-dir=.git: ${git:-0} of $total bytes below .git folders ($(ratio "${git:-0}" "$total") of the tree)"
printf '  %-34s %9s ms\n' "mirsek-find" "$all"
printf '  %-34s %9s ms   skip / all: %sx\n' "mirsek-find --skip-dir=.git" "$skip" "$(ratio "$skip" "$all")"
echo
echo "(a ratio below 1 means mirsek-find took less time)"
exit $STATUS

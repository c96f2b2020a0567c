#!/usr/bin/env bash
# compare.sh TREE [WORD]: times mirsek-find beside grep and ripgrep on one tree and one word,
# case-sensitive and case-insensitive, on a warm cache, and checks that mirsek-find and grep
# list the same regular files.
#
#   MIRSEK_FIND  the mirsek-find to time (default: build/release/bin/mirsek-find)
#   RUNS         timed runs per command (default 10)
set -u

if [[ $# -lt 1 || $# -gt 2 || $1 == -h || $1 == --help ]]; then
  echo "usage: $0 TREE [WORD]   (WORD defaults to mirsekneedle, the word make_tree plants)" >&2
  exit 2
fi
TREE=$1
while [[ ${#TREE} -gt 1 && $TREE == */ ]]; do TREE=${TREE%/}; done
WORD=${2:-mirsekneedle}
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
MF=${MIRSEK_FIND:-$HERE/../build/release/bin/mirsek-find}
RUNS=${RUNS:-10}
[[ -d $TREE ]] || { echo "compare.sh: not a folder: $TREE" >&2; exit 2; }
[[ -x $MF ]] || { echo "compare.sh: no mirsek-find at $MF (set MIRSEK_FIND)" >&2; exit 2; }
HAVE_RG=0; command -v rg >/dev/null && HAVE_RG=1
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

# The same search for every tool: the word as one literal text, every file, subfolders.
mirsek() { env LC_ALL=C "$MF" --dir="$TREE" --qry="$WORD" --mtc=EXACT "$@"; }
grep_() { env LC_ALL=C grep -rlF "$@" -- "$WORD" "$TREE"; }
rg1() { rg -uuu -l -F -j1 "$@" -- "$WORD" "$TREE"; }
rgN() { rg -uuu -l -F "$@" -- "$WORD" "$TREE"; }

. "$HERE/lib.sh"

echo "tree: $TREE   word: $WORD   runs: $RUNS   mirsek-find: $MF"
STATUS=0
for mode in sensitive insensitive; do
  if [[ $mode == sensitive ]]; then mopt=(--cmd=SC); gopt=(); else mopt=(--cmd=S); gopt=(-i); fi

  mirsek "${mopt[@]}" --print0 2>/dev/null | regular_files >"$TMP/mirsek"
  grep_ "${gopt[@]}" -Z 2>/dev/null | regular_files >"$TMP/grep"
  count=$(tr -cd '\0' <"$TMP/mirsek" | wc -c)
  if cmp -s "$TMP/mirsek" "$TMP/grep"; then
    same="same $count regular files as grep"
  else
    same="DIFFERENT from grep ($count vs $(tr -cd '\0' <"$TMP/grep" | wc -c) regular files)"
    STATUS=1
  fi

  m=$(median_ms mirsek "${mopt[@]}")
  g=$(median_ms grep_ "${gopt[@]}")
  echo
  echo "case-$mode: mirsek-find lists the $same"
  printf '  %-28s %9s ms\n' "mirsek-find" "$m"
  printf '  %-28s %9s ms   %5.2fx mirsek-find\n' "grep -rlF" "$g" "$(ratio "$g" "$m")"
  if [[ $HAVE_RG == 1 ]]; then
    r1=$(median_ms rg1 "${gopt[@]}")
    rn=$(median_ms rgN "${gopt[@]}")
    printf '  %-28s %9s ms   %5.2fx mirsek-find\n' "rg -uuu -l -F -j1" "$r1" "$(ratio "$r1" "$m")"
    printf '  %-28s %9s ms   %5.2fx mirsek-find\n' "rg -uuu -l -F" "$rn" "$(ratio "$rn" "$m")"
  fi
done
echo
echo "(a ratio above 1 means the other tool took longer than mirsek-find)"
exit $STATUS

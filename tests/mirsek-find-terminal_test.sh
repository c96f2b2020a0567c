#!/usr/bin/env bash
# mirsek-find on a terminal and its short options: the progress line measured in display
# columns (CJK and emoji take two), -0 the same as --print0. $1 is the folder of the programs.
set -u
BIN=${1:?usage: mirsek-find-terminal_test.sh BINDIR}
MF=$BIN/mirsek-find
export LC_ALL=C TZ=UTC  # the width must not depend on the user's locale

T=$(mktemp -d)
T=$(cd "$T" && pwd -P)
trap 'rm -rf "$T"' EXIT
. "$(dirname "${BASH_SOURCE[0]}")/support/checks.sh"

# ---- -0 ----
mkdir -p "$T/z/sub"
printf 'a' >"$T/z/one"
printf 'a' >"$T/z/sub/two words"
"$MF" --dir="$T/z" --print0 >"$T/long" 2>/dev/null
"$MF" --dir="$T/z" -0 >"$T/short" 2>/dev/null
[[ $? == 0 ]] || fail "-0: exit status"
cmp -s "$T/long" "$T/short" || fail "-0 writes what --print0 does"
[[ $(tr -cd '\0' <"$T/short" | wc -c) == 2 ]] || fail "-0: one NUL per path"
"$MF" --help | grep -q -- '--print0, -0' || fail "--help names -0"

# ---- the progress line ----
# A big sparse file, in a folder named in CJK and emoji, holds the walk long enough for the
# refresh that follows its scan to show its path. Every refresh must fit the terminal's width
# less one column.
R=$T/top
WIDE=$(printf '中文字符目录%.0s' 1 2 3 4 5 6)😀x
mkdir -p "$R/$WIDE"
printf 'x' >"$R/$WIDE/f.txt"
truncate -s 3G "$R/$WIDE/big.bin"
COLS=60
script -qec "stty cols $COLS; '$MF' --dir='$R' --qry=zzz >/dev/null" /dev/null >"$T/tty" ||
  [[ $? == 1 ]] || fail "progress run: exit status"
python3 - "$T/tty" "$COLS" <<'PY' || fail "progress line wider than the terminal"
import sys, unicodedata
def width(s):
    return sum(0 if unicodedata.combining(c) else
               2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in s)
text = open(sys.argv[1], "rb").read().decode("utf-8")
# The refreshes are the pieces between carriage returns that end in an erase to the line end.
lines = [p[:-3] for p in text.split("\r") if p.endswith("\x1b[K") and len(p) > 3]
bad = [l for l in lines if width(l) > int(sys.argv[2]) - 1]
for l in bad:
    print("too wide (%d): %r" % (width(l), l), file=sys.stderr)
cut = [l for l in lines if "...中" in l or "...文" in l or "...字" in l or "...符" in l
       or "...目" in l or "...录" in l or "...😀" in l]
if not cut:
    print("no refresh showed the cut wide path: %r" % lines, file=sys.stderr)
sys.exit(1 if bad or not cut else 0)
PY

# ---- broken UTF-8 on the terminal ----
# A surrogate and an overlong "/" in a name reach the terminal as "?" for each of their bytes,
# in the progress line and the status line alike; the found path on standard output keeps them.
mkdir -p "$T/u"
BROKEN=a$(printf '\xED\xA0\x80')b$(printf '\xE0\x80\xAF')
printf 'a' >"$T/u/$BROKEN"
script -qec "'$MF' --dir='$T/u' --msk='a*' >'$T/u.out'" /dev/null >"$T/utty" || fail "broken UTF-8: exit status"
grep -aqF 'a???b???' "$T/utty" || fail "broken UTF-8: not shown as ? on the terminal"
! grep -aqF "$BROKEN" "$T/utty" || fail "broken UTF-8: its bytes reached the terminal"
[[ $(cat "$T/u.out") == "$T/u/$BROKEN" ]] || fail "broken UTF-8: the found path lost its bytes"

((FAILS == 0)) || exit 1
echo "all mirsek-find terminal checks passed"

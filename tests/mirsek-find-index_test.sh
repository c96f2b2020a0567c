#!/usr/bin/env bash
# End-to-end checks of mirsek-find's index: --index gives what the walk gives (rows, status
# line, exit status) for the same options, --update-index brings changes in, --index-status
# tells the state, a damaged file is rebuilt, a folder outside the roots is an error.
# $1 is the folder of the built programs.
set -u
BIN=${1:?usage: mirsek-find-index_test.sh BINDIR}
MF=$(cd "$BIN" && pwd)/mirsek-find
export LC_ALL=C TZ=UTC

T=$(mktemp -d)
T=$(cd "$T" && pwd -P)
trap 'rm -rf "$T"' EXIT
. "$(dirname "${BASH_SOURCE[0]}")/support/checks.sh"
export XDG_CACHE_HOME=$T/cache

R=$T/tree
mkdir -p "$R/sub/deeper" "$R/.hid" "$R/skipme/in" "$R/empty"
printf 'alpha beta' >"$R/a.txt"
printf 'Alpha' >"$R/b.md"
printf 'gamma alpha' >"$R/sub/c.txt"
printf 'ALPHA' >"$R/sub/deeper/d.txt"
printf 'alpha' >"$R/.hid/e.txt"
printf 'alpha' >"$R/skipme/in/f.txt"
printf 'alpha' >"$R/nl"$'\n'"name.txt"
printf 'x' >"$R/"$'\xff'"bytes.txt"
: >"$R/empty.txt"
ln -s a.txt "$R/link"
ln -s sub "$R/folder-link"
ln -s nowhere "$R/dangling"
mkfifo "$R/fifo"
idx=(--index-root="$R")

# Both searches of the same options: their standard output, status line and exit status.
compare() {
  local what=$1
  shift
  "$MF" "$@" >"$T/walk.out" 2>"$T/walk.err"
  local ws=$?
  "$MF" "${idx[@]}" --index "$@" >"$T/idx.out" 2>"$T/idx.err"
  local is=$?
  expect_eq "$is" "$ws" "$what: exit status"
  cmp -s "$T/idx.out" "$T/walk.out" || fail "$what: rows differ: $(diff <(cat -v "$T/walk.out") <(cat -v "$T/idx.out"))"
  expect_eq "$(tail -1 "$T/idx.err")" "$(tail -1 "$T/walk.err")" "$what: status line"
}

# The first --index builds the index, and says so.
"$MF" "${idx[@]}" --index --dir="$R" >"$T/out" 2>"$T/err"
expect_eq "$?" 0 "the first --index"
grep -q "building the index of $R/ (missing)" "$T/err" || fail "the first --index says it builds: $(cat "$T/err")"
file=$(echo "$XDG_CACHE_HOME"/mirsek/*.idx)
[[ -f $file ]] || fail "no index file in $XDG_CACHE_HOME/mirsek"
expect_eq "$(stat -c %a "$file")" 600 "the index file's mode"

compare "every file" --dir="$R"
compare "a mask" --dir="$R" --msk='*.txt'
compare "a mask of one character" --dir="$R" --msk='?.*'
compare "words" --dir="$R" --qry=alpha
compare "words, case-sensitive, whole" --dir="$R" --qry=alpha --cmd=SWC
compare "all words" --dir="$R" --qry="alpha beta" --mtc=ALL
compare "one folder" --dir="$R" --cmd=N
compare "a subfolder" --dir="$R/sub"
compare "more masks" --dir="$R" --msk='*.md' --also-msk='d*;e*'
compare "skipped folders" --dir="$R" --skip-dir='skip*;.hid'
compare "rows" --dir="$R" --rows
compare "NUL-separated" --dir="$R" -0
compare "one thread" --dir="$R" --qry=alpha --threads=1
compare "nothing found" --dir="$R" --msk='*.none'
compare "a regular expression" --dir="$R" --qry='^al?pha' --regex

# What is new is found after the update, not before.
printf 'alpha' >"$R/sub/new.txt"
"$MF" "${idx[@]}" --index --dir="$R" --msk=new.txt >"$T/out" 2>/dev/null
expect_eq "$?" 1 "a new file before the update"
"$MF" "${idx[@]}" --update-index 2>"$T/err"
expect_eq "$?" 0 "--update-index"
grep -q "^mirsek-find: $R/: 20 names in 7 folders$" "$T/err" || fail "--update-index says: $(cat "$T/err")"
"$MF" "${idx[@]}" --index --dir="$R" --msk=new.txt >"$T/out" 2>/dev/null
expect_eq "$(cat "$T/out")" "$R/sub/new.txt" "a new file after the update"
compare "after the update" --dir="$R"

# --index-status.
"$MF" "${idx[@]}" --index-status >"$T/out"
expect_eq "$?" 0 "--index-status with an index"
expect_eq "$(grep -c . "$T/out")" 7 "--index-status lines"
grep -qx "state	indexed" "$T/out" || fail "--index-status state: $(cat "$T/out")"
grep -qx "names	20" "$T/out" || fail "--index-status names: $(cat "$T/out")"

# A damaged file: not used, said so, built again by the next --index.
head -c 100 "$file" >"$T/cut" && cat "$T/cut" >"$file"
"$MF" "${idx[@]}" --index-status >"$T/out"
expect_eq "$?" 1 "--index-status with a damaged index"
grep -qx "state	no index (truncated)" "$T/out" || fail "a cut index: $(cat "$T/out")"
compare "after a damaged index" --dir="$R"

# Outside the roots: an error, not "nothing found".
"$MF" "${idx[@]}" --index --dir="$T" >"$T/out" 2>"$T/err"
expect_eq "$?" 2 "a folder outside the roots"
grep -q "is not in the index" "$T/err" || fail "outside the roots: $(cat "$T/err")"
# A relative root is taken from the current folder.
(cd "$T" && "$MF" --index-root=tree --index --dir=tree/sub --msk=c.txt) >"$T/out" 2>/dev/null
expect_eq "$(cat "$T/out")" "$R/sub/c.txt" "a relative root"

((FAILS == 0)) || exit 1
echo "mirsek-find-index: all checks passed"

#!/usr/bin/env bash
# End-to-end checks of mirsek-find: what it lists and how, exit status, the status line,
# agreement with grep, Ctrl-C and a closed pipe. $1 is the folder of the built programs.
set -u
BIN=${1:?usage: mirsek-find_test.sh BINDIR}
MF=$BIN/mirsek-find
export LC_ALL=C TZ=UTC  # ISO dates, "." as decimal point, no zone shifts

T=$(mktemp -d)
T=$(cd "$T" && pwd -P)
cleanup() { rm -rf "$T"; }
trap cleanup EXIT
. "$(dirname "${BASH_SOURCE[0]}")/support/checks.sh"

# NUL-separated records, sorted, one per line with the newline in a name shown as \n.
sorted0() { LC_ALL=C sort -z | tr '\n\0' '~\n'; }

# ---- the fixture ----
R=$T/tree
mkdir -p "$R/sub/deeper" "$R/.hid" "$R/rows" "$R/small"
printf 'alpha beta' >"$R/a.txt"
printf 'Alpha' >"$R/b.md"
printf 'gamma alpha' >"$R/sub/c.txt"
printf 'ALPHA' >"$R/sub/deeper/d.txt"
printf 'alpha' >"$R/.hid/e.txt"
printf 'alpha' >"$R/nl"$'\n'"name.txt"
: >"$R/empty.txt"
ln -s a.txt "$R/link"
ln -s .. "$R/sub/up"
ln -s nowhere "$R/dangling"
mkfifo "$R/fifo"

# ---- --help ----
out=$("$MF" --help)
expect_eq "$?" 0 "--help exit status"
[[ $out == "Usage: mirsek-find"* ]] || fail "--help prints the usage on stdout"

# ---- what is listed, case-sensitive and not ----
"$MF" --dir="$R" --qry=alpha --cmd=SC --print0 >"$T/out" 2>"$T/err"
expect_eq "$?" 0 "exit status when found"
expect_eq "$(sorted0 <"$T/out")" "$(printf '%s\0' "$R/.hid/e.txt" "$R/a.txt" "$R/link" \
  "$R/nl"$'\n'"name.txt" "$R/sub/c.txt" | sorted0)" "case-sensitive files"
"$MF" --dir="$R" --qry=alpha --print0 >"$T/out" 2>"$T/err"
expect_eq "$(sorted0 <"$T/out")" "$(printf '%s\0' "$R/.hid/e.txt" "$R/a.txt" "$R/b.md" "$R/link" \
  "$R/nl"$'\n'"name.txt" "$R/sub/c.txt" "$R/sub/deeper/d.txt" | sorted0)" "case-insensitive files"

# A folder's own files come before those of its subfolders; one path and a newline each.
"$MF" --dir="$R" --msk=*.txt --cmd=S >"$T/out" 2>/dev/null
last_root=0 first_sub=0 n=0
while IFS= read -r line; do
  n=$((n + 1))
  [[ $line == "$R/"*/* ]] || last_root=$n
  [[ $line == "$R/sub/"* && $first_sub == 0 ]] && first_sub=$n
done <"$T/out"
((first_sub > last_root)) || fail "files of the start folder come before its subfolders"
grep -qx "$R/empty.txt" "$T/out" || fail "an empty file is listed without words"

# ---- nothing found, errors ----
"$MF" --dir="$R" --qry=zzzznothere >"$T/out" 2>"$T/err"
expect_eq "$?" 1 "exit status when none found"
[[ -s $T/out ]] && fail "nothing on stdout when none found"
"$MF" --dir="$R" --qry="$(printf 'w%.0s' {1..256})" >"$T/out" 2>"$T/err"
expect_eq "$?" 2 "exit status for a word of 256 bytes"
grep -q "Length of text to be found must be 255 characters or less" "$T/err" ||
  fail "the message for a word of 256 bytes"
"$MF" --dir="$R" --qry="$(printf 'w%.0s' {1..255})" >/dev/null 2>&1
expect_eq "$?" 1 "a word of 255 bytes is searched"
"$MF" --dir="$T/no-such-folder" >"$T/out" 2>"$T/err"
expect_eq "$?" 2 "exit status for a missing folder"
expect_eq "$(cat "$T/err")" "mirsek-find: The folder $T/no-such-folder does not exist" \
  "the message for a missing folder"
"$MF" --dir="$R/a.txt" >"$T/out" 2>"$T/err"
expect_eq "$?" 2 "exit status for a start folder that is a file"
grep -q "$R/a.txt is not a folder" "$T/err" || fail "the message for a file as the start folder"

# ---- arguments that are none of the options ----
for args in "--dri=$R" "--rows $R" "--bogus" "--mtc=SOME" "--mtc=any" "--mtc SOME" "--dir" \
  "--dir=$R --qry" "--threads" "--threads 0" "$R" "--run" "-V2"; do
  # shellcheck disable=SC2086  # "--rows $R" is meant to be two arguments
  "$MF" $args >"$T/out" 2>"$T/err"
  expect_eq "$?" 2 "exit status for [$args]"
  grep -q "^Usage: mirsek-find " "$T/err" || fail "a usage line for [$args]"
  [[ -s $T/out ]] && fail "nothing searched for [$args]"
done
out=$("$MF" --version)
expect_eq "$?" 0 "--version exit status"
[[ $out =~ ^mirsek-find\ [0-9]+(\.[0-9]+)+$ ]] || fail "--version prints the version, got [$out]"
expect_eq "$("$MF" -V)" "$out" "-V prints the version"
expect_eq "$("$MF" -h)" "$("$MF" --help)" "-h prints the usage"

# ---- a value after "=" or as the next argument ----
# Runs mirsek-find with the arguments before "::" and with those after it: the same status
# and the same files, and something found.
same_files() {
  local name=$1 x seen=0 ra rb
  shift
  local -a a=() b=()
  for x in "$@"; do
    if [[ $x == :: ]]; then seen=1; elif ((seen)); then b+=("$x"); else a+=("$x"); fi
  done
  "$MF" "${a[@]}" >"$T/fa" 2>"$T/ea"
  ra=$?
  "$MF" "${b[@]}" >"$T/fb" 2>"$T/eb"
  rb=$?
  expect_eq "$ra $(tr '\0' '\n' <"$T/fa" | sort)" "$rb $(tr '\0' '\n' <"$T/fb" | sort)" "$name"
  expect_eq "$ra" 0 "$name: found [$(cat "$T/ea")]"
}
same_files "--dir FOLDER" --dir "$R/sub" :: --dir="$R/sub"
same_files "every option with its value apart" --dir "$R" --msk "*.txt" --qry "alpha gamma" \
  --cmd SC --mtc ALL --also-msk "*.md" --skip-dir deeper --threads 2 -0 :: --dir="$R" \
  --msk="*.txt" --qry="alpha gamma" --cmd=SC --mtc=ALL --also-msk="*.md" --skip-dir=deeper \
  --threads=2 -0
same_files "the later of two forms wins" --dir="$R" --dir "$R/sub" --cmd=S --cmd N :: \
  --dir="$R/sub" --cmd=N
same_files "an = form after a value apart" --msk "*.md" --msk=c.txt --dir "$R" :: --dir="$R" \
  --msk=c.txt
# A value apart is taken as it stands: a folder "-x", words that begin with blanks.
V=$T/verbatim
mkdir -p "$V/-x"
printf 'a  alpha' >"$V/two-blanks.txt"
printf 'a alpha' >"$V/one-blank.txt"
printf 'alpha' >"$V/-x/in-dash.txt"
expect_eq "$(cd "$V" && "$MF" --dir -x 2>/dev/null)" "$V/-x/in-dash.txt" "--dir -x is the folder -x"
expect_eq "$(cd "$V" && "$MF" --dir=-x --cmd=N 2>/dev/null | sort)" \
  "$(printf '%s\n' "$V/one-blank.txt" "$V/two-blanks.txt")" "--dir=-x loses its value"
expect_eq "$("$MF" --dir "$V" --cmd N --mtc EXACT --qry "  alpha" 2>/dev/null)" \
  "$V/two-blanks.txt" "--qry with leading blanks keeps them"
expect_eq "$("$MF" --dir "$V" --cmd N --mtc EXACT --qry="  alpha" 2>/dev/null | sort)" \
  "$(printf '%s\n' "$V/one-blank.txt" "$V/two-blanks.txt")" "--qry= drops the leading blanks"
expect_eq "$("$MF" --dir "$V" --cmd N --qry "" 2>/dev/null | wc -l)" 2 "an empty value apart changes nothing"
# A start folder that cannot be read is an error, not "nothing found" (as nobody when root).
as_user() { if ((EUID == 0)); then setpriv --reuid=65534 --regid=65534 --clear-groups -- "$@"; else "$@"; fi; }
mkdir "$T/shut" && chmod 711 "$T" && chmod 311 "$T/shut"
if as_user "$MF" --help >/dev/null 2>&1; then
  as_user "$MF" --dir="$T/shut" >"$T/out" 2>"$T/err"
  expect_eq "$?" 2 "exit status for a folder that cannot be read"
  grep -q "Cannot read the folder $T/shut: " "$T/err" || fail "the message for a folder that cannot be read"
fi
chmod 700 "$T/shut"

# Files and folders that cannot be read are named as grep names them; -s silences that, and
# the exit status stays that of the files found.
P=$T/perm
mkdir -p "$P/shut"
echo needle >"$P/shut/inside.txt"
echo needle >"$P/locked.txt"
echo hay >"$P/open.txt"
chmod 755 "$P" && chmod 0 "$P/shut" "$P/locked.txt"
if as_user "$MF" --help >/dev/null 2>&1; then
  for threads in 1 4; do
    as_user "$MF" --dir="$P" --qry=needle --threads=$threads >"$T/out" 2>"$T/err"
    expect_eq "$?" 1 "exit status with unreadable entries and none found, $threads threads"
    # The file pass of a folder comes before its subfolders.
    expect_eq "$(head -n -1 "$T/err")" "mirsek-find: $P/locked.txt: Permission denied
mirsek-find: $P/shut: Permission denied" "messages, $threads threads"
    as_user "$MF" --dir="$P" --qry=hay -s --threads=$threads >"$T/out" 2>"$T/err"
    expect_eq "$?" 0 "exit status with unreadable entries and one found, -s"
    expect_eq "$(wc -l <"$T/err")" 1 "-s leaves the status line alone"
    as_user "$MF" --dir="$P" --qry=hay --no-messages >/dev/null 2>"$T/err"
    expect_eq "$(wc -l <"$T/err")" 1 "--no-messages leaves the status line alone"
  done
fi
chmod 755 "$P/shut"

# ---- the status line ----
head -c 1572864 /dev/zero >"$R/small/one.bin"
"$MF" --dir="$R/small" --cmd=N >"$T/out" 2>"$T/err"
expect_eq "$(wc -l <"$T/err")" 1 "one line on stderr when it is not a terminal"
IFS=$'\t' read -r s0 s1 s2 s3 <"$T/err"
expect_eq "$s0" 3 "panel 0: '.', '..' and the file examined"
expect_eq "$s1" 1 "panel 1: files found"
expect_eq "$s2" "   1.500 MB" "panel 2: MB found"
[[ $s3 == "(F) $R/small/"* ]] || fail "panel 3: the last progress text, got [$s3]"
grep -q $'\r' "$T/err" && fail "no progress display when stderr is not a terminal"
# The last path holds a tab and a newline: still one line of four fields.
mkdir -p "$R/odd"
printf 'x' >"$R/odd/tab"$'\t'"new"$'\n'"line"
"$MF" --dir="$R/odd" --msk="tab*" --cmd=N >/dev/null 2>"$T/err"
expect_eq "$(wc -l <"$T/err")" 1 "the status line stays one line"
expect_eq "$(awk -F'\t' '{print NF}' "$T/err")" 4 "the status line keeps four fields"
expect_eq "$(cut -f4 "$T/err")" "(F) $R/odd/tab?new?line" "control bytes of the last path as ?"
rm -r "$R/odd"

# ---- --rows ----
printf '0123456789' >"$R/rows/r.txt"
touch -m -d '2021-06-15 12:34:56' "$R/rows/r.txt"
touch -a -d '2021-06-16 00:00:00' "$R/rows/r.txt"
"$MF" --dir="$R/rows" --cmd=N --rows >"$T/out" 2>/dev/null
IFS=$'\t' read -r name folder size modified accessed created <"$T/out"
expect_eq "$name" r.txt "row: file name"
expect_eq "$folder" "$R/rows/" "row: folder"
expect_eq "$size" 10 "row: size"
expect_eq "$modified" "2021-06-15 12:34:56" "row: modified"
expect_eq "$accessed" "2021-06-16" "row: accessed at midnight shows the date alone"
[[ $created =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}( [0-9]{2}:[0-9]{2}:[0-9]{2})?$ ]] ||
  fail "row: created [$created]"

# ---- without --dir: the current folder ----
out=$(cd "$R" && "$MF" --msk=a.txt --cmd=N 2>/dev/null)
expect_eq "$out" "$R/a.txt" "the current folder without --dir"

# ---- the same regular files as grep ----
if command -v grep >/dev/null; then
  regular() { while IFS= read -r -d '' p; do [[ -f $p && ! -L $p ]] && printf '%s\0' "$p"; done | sorted0; }
  for w in alpha ALPHA 'a b' beta; do
    for c in SC S; do
      gi=(); [[ $c == S ]] && gi=(-i)
      m=$("$MF" --dir="$R" --qry="$w" --mtc=EXACT --cmd=$c --print0 2>/dev/null | regular)
      g=$(grep -rlFZ "${gi[@]}" -- "$w" "$R" 2>/dev/null | regular)
      expect_eq "$m" "$g" "the files grep lists for [$w] --cmd=$c"
    done
  done
fi

# ---- a big tree for the interruptions ----
B=$T/big
mkdir "$B"
for d in $(seq 1 100); do
  mkdir "$B/folder-number-$d"
  (cd "$B/folder-number-$d" && touch file-with-a-longish-name-{1..500})
done
total=50000

# Ctrl-C and SIGTERM: the output pipe is not read until the signal has come, so the search
# cannot have ended by itself (its output is far larger than the pipe and the program's
# buffer). Only the shell holds the pipe open as fd 3, so the reader sees its end once the
# program is gone. $1: the signal's name, $2 its number, $3 the exit status expected.
interrupt() {
  local sig=$1 num=$2 want=$3
  rm -f "$T/pipe"
  mkfifo "$T/pipe"
  exec 3<>"$T/pipe"
  "$MF" --dir="$B" >"$T/pipe" 2>"$T/int.err" 3<&- &
  pid=$!
  for _ in $(seq 1 200); do
    mask=$(awk '/^SigCgt:/ {print $2}' "/proc/$pid/status" 2>/dev/null)
    [[ -n $mask ]] && (((16#$mask & (1 << (num - 1))) != 0)) && break
    sleep 0.05
  done
  kill -"$sig" "$pid"
  exec 4<"$T/pipe"  # a reader that exists before the shell lets go of its own end
  cat <&4 >"$T/int.out" 3<&- 4<&- &
  catpid=$!
  exec 3<&- 4<&-
  # A deadlock guard only; it takes its sleep along when it is stopped, and holds none of the
  # test's output, so the test's runner does not wait for it.
  (
    trap 'kill "$s" 2>/dev/null; exit 0' TERM
    sleep 60 &
    s=$!
    wait "$s"
    kill -KILL "$pid" "$catpid" 2>/dev/null
  ) >/dev/null 2>&1 3<&- &
  watchdog=$!
  wait "$pid"
  rc=$?
  kill "$watchdog" 2>/dev/null
  wait "$catpid"
  expect_eq "$rc" "$want" "SIG$sig ends the program as the signal does"
  tail -n 1 "$T/int.err" | grep -Eq $'^[0-9]+\t[0-9]+\t *[0-9]+\\.[0-9]{3} MB\t' ||
    fail "the status line after SIG$sig, got [$(cat "$T/int.err")]"
  found=$(wc -l <"$T/int.out")
  ((found < total)) || fail "SIG$sig stopped the search early ($found of $total listed)"
}
interrupt INT 2 130
interrupt TERM 15 143

# A closed pipe ends the program quietly.
"$MF" --dir="$B" 2>"$T/pipe.err" | head -n 1 >"$T/head.out"
expect_eq "$(wc -l <"$T/head.out")" 1 "head got its line"
[[ -s $T/pipe.err ]] && fail "nothing on stderr after the reader went away: $(cat "$T/pipe.err")"

# ---- installed: on the PATH itself, as nothing looks for it beside the window ----
if [[ -f $BIN/../cmake_install.cmake ]] && command -v cmake >/dev/null; then
  cmake --install "$BIN/.." --prefix "$T/inst" >/dev/null 2>&1 || fail "cmake --install"
  [[ -f $T/inst/bin/mirsek-find && ! -L $T/inst/bin/mirsek-find ]] ||
    fail "bin/mirsek-find is installed as the program"
  "$T/inst/bin/mirsek-find" --version >/dev/null 2>&1 || fail "the installed program runs"
fi

if ((FAILS > 0)); then
  echo "$FAILS check(s) failed" >&2
  exit 1
fi
echo "all mirsek-find checks passed"

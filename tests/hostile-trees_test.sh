#!/usr/bin/env bash
# Hostile trees through mirsek-find: whatever a tree holds, the search ends (each run has a
# timeout), lists every readable file that matches and nothing it must not open; and the
# output faults: a full disk and a reader that has gone. $1 is the folder of the built programs.
set -u
BIN=${1:?usage: hostile-trees_test.sh BINDIR}
MF=$BIN/mirsek-find
export LC_ALL=C TZ=UTC

T=$(mktemp -d)
T=$(cd "$T" && pwd -P)
chmod 755 "$T"  # the unprivileged runs must reach the trees
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  chmod -R u+rwx "$T" 2>/dev/null
  rm -rf "$T"
}
trap cleanup EXIT
. "$(dirname "${BASH_SOURCE[0]}")/support/checks.sh"
# A run that does not end within the bound is a failure, never a hung test.
find_in() { timeout -k 5 60 "$MF" "$@"; }
# The NUL-separated paths below $1, relative, sorted, one per line with a newline shown as ~.
listing() {
  local root=$1
  shift
  find_in --dir="$root" --print0 "$@" 2>/dev/null | while IFS= read -r -d '' p; do
    printf '%s\0' "${p#"$root"/}"
  done | LC_ALL=C sort -z | tr '\n\0' '~\n'
}
lines() { printf '%s\n' "$@" | LC_ALL=C sort | tr '\0' '\n'; }
stage() { [[ -n ${HT_TIMING:-} ]] && echo "$SECONDS s: $*" >&2; return 0; }
as_user() { if ((EUID == 0)); then setpriv --reuid=65534 --regid=65534 --clear-groups -- "$@"; else "$@"; fi; }

# ---- special files: never opened, a FIFO without writer does not hang ----
stage "special files: never opened, a FIFO without writer does not hang"
S=$T/special
mkdir "$S"
echo "a needle here" >"$S/plain.txt"
mkfifo "$S/fifo"
ln -s fifo "$S/to-fifo"
ln -s /dev/zero "$S/zero"
ln -s /dev/tty "$S/tty"
ln -s /dev/null "$S/null"
((EUID == 0)) && mknod "$S/chardev" c 1 3 2>/dev/null
for q in --qry=needle --cmd=S; do
  expect_eq "$(listing "$S" "$q")" "plain.txt" "special files with $q"
done

# ---- link loops: the walk ends, folders entered once ----
stage "link loops: the walk ends, folders entered once"
L=$T/loops
mkdir -p "$L/sub"
echo needle >"$L/f.txt"
echo needle >"$L/sub/g.txt"
ln -s b "$L/a"
ln -s a "$L/b"
ln -s .. "$L/sub/up"
ln -s . "$L/sub/self"
ln -s "$L" "$L/sub/root"
ln -s f.txt "$L/lnk.txt"
expect_eq "$(listing "$L" --qry=needle)" "$(lines f.txt lnk.txt sub/g.txt)" "link loops"

# ---- unreadable folder and file: the rest is searched and counted ----
stage "unreadable folder and file: the rest is searched and counted"
U=$T/unreadable
mkdir -p "$U/shut" "$U/after"
echo needle >"$U/shut/inside.txt"
echo needle >"$U/locked.txt"
echo needle >"$U/open.txt"
echo needle >"$U/after/x.txt"
chmod 0 "$U/shut" "$U/locked.txt"
# The unprivileged user runs a copy in the test's folder: the build folder may be one that only
# its owner can enter. The probe runs exactly as the checks do.
UMF=$MF
if ((EUID == 0)); then
  UMF=$T/bin/mirsek-find
  mkdir -p "$T/bin" && cp "$MF" "$UMF" && chmod 755 "$T/bin" "$UMF"
fi
if as_user timeout -k 5 60 "$UMF" --help >/dev/null 2>"$T/err"; then
  for q in --qry=needle --cmd=S; do
    out=$(as_user timeout -k 5 60 "$UMF" --dir="$U" "$q" 2>"$T/err" | LC_ALL=C sort)
    expect_eq "$out" "$(lines "$U/after/x.txt" "$U/open.txt")" "unreadable entries with $q"
    # ".", "..", shut, locked.txt, open.txt, after; ".", "..", x.txt. The status line is the
    # last line of standard error.
    expect_eq "$(tail -n 1 "$T/err" | cut -f1)" 9 "entries examined beside unreadable ones with $q"
    expect_eq "$(grep -c ': Permission denied$' "$T/err")" 2 "unreadable entries named with $q"
  done
else
  echo "SKIP: unreadable folder and file: the unprivileged user cannot run $UMF: $(head -n 1 "$T/err")"
fi
chmod 755 "$U/shut"
chmod 644 "$U/locked.txt"

# ---- names of every byte but "/", not UTF-8, with a newline or a tab ----
stage "names of every byte but /, not UTF-8, with a newline or a tab"
N=$T/names
mkdir "$N"
want=()
for b in $(seq 1 255); do
  ((b == 47)) && continue
  printf -v esc '\\x%02x' "$b"
  printf -v name "n${esc}x"
  # printf drops nothing here: the byte is the middle of the name.
  echo needle >"$N/$name"
  want+=("$name")
done
for name in $'\xff\xfe not utf-8' $'new\nline' $'tab\there' '-rf' ' '; do
  echo needle >"$N/$name"
  want+=("$name")
done
want_list=$(printf '%s\0' "${want[@]}" | LC_ALL=C sort -z | tr '\n\0' '~\n')
expect_eq "$(listing "$N" --qry=needle)" "$want_list" "names of any bytes"
# The status line stays one line of four fields whatever the last name holds.
find_in --dir="$N" --qry=needle >/dev/null 2>"$T/err"
expect_eq "$(wc -l <"$T/err")" 1 "one status line after names with line ends"
expect_eq "$(awk -F'\t' '{print NF}' "$T/err")" 4 "four fields in the status line"

# ---- 3,000 folders deep, beyond PATH_MAX ----
stage "3,000 folders deep, beyond PATH_MAX"
D=$T/deep
mkdir "$D"
# Built bottom up in pieces of 100 levels, each moved below a new piece by a short path: the
# tree is never entered deeper than 100 levels while it is built.
p100=$(printf 'dd/%.0s' $(seq 1 100))
p100=${p100%/}
(
  cd "$D" || exit 1
  mkdir -p "w/$p100" && echo needle >"w/$p100/deep.txt" || exit 1
  for j in $(seq 2 30); do
    mkdir -p "n/$p100" || exit 1
    ((j == 16)) && echo needle >"n/$p100/deep.txt"
    mv w/dd "n/$p100/dd" && rmdir w && mv n w || exit 1
  done
  mv w/dd dd && rmdir w
) || fail "building the deep tree"
rel=$(printf 'dd/%.0s' $(seq 1 3000))
expect_eq "$(listing "$D" --qry=needle --msk=*.txt)" \
  "$(lines "${rel:0:4500}deep.txt" "${rel}deep.txt")" "files 3,000 folders deep"

# ---- a file truncated while it is read ----
stage "a file truncated while it is read"
X=$T/truncated
mkdir "$X"
head -c 8388608 /dev/zero | tr '\0' a >"$X/big.bin"
echo needle >"$X/ok.txt"
(while :; do truncate -s 4096 "$X/big.bin"; truncate -s 8388608 "$X/big.bin"; done) 2>/dev/null &
pids+=($!)
for i in 1 2 3 4 5 6 7 8 9 10; do
  expect_eq "$(listing "$X" --qry=needle)" "ok.txt" "a file truncated while read, run $i"
done
kill "${pids[-1]}" 2>/dev/null

# ---- a tree changed by another process during the search ----
stage "a tree changed by another process during the search"
C=$T/changing
mkdir -p "$C/stable" "$C/churn"
for i in $(seq 1 200); do echo needle >"$C/stable/s$i.txt"; done
(
  n=0
  while :; do
    n=$((n + 1))
    f=$C/churn/f$((n % 50)) d=$C/churn/d$((n % 20))
    echo needle >"$f"
    mkdir -p "$d" && echo needle >"$d/inner"
    mv "$f" "$f.moved"
    mv "$d" "$d.moved" 2>/dev/null
    rm -rf "$f.moved" "$d.moved"
  done
) 2>/dev/null &
pids+=($!)
stable=$(for i in $(seq 1 200); do echo "stable/s$i.txt"; done | LC_ALL=C sort)
for q in --qry=needle --cmd=S --qry=needle --cmd=S; do
  expect_eq "$(listing "$C" "$q" | grep '^stable/')" "$stable" "untouched files of a changing tree, $q"
done
kill "${pids[-1]}" 2>/dev/null

# ---- one folder of 200,000 entries (in memory where the system has a tmpfs for it) ----
stage "one folder of 200,000 entries (in memory where the system has a tmpfs for it)"
base=$T
[[ -d /dev/shm && -w /dev/shm ]] && base=$(mktemp -d /dev/shm/mirsek-XXXXXX)
M=$base/many
mkdir "$M"
(cd "$M" && seq -f 'e%.0f' 0 199999 | xargs touch)
expect_eq "$(listing "$M" --msk='e*777*' | wc -l)" \
  "$(seq -f 'e%.0f' 0 199999 | grep -c 777)" "matching entries of a folder of 200,000"
[[ $base != "$T" ]] && rm -rf "$base"

# ---- file times far out of range (tmpfs keeps 64-bit times) ----
stage "file times far out of range (tmpfs keeps 64-bit times)"
if [[ -d /dev/shm && -w /dev/shm ]]; then
  Y=$(mktemp -d /dev/shm/mirsek-XXXXXX)
  echo x >"$Y/old.txt"
  echo x >"$Y/new.txt"
  if touch -d @-1000000000000 "$Y/old.txt" 2>/dev/null && touch -d @1000000000000 "$Y/new.txt" &&
    [[ $(stat -c %Y "$Y/old.txt") == -1000000000000 ]]; then
    find_in --dir="$Y" --rows --cmd=N >"$T/rows" 2>"$T/err"
    expect_eq "$?" 0 "a search over times out of range"
    old=$(awk -F'\t' '$1 == "old.txt" {print $4}' "$T/rows")
    new=$(awk -F'\t' '$1 == "new.txt" {print $4}' "$T/rows")
    # Clamped to the ends of the file-time range.
    [[ $old == 1601-01-01 ]] || fail "a time 10^12 s before 1970 shows as [$old]"
    [[ $new == "30828-09-14 02:48:05" ]] || fail "a time 10^12 s after 1970 shows as [$new]"
  fi
  rm -rf "$Y"
fi

# ---- output faults ----
stage "output faults"
find_in --dir="$L" >/dev/full 2>"$T/err"
expect_eq "$?" 2 "exit status on a full disk"
grep -q "write error: No space left on device" "$T/err" || fail "the message of a full disk"
# A reader that has gone: ended by SIGPIPE at once, nothing on stderr; with SIGPIPE ignored
# the write error ends it, exit status 2 and no message.
B=$T/many-lines
mkdir "$B"
(cd "$B" && seq -f 'file-with-a-longish-name-%.0f' 1 50000 | xargs touch)
find_in --dir="$B" 2>"$T/err" | head -n 1 >/dev/null
expect_eq "${PIPESTATUS[0]}" 141 "exit status when the reader has gone"
[[ -s $T/err ]] && fail "nothing on stderr when the reader has gone: $(cat "$T/err")"
(
  trap '' PIPE
  find_in --dir="$B" 2>"$T/err" | head -n 1 >/dev/null
  exit "${PIPESTATUS[0]}"
)
expect_eq "$?" 2 "exit status when the reader has gone and SIGPIPE is ignored"
grep -q "error" "$T/err" && fail "no message when the reader has gone: $(cat "$T/err")"

if ((FAILS > 0)); then
  echo "$FAILS check(s) failed" >&2
  exit 1
fi
echo "all hostile-tree checks passed"

#!/usr/bin/env bash
# Ctrl-C and SIGTERM end mirsek-find also while its worker sleeps in the kernel, in the
# listing of a FUSE folder that never answers (a dead network mount): the rows found so far,
# the status line and the signal's exit status come at once; the worker is left behind.
# Needs the right to mount FUSE (root, /dev/fuse); skipped without it. $1 is the folder of
# the built programs.
set -u
BIN=${1:?usage: mirsek-find-stuck-mount_test.sh BINDIR}
MF=$BIN/mirsek-find
export LC_ALL=C TZ=UTC
HERE=$(dirname "${BASH_SOURCE[0]}")
. "$HERE/support/checks.sh"

T=$(mktemp -d)
T=$(cd "$T" && pwd -P)
srv=
cleanup() {
  [[ -n $srv ]] && kill "$srv" 2>/dev/null && wait "$srv" 2>/dev/null
  rm -rf "$T"
}
trap cleanup EXIT

# Starts the server on $T/top/mnt; false when FUSE cannot be mounted here.
mount_stuck() {
  rm -f "$T/server.out"
  python3 "$HERE/support/stuck_fuse.py" "$T/top/mnt" >"$T/server.out" 2>&1 &
  srv=$!
  for _ in $(seq 1 200); do
    grep -q ready "$T/server.out" 2>/dev/null && return 0
    kill -0 "$srv" 2>/dev/null || break
    sleep 0.05
  done
  kill "$srv" 2>/dev/null
  wait "$srv" 2>/dev/null
  srv=
  return 1
}

# $1: the signal's name, $2 the exit status expected.
stop_stuck() {
  local sig=$1 want=$2 pid rc
  mount_stuck || { fail "the FUSE folder could not be mounted again"; return; }
  "$MF" --dir="$T/top" >"$T/out" 2>"$T/err" &
  pid=$!
  # The worker has asked for the listing that never comes.
  for _ in $(seq 1 400); do grep -q listing "$T/server.out" && break; sleep 0.05; done
  grep -q listing "$T/server.out" || fail "SIG$sig: the search never listed the FUSE folder"
  kill -"$sig" "$pid"
  # The status line comes while the worker still sleeps; generous, as the machine may be busy.
  for _ in $(seq 1 400); do [[ -s $T/err ]] && break; sleep 0.05; done
  IFS=$'\t' read -r s0 s1 s2 s3 <"$T/err"
  [[ ${s2:-} == *" MB" ]] || fail "SIG$sig: the status line while the worker is stuck, got [$(cat "$T/err")]"
  expect_eq "${s1:-}" 1 "SIG$sig: the file found before the stuck folder is counted"
  expect_eq "${s3:-}" "(D) $T/top/mnt/" "SIG$sig: the last progress text is the stuck folder"
  expect_eq "$(cat "$T/out")" "$T/top/found.txt" "SIG$sig: the row found so far is written"
  # The process is gone as far as it can be: the kernel keeps the stuck thread until the
  # mount goes, which lets it go too.
  kill "$srv"
  wait "$srv" 2>/dev/null
  srv=
  wait "$pid"
  rc=$?
  expect_eq "$rc" "$want" "SIG$sig: the exit status of the signal"
}

mkdir -p "$T/top/mnt"
echo x >"$T/top/found.txt"
if ! mount_stuck; then
  echo "skipped: FUSE cannot be mounted here ($(head -c 200 "$T/server.out" 2>/dev/null))"
  exit 0
fi
kill "$srv"
wait "$srv" 2>/dev/null
srv=
stop_stuck INT 130
stop_stuck TERM 143

if ((FAILS > 0)); then
  echo "$FAILS check(s) failed" >&2
  exit 1
fi
echo "all stuck-mount checks passed"

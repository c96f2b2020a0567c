#!/usr/bin/env bash
# The window's --help and --version: printed on standard output with status 0 and no window,
# so they work without a display; what follows "--" stays a folder. $1 is the folder of the
# built programs.
set -u
BIN=${1:?usage: mirsek-help_test.sh BINDIR}
M=$BIN/mirsek
export LC_ALL=C
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
. "$(dirname "${BASH_SOURCE[0]}")/support/checks.sh"

# No display of any kind: a program that opened its window would fail or hang here.
nodisplay() { timeout 30 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@"; }

usage=$(nodisplay "$M" --help 2>"$T/err")
expect_eq "$?" 0 "--help exit status"
[[ $usage == "Usage: mirsek [--msk=MASK] [--dir=FOLDER] "* ]] || fail "--help prints the usage: [$usage]"
[[ $usage == *"-- FOLDER [WORDS]"* ]] || fail "the usage names the folder after --"
for opt in --msk= --dir= --qry= --cmd= --mtc= --run --help --version; do
  grep -qE "^ +$opt" <<<"$usage" || fail "the usage describes $opt"
done
[[ -s $T/err ]] && fail "nothing on stderr for --help: $(cat "$T/err")"
version=$(nodisplay "$M" --version 2>"$T/err")
expect_eq "$?" 0 "--version exit status"
[[ $version =~ ^mirsek\ [0-9]+(\.[0-9]+)+$ ]] || fail "--version prints the version: [$version]"

# The short forms, and the request among other options: the same text.
while IFS='|' read -r want args; do
  # shellcheck disable=SC2086  # the arguments of a line, split as typed
  out=$(nodisplay "$M" $args 2>/dev/null)
  expect_eq "$?" 0 "exit status of [$args]"
  case $want in
    usage) expect_eq "$out" "$usage" "the usage for [$args]" ;;
    version) expect_eq "$out" "$version" "the version for [$args]" ;;
  esac
done <<'CASES'
usage|-h
version|-V
usage|--dir=/tmp --help --run
version|--qry=x --version
usage|--help --version
CASES

# After "--" it is the folder: the window would open, which needs a display.
nodisplay "$M" -- --help >"$T/out" 2>/dev/null
[[ $? != 0 && ! -s $T/out ]] || fail "-- --help is a folder, not a request for the usage"

if ((FAILS > 0)); then
  echo "$FAILS check(s) failed" >&2
  exit 1
fi
echo "all mirsek --help checks passed"

# The checks the end-to-end test scripts share; sourced by them. A failed check is counted in
# FAILS and the script goes on, so one run shows every failure.
FAILS=0
fail() {
  echo "FAIL: $*" >&2
  FAILS=$((FAILS + 1))
}
expect_eq() { [[ $1 == "$2" ]] || fail "$3: expected [$2], got [$1]"; }

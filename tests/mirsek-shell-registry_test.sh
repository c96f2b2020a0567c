#!/usr/bin/env bash
# End-to-end checks of mirsek-shell's registry commands: a store of 10,000 keys with hostile
# values comes back byte for byte through --reg-import and --reg-export; a text or a store that
# does not parse fails with exit status 2 and changes nothing. $1 is the folder of the programs.
set -u
BIN=${1:?usage: mirsek-shell-registry_test.sh BINDIR}
MS=$BIN/mirsek-shell
export LC_ALL=C

T=$(mktemp -d)
T=$(cd "$T" && pwd -P)
cleanup() { rm -rf "$T"; }
trap cleanup EXIT
export HOME=$T/home XDG_CONFIG_HOME=$T/config
STORE=$XDG_CONFIG_HOME/mirsek/registry.reg
. "$(dirname "${BASH_SOURCE[0]}")/support/checks.sh"

# ---- a store of 10,000 keys in the canonical form ----
# Plain values are printable UTF-8 with \ and " escaped; anything else is hex(1): with a
# closing 00, 24 bytes to a line. Every key is listed, parents first.
gen_store() {
  awk -v eacute=$'\xc3\xa9' -v euro=$'\xe2\x82\xac' '
    function hex(codes, n,   i) {
      printf "hex(1):"
      for (i = 0; i < n; i++) {
        if (i > 0) printf((i % 24 == 0) ? ",\\\n  " : ",")
        printf "%02x", codes[i]
      }
      printf "\n"
    }
    function bytes_of(s, codes,   i, n) {
      n = split(s, chars, "")
      for (i = 1; i <= n; i++) codes[i - 1] = ord[chars[i]]
      codes[n] = 0
      return n + 1
    }
    BEGIN {
      for (i = 0; i < 256; i++) ord[sprintf("%c", i)] = i
      for (i = 1; i <= 255; i++) every[i - 1] = i
      every[255] = 0
      printf "REGEDIT4\n\n"
      printf "[HKEY_CURRENT_USER]\n\n[HKEY_CURRENT_USER\\Software]\n\n"
      base = "HKEY_CURRENT_USER\\Software\\Mirsek \"test\" = [x]"
      printf "[%s]\n@=\"the default\"\n\n", base
      for (k = 4; k <= 9999; k++) {
        printf "[%s\\Key %05d \"q\" = [%s]]\n", base, k, eacute
        printf "@=\"default %d\"\n", k
        printf "\"Name \\\\ \\\" = [ %d\"=\"value \\\\ \\\" = [ ] @ %d %s%s\"\n", k, k, eacute, euro
        if (k % 10 == 0) { printf "\"every byte\"="; hex(every, 256) }
        if (k % 7 == 0) { printf "\"line ends\"="; hex(lines, bytes_of("a\r\nb\nc\r", lines)) }
        if (k % 13 == 0) { printf "\"latin-1\"="; hex(latin, bytes_of("caf\351 \377", latin)) }
        if (k % 17 == 0) { printf "\"tab\"="; hex(tab, bytes_of("a\tb", tab)) }
        printf "\n"
      }
      # One value too long for a line of its own, one just short enough.
      printf "[%s\\long]\n\"plain\"=\"", base
      for (i = 0; i < 60000; i++) printf "b"
      printf "\"\n\"wrapped\"="
      for (i = 0; i < 70000; i++) long[i] = 97
      long[70000] = 0
      hex(long, 70001)
      printf "\n"
    }'
}
gen_store >"$T/in.reg"
expect_eq "$(grep -c '^\[' "$T/in.reg")" 10000 "the generated store has 10,000 keys"

"$MS" --reg-import "$T/in.reg" >"$T/out" 2>"$T/err"
expect_eq "$?" 0 "exit status of --reg-import"
[[ -s $T/err ]] && fail "nothing on stderr after an import: $(head -c 300 "$T/err")"
"$MS" --reg-export >"$T/out.reg" 2>"$T/err"
expect_eq "$?" 0 "exit status of --reg-export"
cmp -s "$T/in.reg" "$T/out.reg" || fail "the export differs from the import: $(cmp "$T/in.reg" "$T/out.reg")"
cmp -s "$T/in.reg" "$STORE" || fail "the store file differs from the import"

# Standard input works as FILE "-", and an import of the export changes nothing.
"$MS" --reg-import - <"$T/out.reg"
expect_eq "$?" 0 "exit status of --reg-import -"
cmp -s "$T/in.reg" "$STORE" || fail "the store after importing the export"

# ---- a text that does not parse changes nothing ----
printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\a]\njunk\n' >"$T/bad.reg"
"$MS" --reg-import "$T/bad.reg" >"$T/out" 2>"$T/err"
expect_eq "$?" 2 "exit status of --reg-import of a text that does not parse"
grep -q "bad.reg, line 4: " "$T/err" || fail "the message names the file and the line: $(cat "$T/err")"
cmp -s "$T/in.reg" "$STORE" || fail "a text that does not parse changed the store"
"$MS" --reg-import "$T/no-such-file" >/dev/null 2>"$T/err"
expect_eq "$?" 2 "exit status of --reg-import of a missing file"
cmp -s "$T/in.reg" "$STORE" || fail "a missing file changed the store"

# ---- a store that does not parse is neither read nor replaced ----
for how in junk cut; do
  if [[ $how == junk ]]; then
    { cat "$T/in.reg"; printf 'junk\n'; } >"$STORE"
  else
    head -c 100000 "$T/in.reg" >"$STORE"
  fi
  cp "$STORE" "$T/broken.reg"
  "$MS" --reg-export >"$T/out" 2>"$T/err"
  expect_eq "$?" 2 "exit status of --reg-export of a store that does not parse ($how)"
  [[ -s $T/out ]] && fail "no export of a store that does not parse ($how)"
  grep -q "$STORE, line [0-9]*: " "$T/err" || fail "the message names the store and the line ($how): $(cat "$T/err")"
  "$MS" --reg-import "$T/in.reg" >/dev/null 2>"$T/err"
  expect_eq "$?" 2 "exit status of --reg-import over a store that does not parse ($how)"
  cmp -s "$T/broken.reg" "$STORE" || fail "a store that does not parse was replaced ($how)"
done

# ---- the command line ----
"$MS" >/dev/null 2>"$T/err"
expect_eq "$?" 2 "exit status without an option"
"$MS" --no-such-option >/dev/null 2>"$T/err"
expect_eq "$?" 2 "exit status of an unknown option"
grep -q "unknown option --no-such-option" "$T/err" || fail "the message for an unknown option"
"$MS" --reg-export extra >/dev/null 2>&1
expect_eq "$?" 2 "exit status of --reg-export with an argument"
"$MS" --reg-import >/dev/null 2>&1
expect_eq "$?" 2 "exit status of --reg-import without FILE"
out=$("$MS" --help)
expect_eq "$?" 0 "exit status of --help"
[[ $out == "Usage: mirsek-shell"* ]] || fail "--help prints the usage on stdout"

if ((FAILS > 0)); then
  echo "$FAILS check(s) failed" >&2
  exit 1
fi
echo "all mirsek-shell registry checks passed"

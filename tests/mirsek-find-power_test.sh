#!/usr/bin/env bash
# mirsek-find's added options end to end: --regex lists what grep -E lists on a generated tree
# (case-sensitive and not), --also-msk and --skip-dir against find, --unicode-case, and the
# refusals with status 2. $1 is the folder of the built programs.
set -u
BIN=${1:?usage: mirsek-find-power_test.sh BINDIR}
MF=$BIN/mirsek-find
export LC_ALL=C.UTF-8 TZ=UTC

T=$(mktemp -d)
T=$(cd "$T" && pwd -P)
cleanup() { rm -rf "$T"; }
trap cleanup EXIT
. "$(dirname "${BASH_SOURCE[0]}")/support/checks.sh"

# ---- a generated tree of UTF-8 text files ----
R=$T/tree
python3 - "$R" <<'PY'
import os, random, sys
root = sys.argv[1]
rnd = random.Random(15)
vocab = ["alpha", "Beta", "GAMMA", "foo_2024", "bar_12", "PM_SUSPEND_RESUME", "pm_x_resume",
         "PM__RESUME", "Émile", "émile", "ÉMILE", "straße", "STRASSE", "STRAẞE", "cat", "cats",
         "(cat)", "tomcat", "x=1;", "#include", "über", "ÜBER", "k", "\u212a", "σοφία", "ΣΟΦΊΑ",
         "a.b", "a\tb", "", " ", "end$", "^start", "12-3456"]
dirs = ["", "src", "src/sub", ".git", ".git/objects", "node_modules", "node_modules/pkg",
        "build", "docs", "docs/build-notes"]
for d in dirs:
    os.makedirs(os.path.join(root, d), exist_ok=True)
names = ["a.c", "b.h", "c.txt", "Makefile", "d.C", "e.hpp", "notes.md", "f.c"]
n = 0
for d in dirs:
    for name in rnd.sample(names, 5):
        lines = []
        for _ in range(rnd.randint(0, 6)):
            lines.append(" ".join(rnd.choice(vocab) for _ in range(rnd.randint(0, 5))))
        text = "\n".join(lines)
        if rnd.random() < 0.7:
            text += "\n"
        with open(os.path.join(root, d, name), "w", encoding="utf-8") as f:
            f.write(text)
        n += 1
PY

listed() { "$MF" --dir="$R" "$@" 2>/dev/null | LC_ALL=C sort; }
grepped() { grep -r -l "$@" "$R" | LC_ALL=C sort; }

# ---- --regex against grep -E ----
exprs=('PM_[A-Z]+_RESUME' '[a-z]+_[0-9]{4}' '^alpha' 'alpha$' '^$' '^[[:space:]]*$' 'cat|dog'
  'a.b' '[^a-z ]' 'Émile' '\bcat\b' 'x=1;$' '(Beta|GAMMA) foo' '[0-9]{2}-[0-9]{4}'
  '^(alpha|Beta) .*cat' 'STRA.E' 'σοφία' '\\' 'end\$' '\^start' 'e{2,}' '^.{30,}$')
for e in "${exprs[@]}"; do
  expect_eq "$(listed --regex --cmd=SC --qry="$e")" "$(grepped -E -- "$e")" "case-sensitive: $e"
  expect_eq "$(listed --regex --cmd=S --qry="$e")" "$(grepped -i -E -- "$e")" "ignoring case: $e"
done
# RE2's own syntax (grep -P for it)
for e in '\d{4}' '(?i)émile' '\pL+_\d+' '(?:cat){1}s'; do
  expect_eq "$(listed --regex --cmd=SC --qry="$e")" "$(grepped -P -- "$e")" "RE2 syntax: $e"
done

# ---- --also-msk and --skip-dir against find ----
expect_eq "$(listed --msk='*.c' --also-msk='*.h; ;*.md;')" \
  "$(find "$R" -type f \( -iname '*.c' -o -iname '*.h' -o -iname '*.md' \) | LC_ALL=C sort)" \
  "--also-msk"
expect_eq "$(listed --skip-dir='.git;node_*;build')" \
  "$(find "$R" \( -name .git -o -name 'node_*' -o -name build \) -prune -o -type f -print |
    LC_ALL=C sort)" "--skip-dir"
expect_eq "$(listed --skip-dir=';;')" "$(find "$R" -type f | LC_ALL=C sort)" "a list of only ;"
expect_eq "$(listed --regex --qry='PM_[A-Z]+_RESUME' --cmd=SC --skip-dir=.git --msk='*.c' \
  --also-msk='*.h')" \
  "$(grep -r -l -E --include='*.c' --include='*.h' --include='*.C' --include='*.H' \
    --exclude-dir=.git -- 'PM_[A-Z]+_RESUME' "$R" | LC_ALL=C sort)" "all together"
# A skipped folder is not counted: the examined count drops by it and its contents.
all=$("$MF" --dir="$R" 2>&1 >/dev/null | cut -f1)
skipped=$("$MF" --dir="$R" --skip-dir=.git 2>&1 >/dev/null | cut -f1)
inside=$(find "$R/.git" -mindepth 1 | wc -l)
# .git's own entry, and "." and ".." of it and of each folder in it, are no longer counted.
dots=$((2 * $(find "$R/.git" -type d | wc -l)))
expect_eq "$((all - skipped))" "$((inside + 1 + dots))" "examined count with .git skipped"

# ---- --unicode-case ----
expect_eq "$(listed --unicode-case --qry=émile)" "$(grepped -i -F émile)" "--unicode-case émile"
expect_eq "$(listed --qry=émile)" "$(grepped -F -e émile -e ÉMILE -e Émile |
  xargs -r grep -l -F -e émile | LC_ALL=C sort)" "without --unicode-case, é stays é"
expect_eq "$(listed --unicode-case --qry=straße)" "$(grepped -F -e straße -e STRAẞE)" \
  "straße: simple folding"
expect_eq "$(listed --unicode-case --cmd=SC --qry=émile)" "$(grepped -F émile)" \
  "--unicode-case leaves a case-sensitive search alone"

# ---- refusals ----
out=$("$MF" --dir="$R" --regex --qry='a(b' 2>&1 >/dev/null)
expect_eq "$?" 2 "a bad expression: status"
[[ $out == *"missing ): a(b"*"position"* ]] || fail "a bad expression: message [$out]"
out=$("$MF" --dir="$R" --regex --qry='(\pL{100}){10}' 2>&1 >/dev/null)
expect_eq "$?" 2 "an expression beyond the memory limit: status"
[[ $out == *"pattern too large"* ]] || fail "beyond the memory limit: message [$out]"
out=$("$MF" --dir="$R" --skip-dir='src/sub' 2>&1 >/dev/null)
expect_eq "$?" 2 "a skipped folder with /: status"
[[ $out == *'without "/": src/sub'* ]] || fail "a skipped folder with /: message [$out]"
"$MF" --dir="$R" --skip-dir >/dev/null 2>&1
expect_eq "$?" 2 "--skip-dir without a value"
# Without --regex a word of 256 bytes is refused as ever; as an expression it is fine.
long=$(printf 'a%.0s' $(seq 256))
"$MF" --dir="$R" --qry="$long" >/dev/null 2>&1
expect_eq "$?" 2 "a 256-byte word"
"$MF" --dir="$R" --regex --qry="$long" >/dev/null 2>&1
expect_eq "$?" 1 "a 256-byte expression"

if ((FAILS > 0)); then
  echo "$FAILS failure(s)" >&2
  exit 1
fi
echo "all passed"

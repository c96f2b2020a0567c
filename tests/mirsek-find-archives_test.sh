#!/usr/bin/env bash
# mirsek-find --archives and --documents end to end: on a tree of compressed files and
# archives the files and members listed are those "ugrep -z -l" lists (its archive{a:b} is our
# archive//a//b), on generated PDFs those "pdfgrep -l" lists; the bad archives are named on
# standard error and make the search incomplete. $1 is the folder of the built programs.
set -u
BIN=${1:?usage: mirsek-find-archives_test.sh BINDIR}
MF=$BIN/mirsek-find
export LC_ALL=C.UTF-8 TZ=UTC
HERE=$(dirname "${BASH_SOURCE[0]}")

for tool in ugrep pdfgrep zip 7z zstd lz4 compress; do
  command -v $tool >/dev/null || { echo "SKIP: $tool is not installed"; exit 0; }
done

T=$(mktemp -d)
T=$(cd "$T" && pwd -P)
cleanup() { rm -rf "$T"; }
trap cleanup EXIT
. "$HERE/support/checks.sh"
# Two sorted lists the same; else the lines that differ ("<" ours only, ">" theirs only).
expect_same() {
  [[ $1 == "$2" ]] && return
  fail "$3: $(diff <(printf '%s\n' "$1") <(printf '%s\n' "$2") | grep '^[<>]' | head -n 20)"
}

# ---- the tree: the fixed archives and a generated lot ----
R=$T/tree
bash "$HERE/support/archive_tree.sh" "$R" || { echo "FAIL: the archive tree"; exit 1; }
# What ugrep does not read as we do: 7z (not read by it), ar (read as bytes) and archives
# four levels deep (followed by it): checked on their own below.
mkdir -p "$T/aside"
mv "$R/src/proj.7z" "$R/src/libproj.a" "$R/nest/level4.zip" "$T/aside/"
python3 - "$R/gen" <<'PY'
import os, random, sys
root = sys.argv[1]
rnd = random.Random(23)
words = ["alpha", "beta", "gamma", "needle", "needles", "Needle", "hay", "stack", "delta",
         "omega", "NEEDLE", "nee", "dle"]
for i in range(60):
    d = os.path.join(root, "src%d" % (i % 7), "pkg%d" % i)
    os.makedirs(os.path.join(d, "sub"), exist_ok=True)
    for j in range(rnd.randint(1, 6)):
        lines = [" ".join(rnd.choice(words) for _ in range(rnd.randint(0, 9)))
                 for _ in range(rnd.randint(0, 40))]
        name = os.path.join(d, rnd.choice(["", "sub/"]) + "f%d.%s" % (j, rnd.choice(["txt", "c", "log"])))
        with open(name, "w") as f:
            f.write("\n".join(lines))
PY
(
  cd "$R/gen" || exit 1
  i=0
  for d in src*/pkg*; do
    i=$((i + 1))
    case $((i % 6)) in
      0) tar -czf "$d.tar.gz" -C "$(dirname "$d")" "$(basename "$d")" ;;
      1) (cd "$(dirname "$d")" && zip -qr "$(basename "$d").zip" "$(basename "$d")") ;;
      2) tar -cJf "$d.tar.xz" -C "$(dirname "$d")" "$(basename "$d")" ;;
      3) tar --zstd -cf "$d.tar.zst" -C "$(dirname "$d")" "$(basename "$d")" ;;
      4) for f in "$d"/*.log; do [ -f "$f" ] && gzip -k "$f"; done ;;
      5) tar -cjf "$d.tar.bz2" -C "$(dirname "$d")" "$(basename "$d")" ;;
    esac
    # Every third folder leaves only its archive behind.
    ((i % 3 == 0)) && rm -rf "$d"
  done
)

# ugrep's "archive{member:inner member}" as our "archive//member//inner member".
ugrep_listed() {
  ugrep -z --zmax=3 -r -l "$@" "$R" 2>/dev/null |
    sed -e 's/{/\/\//' -e 's/}$//' -e 's/:/\/\//g' | LC_ALL=C sort
}
listed() { "$MF" --dir="$R" --archives -s "$@" 2>/dev/null | LC_ALL=C sort; }

for w in needle NEEDLE dle omega; do
  expect_same "$(listed --cmd=SC --qry=$w)" "$(ugrep_listed -F -e $w)" "case-sensitive $w"
  expect_same "$(listed --qry=$w)" "$(ugrep_listed -i -F -e $w)" "any case $w"
done
expect_same "$(listed --cmd=SW --qry=needle)" "$(ugrep_listed -i -w -F -e needle)" "whole words"
expect_same "$(listed --regex --cmd=SC --qry='^needle|a{2,}')" \
  "$(ugrep_listed -E -e '^needle|a{2,}')" "a regular expression"
n=$(listed --qry=needle | grep -c '//')
((n > 50)) || fail "members found: $n"
# Threads change nothing.
expect_same "$(listed --qry=needle --threads=1)" "$(listed --qry=needle --threads=8)" "threads"

# ---- what ugrep does not read as we do ----
A=$T/aside
expect_same "$("$MF" --dir="$A" --archives --qry=needle 2>/dev/null | LC_ALL=C sort)" \
  "$A/level4.zip//l2b.tar.gz//l3b.zip//l4.tar
$A/libproj.a//util.c
$A/proj.7z//proj/README
$A/proj.7z//proj/doc/big.txt
$A/proj.7z//proj/src/util.c" "7z and ar; past three levels an archive is its bytes"
expect_eq "$("$MF" --dir="$A" --archives --msk='abyss*' 2>/dev/null)" "" "nothing four levels down"

# ---- the bad ones: named with the reason, the search incomplete ----
B=$T/bad
bash "$HERE/support/archive_tree.sh" "$T/badtree" bad >/dev/null || fail "the bad tree"
mv "$T/badtree/bad" "$B"
out=$("$MF" --dir="$B" --archives --qry=needle 2>"$T/err")
status=$?
expect_eq "$status" 0 "bad ones: found what can be read"
expect_same "$(LC_ALL=C sort <<<"$out")" "$B/evil.tar//../../etc/passwd
$B/evil.tar//abs/path.txt
$B/evil.tar//dir/twice.txt
$B/evil.tar//dot/x.txt
$B/truncated.tar//t1.txt
$B/truncated.tar//t2.txt" "bad ones: the rows"
grep -q "^mirsek-find: $B/bomb.gz: .*200 times" "$T/err" || fail "bomb.gz named: $(cat "$T/err")"
grep -q "^mirsek-find: $B/bomb.zip//zeros.bin: .*200 times" "$T/err" || fail "bomb.zip named"
grep -q "^mirsek-find: $B/secret.zip//secret.txt: .*encrypted" "$T/err" || fail "secret.zip named"
grep -q "^mirsek-find: $B/truncated.tar: " "$T/err" || fail "truncated.tar named"
[[ $(tail -n 1 "$T/err") == *"Incomplete: "*" files could not be searched" ]] ||
  fail "bad ones: the status line: $(tail -n 1 "$T/err")"
"$MF" --dir="$B" --archives --qry=nowhere >/dev/null 2>&1
expect_eq "$?" 2 "none found but files not searched"
# Nothing written: no file appeared anywhere below the tree.
[ -e "$T/etc" ] || [ -e /abs ] && fail "a member name became a path"

# ---- documents: generated PDFs against pdfgrep ----
P=$T/pdf
python3 - "$P" <<'PY'
import os, random, sys
root = sys.argv[1]
rnd = random.Random(5)
words = ["alpha", "beta", "needle", "Needle", "hay", "stack", "omega", "needles"]
def pdf(lines):
    objs = ["<< /Type /Catalog /Pages 2 0 R >>",
            "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R"
            " /Resources << /Font << /F1 5 0 R >> >> >>"]
    body = "BT /F1 12 Tf 72 720 Td " + " ".join("(%s) Tj 0 -14 Td" % l for l in lines) + " ET"
    objs.append("<< /Length %d >>\nstream\n%s\nendstream" % (len(body), body))
    objs.append("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
    out = b"%PDF-1.4\n"
    offsets = []
    for i, o in enumerate(objs, 1):
        offsets.append(len(out))
        out += ("%d 0 obj\n%s\nendobj\n" % (i, o)).encode()
    xref = len(out)
    out += ("xref\n0 %d\n0000000000 65535 f \n" % (len(objs) + 1)).encode()
    for off in offsets:
        out += ("%010d 00000 n \n" % off).encode()
    out += ("trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objs) + 1, xref)).encode()
    return out
for i in range(40):
    d = os.path.join(root, "d%d" % (i % 4))
    os.makedirs(d, exist_ok=True)
    lines = [" ".join(rnd.choice(words) for _ in range(rnd.randint(1, 6))) for _ in range(rnd.randint(1, 8))]
    with open(os.path.join(d, "doc%d.pdf" % i), "wb") as f:
        f.write(pdf(lines))
    # The same name without its suffix: known by content.
    if i % 10 == 0:
        with open(os.path.join(d, "nosuffix%d" % i), "wb") as f:
            f.write(pdf(["a needle here"]))
PY
docs() { "$MF" --dir="$P" --documents -s "$@" 2>/dev/null | LC_ALL=C sort; }
pdfgrepped() { find "$P" -type f -print0 | xargs -0 pdfgrep -l "$@" 2>/dev/null | LC_ALL=C sort; }
expect_same "$(docs --cmd=SC --qry=needle)" "$(pdfgrepped needle)" "PDFs: needle"
expect_same "$(docs --qry=needle)" "$(pdfgrepped -i needle)" "PDFs: needle in any case"
expect_same "$(docs --cmd=SW --qry=needle)" "$(pdfgrepped -i -P '\bneedle\b')" "PDFs: whole words"
expect_same "$(docs --qry=omega --mtc=EXACT)" "$(pdfgrepped -i omega)" "PDFs: omega"
n=$(docs --qry=needle | wc -l)
((n > 10)) || fail "PDFs found: $n"
# A PDF whose text is in a compressed stream: found with --documents, not without.
mkdir -p "$T/packed"
if qpdf --compress-streams=y --recompress-flate "$P/d0/nosuffix0" "$T/packed/packed.pdf"; then
  ! grep -q needle "$T/packed/packed.pdf" || fail "qpdf left the stream as it was"
  expect_eq "$("$MF" --dir="$T/packed" --documents --qry=needle 2>/dev/null)" \
    "$T/packed/packed.pdf" "a compressed stream, --documents"
  expect_eq "$("$MF" --dir="$T/packed" --qry=needle 2>/dev/null)" "" "a compressed stream, bytes"
else
  fail "qpdf could not compress the PDF"
fi

# A program without the PDF reader beside it or in its install: each PDF is named as not
# searched, with the reason, the other files are searched, and the status line says the search
# is incomplete.
mkdir -p "$T/alone" "$T/mixed"
cp "$MF" "$T/alone/"
cp "$T/packed/packed.pdf" "$T/mixed/"
echo needle >"$T/mixed/plain.txt"
out=$("$T/alone/mirsek-find" --dir="$T/mixed" --documents --qry=needle 2>"$T/alone.err")
expect_eq "$?/$out" "0/$T/mixed/plain.txt" "no PDF reader: the other files"
grep -qxF "mirsek-find: $T/mixed/packed.pdf: the PDF reader mirsek-pdf.so is not installed" \
  "$T/alone.err" || fail "no PDF reader: the reason ($(cat "$T/alone.err"))"
grep -q 'Incomplete: 1 file could not be searched' "$T/alone.err" ||
  fail "no PDF reader: incomplete ($(cat "$T/alone.err"))"

# ---- the options in the help ----
help=$("$MF" --help)
[[ $help == *"--archives"* && $help == *"--documents"* ]] || fail "--help names the options"

if ((FAILS > 0)); then
  echo "$FAILS failure(s)" >&2
  exit 1
fi
echo "all passed"

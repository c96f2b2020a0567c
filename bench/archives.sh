#!/usr/bin/env bash
# archives.sh [DOCTREE]: times mirsek-find --archives beside "ugrep -z" on Debian's own
# documentation (DOCTREE, default /usr/share/doc, full of .gz) and on a folder of a few
# hundred generated tarballs and zip files, and mirsek-find --documents beside "pdfgrep -r"
# on a few hundred generated PDFs; one thread and all cores, in the same run, with the ratio
# table. Each pair is also checked to list the same files.
#
#   MIRSEK_FIND  the mirsek-find to time (default: build/release/bin/mirsek-find)
#   RUNS         timed runs per command (default 5)
#   WORD         the word (default: copyright for the documentation, needle for the rest)
set -u
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
MF=${MIRSEK_FIND:-$HERE/../build/release/bin/mirsek-find}
RUNS=${RUNS:-5}
DOC=${1:-/usr/share/doc}
[[ -x $MF ]] || { echo "archives.sh: no mirsek-find at $MF (set MIRSEK_FIND)" >&2; exit 2; }
for t in ugrep pdfgrep; do
  command -v $t >/dev/null || { echo "archives.sh: $t is needed" >&2; exit 2; }
done
NPROC=$(nproc)
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
. "$HERE/lib.sh"

# ---- the generated folders: tarballs and zips of text, and PDFs ----
GEN=$TMP/gen
python3 - "$GEN" <<'PY'
import io, os, random, sys, tarfile, zipfile
root = sys.argv[1]
rnd = random.Random(11)
vocab = ("the of and to in is that for it as was with be by on not he this are or his from at "
         "which but have an they you were their one all we can her has there been if more when "
         "will would who so no search folder archive member window thread result").split()
def text(n):
    return "\n".join(" ".join(rnd.choice(vocab) for _ in range(12)) for _ in range(n)).encode()
arch = os.path.join(root, "archives")
for i in range(300):
    d = os.path.join(arch, "g%02d" % (i % 20))
    os.makedirs(d, exist_ok=True)
    members = []
    for j in range(rnd.randint(5, 40)):
        body = text(rnd.randint(5, 200))
        if rnd.random() < 0.05:
            body += b"\nneedle\n"
        members.append(("pkg%d/src/f%d.txt" % (i, j), body))
    if i % 3 == 0:
        with zipfile.ZipFile(os.path.join(d, "pkg%d.zip" % i), "w", zipfile.ZIP_DEFLATED) as z:
            for n, b in members:
                z.writestr(n, b)
    else:
        mode = "w:gz" if i % 3 == 1 else "w:xz"
        ext = "tar.gz" if i % 3 == 1 else "tar.xz"
        with tarfile.open(os.path.join(d, "pkg%d.%s" % (i, ext)), mode) as t:
            for n, b in members:
                info = tarfile.TarInfo(n)
                info.size = len(b)
                t.addfile(info, io.BytesIO(b))
def pdf(pages):
    objs = ["<< /Type /Catalog /Pages 2 0 R >>", None]
    kids = []
    font = 3 + 2 * len(pages)
    for k, lines in enumerate(pages):
        page, content = 3 + 2 * k, 4 + 2 * k
        kids.append("%d 0 R" % page)
        body = "BT /F1 10 Tf 50 750 Td " + " ".join("(%s) Tj 0 -12 Td" % l for l in lines) + " ET"
        objs.append("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents %d 0 R"
                    " /Resources << /Font << /F1 %d 0 R >> >> >>" % (content, font))
        objs.append("<< /Length %d >>\nstream\n%s\nendstream" % (len(body), body))
    objs[1] = "<< /Type /Pages /Kids [%s] /Count %d >>" % (" ".join(kids), len(pages))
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
    out += ("trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n"
            % (len(objs) + 1, xref)).encode()
    return out
pdfs = os.path.join(root, "pdfs")
for i in range(300):
    d = os.path.join(pdfs, "p%02d" % (i % 15))
    os.makedirs(d, exist_ok=True)
    pages = []
    for _ in range(rnd.randint(1, 12)):
        lines = [" ".join(rnd.choice(vocab) for _ in range(10)) for _ in range(50)]
        if rnd.random() < 0.05:
            lines[rnd.randrange(50)] += " needle"
        pages.append(lines)
    with open(os.path.join(d, "doc%d.pdf" % i), "wb") as f:
        f.write(pdf(pages))
PY

# ugrep's archive{member} as our archive//member.
as_ours() { sed -e 's/{/\/\//' -e 's/}$//' -e 's/:/\/\//g'; }
same() {  # same NAME FILE1 FILE2
  if cmp -s "$2" "$3"; then echo "same $(wc -l <"$2") files"; else
    echo "DIFFERENT: $(wc -l <"$2") vs $(wc -l <"$3")"; fi
}

declare -a TABLE
row() {  # row WHAT THREADS OURS_MS THEIRS_MS THEIRS_NAME CHECK
  TABLE+=("$(printf '%-34s %-9s %10s %12s %8s  %s' "$1" "$2" "$3" "$4" "$(ratio "$4" "$3")" "$5")")
}

# ---- Debian's documentation against ugrep -z ----
W=${WORD:-copyright}
mf_doc() { "$MF" --dir="$DOC" --archives --qry="$W" --cmd=SC --mtc=EXACT -s "$@"; }
ug_doc() { ugrep -z -r -l -F -e "$W" "$@" "$DOC"; }
mf_doc --threads=1 2>/dev/null | LC_ALL=C sort >"$TMP/m"
ug_doc -J1 2>/dev/null | as_ours | LC_ALL=C sort >"$TMP/u"
check=$(same doc "$TMP/m" "$TMP/u")
for th in 1 "$NPROC"; do
  m=$(median_ms mf_doc --threads="$th")
  u=$(median_ms ug_doc -J"$th")
  row "$DOC ($W)" "$th" "$m" "$u" "$check"
done

# ---- tarballs and zips against ugrep -z ----
A=$GEN/archives
mf_arch() { "$MF" --dir="$A" --archives --qry=needle --cmd=SC -s "$@"; }
ug_arch() { ugrep -z -r -l -F -e needle "$@" "$A"; }
mf_arch --threads=1 2>/dev/null | LC_ALL=C sort >"$TMP/m"
ug_arch -J1 2>/dev/null | as_ours | LC_ALL=C sort >"$TMP/u"
check=$(same arch "$TMP/m" "$TMP/u")
for th in 1 "$NPROC"; do
  m=$(median_ms mf_arch --threads="$th")
  u=$(median_ms ug_arch -J"$th")
  row "300 tarballs and zips (needle)" "$th" "$m" "$u" "$check"
done

# ---- PDFs against pdfgrep -r (which has no threads) ----
P=$GEN/pdfs
mf_pdf() { "$MF" --dir="$P" --documents --qry=needle --cmd=SC -s "$@"; }
pg_pdf() { pdfgrep -r -l needle "$P"; }
mf_pdf --threads=1 2>/dev/null | LC_ALL=C sort >"$TMP/m"
pg_pdf 2>/dev/null | LC_ALL=C sort >"$TMP/u"
check=$(same pdf "$TMP/m" "$TMP/u")
pg=$(median_ms pg_pdf)
for th in 1 "$NPROC"; do
  m=$(median_ms mf_pdf --threads="$th")
  row "300 PDFs (needle)" "$th" "$m" "$pg" "$check"
done

echo "runs: $RUNS   mirsek-find: $MF   processors: $NPROC"
echo "ugrep -z gets -J with the same threads; pdfgrep -r runs on one"
printf '%-34s %-9s %10s %12s %8s  %s\n' "search" "threads" "ours ms" "theirs ms" "ratio" \
  "lists"
printf '%s\n' "${TABLE[@]}"
echo "(ratio: theirs over ours; above 1 we are faster)"

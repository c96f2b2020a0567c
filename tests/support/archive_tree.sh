#!/usr/bin/env bash
# Makes a tree of compressed files and archives in $1 (an empty folder) with Debian's own
# tools, for the tests of the search inside them. The word looked for is "needle"; "haystack"
# is in files that must not be found by it. With "bad" as $2 it adds the bad ones too: a
# decompression bomb, an encrypted zip, a truncated tar and a tar of hostile member names.
set -euo pipefail
R=${1:?usage: archive_tree.sh FOLDER [bad]}
mkdir -p "$R"
R=$(cd "$R" && pwd -P)
W=$(mktemp -d)
trap 'rm -rf "$W"' EXIT
export LC_ALL=C TZ=UTC
cd "$W"

# The texts the archives are made of, each given one date, so that the members' own dates
# can be told apart from the archive's.
mkdir -p proj/src proj/doc
printf 'A project with a needle in its README.\n' >proj/README
printf 'int main() { return 0; } /* haystack */\n' >proj/src/main.c
printf 'static int needle_count;\n' >proj/src/util.c
{ head -c 3000 /dev/zero | tr '\0' 'x'; printf '\nneedle at the end\n'; } >proj/doc/big.txt
printf 'haystack only\n' >proj/doc/small.txt
touch -d '2001-02-03 04:05:06' proj/README proj/src/* proj/doc/*

mkdir -p "$R/plain" "$R/logs" "$R/src" "$R/nest"
printf 'a needle in a plain file\n' >"$R/plain/notes.txt"
printf 'haystack\n' >"$R/plain/other.txt"

# One compressed file of each kind; the names ending in .log once their suffix is gone.
printf 'today: needle\n' >"$R/logs/app.log"
printf 'old needle line\n' | gzip -9 >"$R/logs/app.log.1.gz"
printf 'haystack\n' | bzip2 >"$R/logs/app.log.2.bz2"
printf 'needle in xz\n' | xz >"$R/logs/app.log.3.xz"
printf 'needle in zstd\n' | zstd -q >"$R/logs/app.log.4.zst"
printf 'needle in lz4\n' | lz4 -q >"$R/logs/app.log.5.lz4"
printf 'needle compressed the old way, needle needle needle\n' | compress -c >"$R/logs/app.log.6.Z"
# Known by its content alone.
printf 'needle without a suffix\n' | gzip >"$R/logs/rotated"
printf 'haystack without a suffix\n' | gzip >"$R/logs/rotated-hay"

# Archives of every kind holding the same tree.
tar -cf "$R/src/proj.tar" proj
tar -czf "$R/src/proj.tar.gz" proj
tar -cJf "$R/src/proj.tar.xz" proj
tar --zstd -cf "$R/src/proj.tar.zst" proj
zip -qrX "$R/src/proj.zip" proj
7z a -bd -bso0 -bsp0 "$R/src/proj.7z" proj
find proj | sort | cpio -o -H newc --quiet >"$R/src/proj.cpio"
(cd proj/src && ar rc "$R/src/libproj.a" main.c util.c)

# Archives inside archives: a tar.gz in a zip (two levels), three levels, and four, whose
# innermost member lies past the depth followed.
mkdir -p inner/deep
printf 'needle two levels down\n' >inner/deep/x.txt
printf 'haystack two levels down\n' >inner/y.txt
tar -czf inner.tar.gz inner
printf 'haystack on top\n' >top.txt
zip -qX "$R/nest/outer.zip" inner.tar.gz top.txt
printf 'needle three levels down\n' >bottom.txt
tar -czf l3.tar.gz bottom.txt
zip -qX l2.zip l3.tar.gz
tar -cf "$R/nest/level3.tar" l2.zip
printf 'needle four levels down\n' >abyss.txt
tar -cf l4.tar abyss.txt
zip -qX l3b.zip l4.tar
tar -czf l2b.tar.gz l3b.zip
zip -qX "$R/nest/level4.zip" l2b.tar.gz

[ "${2:-}" = bad ] || exit 0
mkdir -p "$R/bad"
# 64 MiB of zeros: far more than 200 times its compressed size.
head -c 64M /dev/zero | gzip -1 >"$R/bad/bomb.gz"
head -c 64M /dev/zero >zeros.bin
zip -qX "$R/bad/bomb.zip" zeros.bin
rm zeros.bin
printf 'needle under a password\n' >secret.txt
printf 'haystack in the clear\n' >clear.txt
zip -qX -P hunter2 "$R/bad/secret.zip" secret.txt
zip -qX "$R/bad/secret.zip" clear.txt
# Cut inside its third member: the first two are still read.
printf 'needle first\n' >t1.txt
printf 'needle second\n' >t2.txt
head -c 100000 /dev/urandom >t3.bin
tar -cf full.tar t1.txt t2.txt t3.bin
head -c 20000 full.tar >"$R/bad/truncated.tar"
# Member names that would leave a folder if they were paths; they are names only.
python3 - "$R/bad/evil.tar" <<'PY'
import io, sys, tarfile
with tarfile.open(sys.argv[1], "w") as t:
    for name in ["../../etc/passwd", "/abs/path.txt", "dir//twice.txt", "./dot/./x.txt"]:
        data = b"needle in " + name.encode() + b"\n"
        info = tarfile.TarInfo(name)
        info.size = len(data)
        info.mtime = 981173106
        t.addfile(info, io.BytesIO(data))
PY

#!/usr/bin/env bash
# The two packages in a clean Debian root, as a user of a desktop without a pinned file manager
# gets them: the root is made with debootstrap from the mirror apt uses here, a file manager
# (Thunar) goes in first, then mirsek-find, then mirsek, each with what apt pulls in. Checks:
# the programs run; the folder's default application is the file manager's before and after;
# the window's private folder is not writable for a user, so its settings go to the user's own
# folder; purging both leaves no file of theirs behind. Prints what each package pulled in.
# Usage: deb_root_test.sh DEB_FOLDER      (as root; needs debootstrap and the network to the
# mirror; MIRSEK_MIRROR and MIRSEK_SUITE override the mirror and the release)
set -u
DEBS=${1:?usage: deb_root_test.sh DEB_FOLDER}
DEBS=$(cd "$DEBS" && pwd -P) || exit 2
source "$(dirname "$0")/../tests/support/checks.sh"

[[ $(id -u) -eq 0 ]] || { echo "deb_root_test.sh: run as root (chroot, mount)" >&2; exit 2; }
command -v debootstrap >/dev/null || { echo "deb_root_test.sh: debootstrap is missing" >&2; exit 2; }
find_deb=$(ls "$DEBS"/mirsek-find_*.deb 2>/dev/null | tail -1)
win_deb=$(ls "$DEBS"/mirsek_*.deb 2>/dev/null | tail -1)
[[ -f $find_deb && -f $win_deb ]] || { echo "deb_root_test.sh: no packages in $DEBS" >&2; exit 2; }

# The first Debian mirror in apt's sources (deb822 or one-line form), and this machine's release.
mirror=${MIRSEK_MIRROR:-$(cat /etc/apt/sources.list.d/*.sources 2>/dev/null |
  sed -n 's/^URIs: *\([^ ]*\).*/\1/p' | grep -v security | head -1)}
[[ -n $mirror ]] || mirror=$(sed -n 's/^deb \(\[[^]]*\] \)\?\([^ ]*\).*/\2/p' /etc/apt/sources.list \
  2>/dev/null | grep -v security | head -1)
suite=${MIRSEK_SUITE:-$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")}
[[ -n $mirror ]] || { echo "deb_root_test.sh: no Debian mirror in apt's sources" >&2; exit 2; }

R=$(mktemp -d /tmp/mirsek-root.XXXXXX)
# A user runs the programs in it.
chmod 755 "$R"
cleanup() {
  mountpoint -q "$R/proc" && umount "$R/proc"
  # Never below a mount that is still there.
  mountpoint -q "$R/proc" || rm -rf --one-file-system "$R"
}
trap cleanup EXIT
in_root() { chroot "$R" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
  LC_ALL=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"; }
as_user() { chroot --userspec=tester:tester "$R" /usr/bin/env -i PATH=/usr/bin:/bin \
  HOME=/home/tester LC_ALL=C.UTF-8 XDG_CURRENT_DESKTOP=XFCE "$@"; }
packages() { in_root dpkg-query -W -f='${db:Status-Abbrev} ${Package} ${Installed-Size}\n' |
  awk '$1 == "ii" {print $2, $3}' | sort; }
# What apt pulled in between two lists, with their sizes, and the sum.
pulled() {
  join -v2 "$1" "$2" | awk '{print "  " $1 " " $2 " KiB"; t += $2; n++}
    END {printf "  %d packages, %.1f MB installed\n", n, t / 1024}'
}
files() { (cd "$R" && find . -xdev \( -path ./proc -o -path ./tmp -o -path ./var/cache \
  -o -path ./var/lib/apt -o -path ./var/lib/dpkg -o -path ./var/log -o -path ./home \
  -o -path ./root \) -prune -o -print | sort); }
default_for_folders() {
  echo "gio: $(as_user gio mime inode/directory 2>&1 | head -1)"
  echo "xdg-mime: $(as_user xdg-mime query default inode/directory 2>&1)"
}

echo "== debootstrap $suite from $mirror into $R"
debootstrap --variant=minbase "$suite" "$R" "$mirror" >"$R.log" 2>&1 ||
  { tail -20 "$R.log"; rm -f "$R.log"; exit 2; }
rm -f "$R.log"
mount -t proc proc "$R/proc"
cp /etc/resolv.conf "$R/etc/resolv.conf" 2>/dev/null
# Services are not started in a root that is not running.
printf '#!/bin/sh\nexit 101\n' >"$R/usr/sbin/policy-rc.d" && chmod +x "$R/usr/sbin/policy-rc.d"
in_root useradd -m tester
in_root apt-get update -qq >/dev/null 2>&1

# What each package would pull into the bare root, for someone who wants only it.
mkdir -p "$R/tmp/debs" && cp "$find_deb" "$win_deb" "$R/tmp/debs/"
for d in "$find_deb" "$win_deb"; do
  echo "== into the bare root, apt install ./$(basename "$d") would add"
  in_root apt-get install --assume-no "/tmp/debs/$(basename "$d")" 2>/dev/null |
    awk '/^The following NEW packages/ {on = 1; next} on && !/^ / {on = 0}
      on {for (i = 1; i <= NF; i++) names = names " " $i}
      /^After this operation/ {size = $0}
      END {n = split(names, a, " "); print "  " n " packages:" names; print "  " size}'
done

echo "== a file manager, and the tools that ask for the folder's default"
in_root apt-get install -y -qq --no-install-recommends thunar xdg-utils libglib2.0-bin \
  desktop-file-utils >"$R/tmp/fm.log" 2>&1 || { tail -20 "$R/tmp/fm.log"; exit 1; }
before=$(default_for_folders)
echo "$before"
[[ $before == *"gio: "*"thunar.desktop"* ]] || fail "the file manager is not the default: $before"
packages >"$R/tmp/p0"
files >"$R/tmp/f0"

echo "== apt install ./$(basename "$find_deb")"
in_root apt-get install -y -qq "/tmp/debs/$(basename "$find_deb")" >"$R/tmp/find.log" 2>&1 ||
  { tail -20 "$R/tmp/find.log"; exit 1; }
packages >"$R/tmp/p1"
pulled "$R/tmp/p0" "$R/tmp/p1"
grep -E '^  (libqt|qt6|libgl|libx|mesa|libllvm)' <(pulled "$R/tmp/p0" "$R/tmp/p1") &&
  fail "mirsek-find pulls in graphics"
as_user mirsek-find --help >"$R/tmp/help" 2>&1 || fail "mirsek-find --help: $(cat "$R/tmp/help")"
head -1 "$R/tmp/help"
mkdir -p "$R/home/tester/docs" && echo needle >"$R/home/tester/docs/hay.txt"
chroot "$R" chown -R tester:tester /home/tester/docs
expect_eq "$(as_user mirsek-find --dir=/home/tester/docs --qry=needle 2>/dev/null)" \
  /home/tester/docs/hay.txt "mirsek-find searches"

echo "== apt install ./$(basename "$win_deb")"
in_root apt-get install -y -qq "/tmp/debs/$(basename "$win_deb")" >"$R/tmp/win.log" 2>&1 ||
  { tail -20 "$R/tmp/win.log"; exit 1; }
packages >"$R/tmp/p2"
pulled "$R/tmp/p1" "$R/tmp/p2"
grep -q '^qt6-wayland ' "$R/tmp/p2" || fail "qt6-wayland, recommended, is not installed"
after=$(default_for_folders)
echo "$after"
expect_eq "$after" "$before" "the folder's default after installing mirsek"
[[ $(as_user gio mime inode/directory 2>&1) != *org.mirsek.Mirsek* ]] ||
  fail "mirsek is offered for folders: $(as_user gio mime inode/directory 2>&1)"
# The window starts (no display here: offscreen) and runs until it is told to end.
as_user env QT_QPA_PLATFORM=offscreen timeout -s TERM 5 mirsek -- /home/tester/docs \
  >"$R/tmp/run.log" 2>&1
expect_eq "$?" 124 "the window runs until stopped ($(tail -3 "$R/tmp/run.log"))"
echo "mirsek ran for 5 s on the offscreen platform, then was stopped"
# Its settings: the program's own folder, links resolved, is not the user's to write, so the
# per-user file is used.
expect_eq "$(in_root readlink -f /usr/bin/mirsek)" /usr/libexec/mirsek/mirsek "the window's program"
as_user test -w /usr/libexec/mirsek && fail "a user can write /usr/libexec/mirsek"
expect_eq "$(in_root ls /usr/libexec/mirsek | tr '\n' ' ')" "mirsek mirsek-shell mirsekobj.so " \
  "the private folder"

echo "== apt purge mirsek mirsek-find, then apt autoremove --purge"
in_root apt-get purge -y -qq mirsek mirsek-find >"$R/tmp/purge.log" 2>&1 ||
  { tail -20 "$R/tmp/purge.log"; exit 1; }
in_root apt-get autoremove --purge -y -qq >>"$R/tmp/purge.log" 2>&1
expect_eq "$(packages | tr '\n' ' ')" "$(tr '\n' ' ' <"$R/tmp/p0")" "the packages after the purge"
files >"$R/tmp/f3"
diff "$R/tmp/f0" "$R/tmp/f3" >"$R/tmp/fdiff" && echo "no file left behind" ||
  fail "files differ after the purge: $(head -20 "$R/tmp/fdiff")"
expect_eq "$(default_for_folders)" "$before" "the folder's default after the purge"

((FAILS == 0)) || exit 1
echo "packaging clean root: all checks passed"

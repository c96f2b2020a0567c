#!/usr/bin/env bash
# Checks of what installs Mirsek into the desktop. Usage:
#   packaging_test.sh metadata|man|completion|deb SOURCE_DIR BUILD_DIR
# metadata: the desktop entry and the AppStream file validate and agree; the file manager's
#   folder reaches the program byte for byte; the icons have their sizes.
# man: the man pages render cleanly and name what --help names.
# completion: bash, zsh and fish complete the options and their values.
# deb: the .deb built by CPack holds the files in their places and its programs run.
set -u
WHAT=${1:?section}
SRC=${2:?source folder}
BUILD=${3:?build folder}
export LC_ALL=C.UTF-8 TZ=UTC
ID=org.mirsek.Mirsek
T=$(mktemp -d)
T=$(cd "$T" && pwd -P)
trap 'rm -rf "$T"' EXIT
export HOME=$T/home XDG_CONFIG_HOME=$T/home/.config XDG_DATA_HOME=$T/home/.local/share \
  XDG_CACHE_HOME=$T/home/.cache XDG_RUNTIME_DIR=$T/run
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
FAILS=0
fail() {
  echo "FAIL: $*" >&2
  FAILS=$((FAILS + 1))
}
expect_eq() { [[ $1 == "$2" ]] || fail "$3: expected [$2], got [$1]"; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD/CMakeCache.txt")
desktop=$SRC/packaging/$ID.desktop
metainfo=$BUILD/packaging/$ID.metainfo.xml
key() { sed -n "s/^$1=//p" "$2"; }

metadata() {
  out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
  [[ -z $out ]] || fail "desktop-file-validate complains: $out"
  out=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1) || fail "appstreamcli: $out"
  # Pedantic too, but for the capital in the ID, which stays: it names the desktop entry, the
  # icons and the window's app ID, and an ID must never change once shipped.
  out=$(grep -E '^[EWIP]: ' <<<"$out" | grep -v ': cid-contains-uppercase-letter ')
  [[ -z $out ]] || fail "appstreamcli complains: $out"
  expect_eq "$(xmllint --xpath 'string(/component/id)' "$metainfo")" "$ID" "metainfo id"
  expect_eq "$(xmllint --xpath 'string(/component/launchable)' "$metainfo")" "$ID.desktop" \
    "metainfo names the desktop entry"
  expect_eq "$(xmllint --xpath 'string(/component/releases/release[1]/@version)' "$metainfo")" \
    "$version" "the release is the project's version"
  expect_eq "$(key Icon "$desktop")" "$ID" "desktop icon name"
  # Never the handler for folders: the folder menu entries are the way in.
  expect_eq "$(key MimeType "$desktop")" "" "the desktop entry claims no type"
  expect_eq "$(xmllint --xpath 'count(//provides/mediatype)' "$metainfo")" 0 \
    "the metainfo claims no type"
  expect_eq "$(xmllint --xpath 'string(/component/project_license)' "$metainfo")" MIT \
    "the project's licence"
  expect_eq "$(xmllint --xpath 'string(/component/metadata_license)' "$metainfo")" MIT \
    "the metainfo's licence"
  # The licence: MIT in LICENSE, and the same text in the packages' copyright file.
  head -1 "$SRC/LICENSE" | grep -qx 'MIT License' || fail "LICENSE is not the MIT License"
  grep -qx 'Copyright (c) 2026 The Mirsek developers' "$SRC/LICENSE" || fail "LICENSE holder"
  cr=$SRC/packaging/copyright
  expect_eq "$(sed -n 's/^License: //p' "$cr" | sort -u)" MIT "copyright: licence names"
  expect_eq "$(sed -n '/^ Permission/,$p' "$cr" | sed 's/^ \.$//; s/^ //')" \
    "$(sed -n '/^Permission/,$p' "$SRC/LICENSE")" "copyright: the licence text is LICENSE's"
  # The window's X11 class and the entry's StartupWMClass, and its desktop file name.
  expect_eq "$(key StartupWMClass "$desktop")" mirsek "StartupWMClass"
  grep -q "setDesktopFileName(QStringLiteral(\"$ID\"))" "$SRC/app/main.cpp" ||
    fail "the window names the desktop entry's ID"
  for s in $(xmllint --xpath '//screenshot/image/text()' "$metainfo" | sed 's#.*/##'); do
    [[ -f $SRC/docs/$s ]] || fail "screenshot $s is not in docs/"
  done

  # A folder as GLib's launcher passes it (one dropped on the menu entry or a dock's icon): the
  # program gets "--" and the folder's bytes, whatever they are.
  mkdir -p "$T/bin" "$T/apps"
  printf '#!/bin/sh\nfor a in "$@"; do printf "%%s\\0" "$a"; done >"$ARGS_OUT"\n' >"$T/bin/mirsek"
  chmod +x "$T/bin/mirsek"
  cp "$desktop" "$T/apps/"
  # Beside a file manager's entry (named to sort after ours), the folder's default stays the
  # file manager's; the program is on the PATH, as TryExec asks.
  mkdir -p "$T/xdg/applications" "$T/xdgconf"
  cp "$desktop" "$T/xdg/applications/"
  printf '[Desktop Entry]\nType=Application\nName=Files\nExec=true %%F\nMimeType=inode/directory;\n' \
    >"$T/xdg/applications/thunar.desktop"
  update-desktop-database "$T/xdg/applications" || fail "update-desktop-database"
  out=$(XDG_DATA_DIRS=$T/xdg XDG_CONFIG_DIRS=$T/xdgconf PATH=$T/bin:$PATH \
    gio mime inode/directory 2>&1)
  [[ $out == *"inode/directory"*": thunar.desktop"* ]] || fail "the folder's default: $out"
  [[ $out != *"$ID"* ]] || fail "offered for folders: $out"
  for name in "plain" "two  blanks" "a--run --dir=x" "-starts" "q\"uote's \$HOME \\\\ %f" \
    "$(printf 'caf\xe9')"; do
    mkdir -p "$T/f/$name"
    rm -f "$T/args"
    PATH=$T/bin:$PATH ARGS_OUT=$T/args timeout 20 gio launch "$T/apps/$ID.desktop" "$T/f/$name"
    for _ in $(seq 100); do [[ -s $T/args ]] && break; sleep 0.05; done
    expect_eq "$(od -An -c "$T/args" 2>/dev/null)" "$(printf '%s\0' -- "$T/f/$name" | od -An -c)" \
      "arguments for the folder [$name]"
  done

  # Icons: every hicolor size as a PNG of that size.
  for s in 16 22 24 32 48 64 128 256; do
    png=$BUILD/packaging/icons/hicolor/${s}x$s/apps/$ID.png
    size=$(file -b "$png" 2>/dev/null | sed -n 's/^PNG image data, \([0-9]*\) x \([0-9]*\),.*/\1x\2/p')
    expect_eq "$size" "${s}x$s" "icon $s"
  done
}

man_pages() {
  for page in mirsek-find.1 mirsek.1; do
    roff=$BUILD/packaging/man/$page
    warn=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$roff" 2>&1 >/dev/null)
    [[ -z $warn ]] || fail "$page renders with warnings: $warn"
    gzip -t "$roff.gz" || fail "$page.gz"
  done
  # The options --help names are the ones the man page describes, and back.
  opts_help=$("$BUILD/bin/mirsek-find" --help | grep -oE '^ +-[-a-z0-9]+(, -[-a-zA-Z0-9]+)?' |
    grep -oE -- '-[-a-zA-Z0-9]+' | sort -u)
  opts_man=$(MANWIDTH=200 man -l "$BUILD/packaging/man/mirsek-find.1" 2>/dev/null |
    sed -n '/^OPTIONS/,/^[A-Z]/p' | grep -oE '^ {7}-[-a-z0-9]+(=[A-Z]+)?(, -[-a-zA-Z0-9]+)?' |
    grep -oE -- '-[-a-zA-Z0-9]+' | sort -u)
  expect_eq "$opts_man" "$opts_help" "man page options against --help"
  [[ $(echo "$opts_help" | wc -l) -ge 10 ]] || fail "options read from --help: $opts_help"
  # The same for the window's --help, which needs no display.
  opts_help=$(env -u DISPLAY -u WAYLAND_DISPLAY "$BUILD/bin/mirsek" --help |
    grep -oE '^ +-[-a-z0-9]*(, -[-a-zA-Z0-9]+)?' | grep -oE -- '-[-a-zA-Z0-9]*' | sort -u)
  opts_man=$(MANWIDTH=200 man -l "$BUILD/packaging/man/mirsek.1" 2>/dev/null |
    sed -n '/^OPTIONS/,/^[A-Z]/p' | grep -oE '^ {7}-[-a-z0-9]*(=[A-Z]+)?(, -[-a-zA-Z0-9]+)?' |
    grep -oE -- '-[-a-zA-Z0-9]*' | sort -u)
  expect_eq "$opts_man" "$opts_help" "mirsek(1) options against mirsek --help"
  [[ $(echo "$opts_help" | wc -l) -ge 9 ]] || fail "options read from mirsek --help: $opts_help"
  # Exit statuses and the usage line agree too.
  for st in 0 1 2 130 143; do
    MANWIDTH=200 man -l "$BUILD/packaging/man/mirsek-find.1" 2>/dev/null |
      sed -n '/^EXIT STATUS/,/^[A-Z]/p' | grep -qE "^ +$st$" || fail "exit status $st in the man page"
    "$BUILD/bin/mirsek-find" --help | grep -qE "(^|[ ,])$st([ ,.]|$)" || fail "exit status $st in --help"
  done
}

completion() {
  local c=$SRC/packaging/completion
  mkdir -p "$T/c/sub dir" "$T/c/other" && : >"$T/c/file"
  cd "$T/c" || return
  # bash: the line split as bash splits it ("=" breaks words), the replies in order.
  run_bash() {
    bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
      _mirsek_complete "$1"; printf "<%s>" "${COMPREPLY[@]}"' - "$c/mirsek.bash" "$@"
  }
  while IFS='|' read -r words want; do
    # shellcheck disable=SC2086  # the words of a line, split as typed
    expect_eq "$(run_bash $words)" "$want" "bash [$words]"
  done <<'CASES'
mirsek-find --d|<--dir=><--documents>
mirsek-find --ar|<--archives>
mirsek-find --mt|<--mtc=>
mirsek-find --mtc = E|<EXACT>
mirsek-find --mtc =|<ANY><ALL><EXACT>
mirsek-find --dir = o|<other>
mirsek-find --dir=o|<--dir=other>
mirsek-find --qry = |<>
mirsek-find -0 --ro|<--rows>
mirsek-find -0 --r|<--regex><--rows>
mirsek-find --sk|<--skip-dir=>
mirsek-find --p|<--print0>
mirsek-find --dir o|<other>
mirsek-find --rows --mtc E|<EXACT>
mirsek-find --cmd S --ro|<--rows>
mirsek --dir o|<>
mirsek --r|<--run>
mirsek -- o|<other>
mirsek -- f|<>
CASES
  [[ $(run_bash mirsek-find --) == *"<--version>"* ]] || fail "bash: --version offered"
  [[ $(run_bash mirsek --) != *"<--rows>"* ]] || fail "bash: the window has no --rows"
  # zsh: the file parses and declares both commands.
  zsh -n "$c/_mirsek" || fail "zsh: _mirsek does not parse"
  head -1 "$c/_mirsek" | grep -qx '#compdef mirsek-find mirsek' || fail "zsh: #compdef line"
  # fish completes from the files as installed, by command name.
  fish_complete() {
    fish --no-config -c "source $c/$1.fish; complete -C '$2'" | cut -f1 | tr '\n' ' '
  }
  expect_eq "$(fish_complete mirsek-find 'mirsek-find --mtc=E')" "--mtc=EXACT " "fish --mtc="
  expect_eq "$(fish_complete mirsek-find 'mirsek-find --dir=o')" "--dir=other/ " "fish --dir="
  expect_eq "$(fish_complete mirsek-find 'mirsek-find --dir o')" "other/ " "fish --dir FOLDER"
  [[ $(fish_complete mirsek-find 'mirsek-find -') == *"--print0 "* ]] || fail "fish: options"
  expect_eq "$(fish_complete mirsek 'mirsek -- o')" "other/ " "fish: a folder after --"
}

deb() {
  # The packages of this build, made as the README's command makes them, in a folder of their own.
  cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$T/pkg" >"$T/cpack.log" 2>&1 ||
    { fail "cpack: $(tail -20 "$T/cpack.log")"; return; }
  local find win
  find=$(echo "$T"/pkg/mirsek-find_*.deb)
  win=$(echo "$T"/pkg/mirsek_*.deb)
  expect_eq "$(cd "$T/pkg" && ls ./*.deb | sed 's#^\./##' | sed "s/_${version}_.*//" | tr '\n' ' ')" \
    "mirsek-find mirsek " "the packages made"
  [[ -f $find && -f $win ]] || return
  for d in "$find" "$win"; do
    expect_eq "$(dpkg-deb -f "$d" Version)" "$version" "$d: version"
    expect_eq "$(dpkg-deb -f "$d" Source)" mirsek "$d: source"
    # No maintainer scripts: nothing lies where ldconfig reads.
    expect_eq "$(dpkg-deb --ctrl-tarfile "$d" | tar -t | sed 's#^\./##' | grep -v '^$' | sort |
      tr '\n' ' ')" "control md5sums " "$d: control members"
  done
  expect_eq "$(dpkg-deb -f "$find" Package)" mirsek-find "the command's package"
  expect_eq "$(dpkg-deb -f "$win" Package)" mirsek "the window's package"
  # mirsek-find needs no Qt nor any graphics; the window loads Qt's SVG engine and would like
  # the Wayland plugin, but needs no plugin package for X11.
  depends=$(dpkg-deb -f "$find" Depends)
  for lib in libc6 libstdc++6 libre2- libicu; do
    [[ $depends == *"$lib"* ]] || fail "mirsek-find Depends lacks $lib: $depends"
  done
  [[ $depends != *qt* && $depends != *libgl* && $depends != *libx* ]] ||
    fail "mirsek-find depends on graphics: $depends"
  depends=$(dpkg-deb -f "$win" Depends)
  for lib in libc6 libqt6widgets6 libqt6dbus6 libqt6svg6; do
    [[ $depends == *"$lib"* ]] || fail "mirsek Depends lacks $lib: $depends"
  done
  [[ $depends != *qt6-qpa-plugins* && $depends != *mirsek-find* ]] ||
    fail "mirsek Depends: $depends"
  [[ $(dpkg-deb -f "$win" Recommends) == *qt6-wayland* ]] ||
    fail "mirsek Recommends lacks qt6-wayland: $(dpkg-deb -f "$win" Recommends)"

  list() {
    dpkg-deb --contents "$1" | awk '{print $6 ($7 ? " " $7 " " $8 : "")}' | sed 's#^\./#/#' |
      grep -v '/$'
  }
  multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null)
  expect_eq "$(list "$find" | sort | tr '\n' ' ')" "$(sort <<FILES | tr '\n' ' '
/usr/bin/mirsek-find
/usr/lib/$multiarch/mirsek/mirsek-pdf.so
/usr/lib/systemd/user/mirsek-index.service
/usr/lib/systemd/user/mirsek-index.timer
/usr/share/bash-completion/completions/mirsek-find
/usr/share/doc/mirsek-find/changelog.gz
/usr/share/doc/mirsek-find/copyright
/usr/share/fish/vendor_completions.d/mirsek-find.fish
/usr/share/man/man1/mirsek-find.1.gz
/usr/share/zsh/vendor-completions/_mirsek-find
FILES
)" "the files of mirsek-find"
  list "$win" >"$T/list"
  for f in "/usr/bin/mirsek -> ../libexec/mirsek/mirsek" /usr/libexec/mirsek/mirsek \
    /usr/libexec/mirsek/mirsek-shell /usr/libexec/mirsek/mirsekobj.so \
    /usr/share/applications/$ID.desktop /usr/share/metainfo/$ID.metainfo.xml \
    /usr/share/icons/hicolor/scalable/apps/$ID.svg /usr/share/icons/hicolor/48x48/apps/$ID.png \
    /usr/share/icons/hicolor/256x256/apps/$ID.png /usr/share/man/man1/mirsek.1.gz \
    /usr/share/bash-completion/completions/mirsek /usr/share/zsh/vendor-completions/_mirsek \
    /usr/share/fish/vendor_completions.d/mirsek.fish /usr/share/doc/mirsek/copyright \
    /usr/share/doc/mirsek/changelog.gz; do
    grep -qxF -- "$f" "$T/list" || fail "not in the package mirsek: $f"
  done
  grep -vE '^/usr/(bin/mirsek -> |libexec/mirsek/|share/(applications|metainfo|icons/hicolor|man/man1|bash-completion/completions|zsh/vendor-completions|fish/vendor_completions.d|doc/mirsek|mirsek)/)' \
    "$T/list" >"$T/stray" && fail "files outside their places: $(cat "$T/stray")"
  grep -F mirsek-find "$T/list" >"$T/stray" && fail "mirsek-find's files in mirsek: $(cat "$T/stray")"
  # zsh: each package's file claims only its own command.
  dpkg-deb -x "$find" "$T/root"
  dpkg-deb -x "$win" "$T/root"
  for cmd in mirsek-find mirsek; do
    expect_eq "$(head -1 "$T/root/usr/share/zsh/vendor-completions/_$cmd")" "#compdef $cmd" \
      "zsh completion of $cmd"
    zsh -n "$T/root/usr/share/zsh/vendor-completions/_$cmd" || fail "zsh: _$cmd does not parse"
  done
  # The index's timer: shipped, not enabled (no package script), running the packaged command.
  grep -qx 'ExecStart=mirsek-find --update-index' \
    "$T/root/usr/lib/systemd/user/mirsek-index.service" || fail "the index service's command"
  grep -qx 'WantedBy=timers.target' "$T/root/usr/lib/systemd/user/mirsek-index.timer" ||
    fail "the index timer's target"
  if command -v systemd-analyze >/dev/null; then
    # Checked as units of the unpacked root, whose command is there to be found.
    mkdir -p "$T/units"
    sed "s#^ExecStart=#ExecStart=$T/root/usr/bin/#" "$T/root/usr/lib/systemd/user/mirsek-index.service" \
      >"$T/units/mirsek-index.service"
    cp "$T/root/usr/lib/systemd/user/mirsek-index.timer" "$T/units/"
    systemd-analyze verify --man=no "$T/units/mirsek-index.timer" "$T/units/mirsek-index.service" \
      >"$T/verify" 2>&1 || fail "systemd-analyze: $(cat "$T/verify")"
  fi
  # Unpacked into an empty root, the programs run from there.
  out=$("$T/root/usr/bin/mirsek-find" --version 2>&1)
  expect_eq "$out" "mirsek-find $version" "mirsek-find from the package"
  mkdir -p "$T/s" && printf 'needle' >"$T/s/hay.txt"
  out=$("$T/root/usr/bin/mirsek-find" --dir="$T/s" --qry=needle 2>/dev/null)
  expect_eq "$out" "$T/s/hay.txt" "mirsek-find from the package searches"
  # It reads PDFs through the module of its package, found from bin/.
  python3 - "$T/s/doc.pdf" <<'PY'
import sys
body = b"BT /F1 12 Tf 72 720 Td (pdf lexeme) Tj ET"
objs = [b"<< /Type /Catalog /Pages 2 0 R >>", b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R"
        b" /Resources << /Font << /F1 5 0 R >> >> >>",
        b"<< /Length %d >>\nstream\n%s\nendstream" % (len(body), body),
        b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"]
out, offsets = b"%PDF-1.4\n", []
for i, o in enumerate(objs, 1):
    offsets.append(len(out))
    out += b"%d 0 obj\n%s\nendobj\n" % (i, o)
xref = len(out)
out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objs) + 1)
out += b"".join(b"%010d 00000 n \n" % o for o in offsets)
out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objs) + 1, xref)
open(sys.argv[1], "wb").write(out)
PY
  out=$("$T/root/usr/bin/mirsek-find" --dir="$T/s" --documents --qry=lexeme 2>"$T/pdf.err")
  expect_eq "$out" "$T/s/doc.pdf" "mirsek-find from the package reads PDFs ($(cat "$T/pdf.err"))"
  # The window starts and keeps running until it is told to end.
  QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
    dbus-run-session -- timeout -s TERM 4 "$T/root/usr/bin/mirsek" -- "$T/s" >"$T/win.log" 2>&1
  expect_eq "$?" 124 "the window from the package runs until stopped ($(tail -3 "$T/win.log"))"
  zcat "$T/root/usr/share/man/man1/mirsek-find.1.gz" | grep -q '^\.TH "mirsek-find" "1"' ||
    fail "the packaged man page"
  # lintian, pedantic: nothing at all, but what the README explains.
  command -v lintian >/dev/null || fail "lintian is not installed"
  for d in "$find" "$win"; do
    lintian --pedantic --info --display-experimental "$d" 2>/dev/null | grep -E '^[EWIPX]: ' >"$T/lintian"
    [[ -s $T/lintian ]] && fail "lintian: $(cat "$T/lintian")"
  done
}

case $WHAT in
  metadata) metadata ;;
  man) man_pages ;;
  completion) completion ;;
  deb) deb ;;
  *) fail "unknown section $WHAT" ;;
esac
((FAILS == 0)) || exit 1
echo "packaging $WHAT: all checks passed"

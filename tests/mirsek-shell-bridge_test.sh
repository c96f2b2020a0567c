#!/usr/bin/env bash
# mirsek-shell --refresh and --invoke end to end: the real folder extension in a copy of the
# program folder (a blank in its name), a recording program named mirsek beside it, and a user
# of its own. Usage: mirsek-shell-bridge_test.sh BIN_FOLDER
set -euo pipefail
bin=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

prog="$work/program folder"
mkdir -p "$prog" "$work/home" "$work/etc"
cp "$bin/mirsek-shell" "$bin/mirsekobj.so" "$prog/"
cat >"$prog/mirsek" <<EOF
#!/bin/sh
{ printf 'cwd=%s\n' "\$PWD"; for a; do printf 'arg=%s\n' "\$a"; done; } > "$work/call.tmp"
mv "$work/call.tmp" "$work/call"
EOF
chmod +x "$prog/mirsek"

export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
export XDG_DATA_HOME="$work/home/.local/share" XDG_CONFIG_DIRS="$work/etc"
export QT_QPA_PLATFORM=offscreen
shell="$prog/mirsek-shell"
# The file managers there: stand-ins on a PATH of their own, data folders of their own.
fmbin="$work/fm-bin"
mkdir -p "$fmbin" "$work/share"
for p in thunar nautilus nemo dolphin pcmanfm-qt; do printf '#!/bin/sh\n' >"$fmbin/$p"; done
chmod +x "$fmbin"/*
refresh() { PATH="$fmbin" XDG_DATA_DIRS="$work/share" "$shell" --refresh "$@"; }
store="$XDG_CONFIG_HOME/mirsek/registry.reg"
uca="$XDG_CONFIG_HOME/Thunar/uca.xml"
clsid='{5A3C7E94-2B6D-4F18-9C05-D7E2A61B38F4}'
classes='HKEY_LOCAL_MACHINE\SOFTWARE\Classes'

# The store as the extension's registration leaves it; without the handler key when $1 is "off".
write_store() {
  mkdir -p "${store%/*}"
  {
    printf 'REGEDIT4\n\n'
    printf '[%s\\CLSID\\%s]\n@="Mirsek Search Shell extensions"\n\n' "$classes" "$clsid"
    printf '[%s\\CLSID\\%s\\InprocServer32]\n@="%s"\n"ThreadingModel"="Apartment"\n\n' \
      "$classes" "$clsid" "$prog/mirsekobj.so"
    if [ "${1:-on}" = on ]; then
      printf '[%s\\Folder\\shellex\\ContextMenuHandlers\\ContMenu]\n@="%s"\n\n' "$classes" "$clsid"
    fi
  } >"$store"
}

# Every file of the user's with its inode and bytes, the registry's aside.
snapshot() {
  find "$HOME" -path "$XDG_CONFIG_HOME/mirsek" -prune -o -type f -printf '%p %i %m\n' | sort
  find "$HOME" -path "$XDG_CONFIG_HOME/mirsek" -prune -o -type f -exec md5sum {} + | sort
}

# Waits for the recording program's call and checks it started in the parent of $1 with -- $1.
expect_call() {
  for _ in $(seq 100); do [ -e "$work/call" ] && break; sleep 0.1; done
  [ -e "$work/call" ] || fail "$2: mirsek was not started"
  expected=$(printf 'cwd=%s\narg=--\narg=%s' "$(dirname "$1")" "$1")
  [ "$(cat "$work/call")" = "$expected" ] || fail "$2: mirsek got: $(cat "$work/call")"
  rm -f "$work/call"
}

folder="$work/a 'b' \$d & more"
mkdir -p "$folder"

# Register: every format gets both entries, which call this mirsek-shell.
write_store on
refresh || fail "--refresh after registering: status $?"
grep -q "<name>Search with Mirsek...</name>" "$uca" || fail "Thunar: no first entry"
grep -q "<name>Search with Mirsek and Go...</name>" "$uca" || fail "Thunar: no second entry"
xmllint --noout "$uca" || fail "Thunar: uca.xml is not well-formed"
for f in "kio/servicemenus/mirsek-5a3c7e94-2b6d-4f18-9c05-d7e2a61b38f4.desktop" \
  "nautilus/scripts/Search with Mirsek..." "nautilus/scripts/Search with Mirsek and Go..." \
  "nemo/actions/mirsek-5a3c7e94-2b6d-4f18-9c05-d7e2a61b38f4-001.nemo_action" \
  "file-manager/actions/mirsek-5a3c7e94-2b6d-4f18-9c05-d7e2a61b38f4-000.desktop"; do
  [ -f "$XDG_DATA_HOME/$f" ] || fail "missing $f"
  grep -qF "$prog/mirsek-shell" "$XDG_DATA_HOME/$f" || fail "$f does not call $shell"
done
[ ! -e "$XDG_DATA_HOME/file-manager/actions/mirsek-5a3c7e94-2b6d-4f18-9c05-d7e2a61b38f4.desktop" ] ||
  fail "FileManager-Actions: the entries are in a submenu"

# A second refresh changes no byte and replaces no file.
before=$(snapshot)
refresh || fail "second --refresh: status $?"
[ "$(snapshot)" = "$before" ] || fail "a second refresh changed files"

# --invoke as the file managers call it: the extension starts mirsek on the folder.
"$shell" "--invoke=$clsid,0" -- "$folder" || fail "--invoke: status $?"
expect_call "$folder" "--invoke"

# Thunar's way: its command through sh -c, with %f shell-quoted by Thunar.
command=$(grep -o "<command>[^<]*,0' -- %f;[^<]*</command>" "$uca" |
  sed 's:</\{0,1\}command>::g; s/&gt;/>/g; s/&lt;/</g; s/&amp;/\&/g')
quoted="'$(printf '%s' "$folder" | sed "s/'/'\\\\''/g")'"
sh -c "${command%%"%f"*}$quoted${command#*"%f"}" || fail "Thunar's command failed"
expect_call "$folder" "Thunar's command"

# Nautilus' way: the script with the selection in its variable, one folder or nothing.
script="$XDG_DATA_HOME/nautilus/scripts/Search with Mirsek..."
NAUTILUS_SCRIPT_SELECTED_FILE_PATHS="$folder
" "$script" || fail "the Nautilus script failed"
expect_call "$folder" "the Nautilus script"
NAUTILUS_SCRIPT_SELECTED_FILE_PATHS="$folder
$work/home
" "$script"
sleep 0.5
[ ! -e "$work/call" ] || fail "the Nautilus script ran for two folders"

# Malformed requests: a message and status 2.
for args in "--invoke={5A3C7E94},0 -- /" "--invoke=$clsid,0 /" "--invoke=$clsid,7 -- /"; do
  set +e
  # shellcheck disable=SC2086
  "$shell" $args 2>"$work/err"
  status=$?
  set -e
  [ $status -eq 2 ] && [ -s "$work/err" ] || fail "$args: status $status, $(cat "$work/err")"
done

# A uca.xml that does not parse is left as it is; the refresh fails and says why.
cp "$uca" "$work/uca.good"
printf '<actions>\n<action><name>half' >"$uca"
set +e
refresh 2>"$work/err"
status=$?
set -e
[ $status -eq 2 ] || fail "--refresh with a broken uca.xml: status $status"
grep -q "uca.xml does not parse" "$work/err" || fail "no message: $(cat "$work/err")"
[ "$(cat "$uca")" = "$(printf '<actions>\n<action><name>half')" ] || fail "uca.xml was changed"
cp "$work/uca.good" "$uca"

# A store that does not parse: nothing changes.
before=$(snapshot)
cp "$store" "$work/store.good"
printf 'REGEDIT4\n\nnonsense\n' >"$store"
set +e
refresh 2>"$work/err"
status=$?
set -e
[ $status -eq 2 ] || fail "--refresh with a broken store: status $status"
grep -q "does not parse" "$work/err" || fail "no message: $(cat "$work/err")"
[ "$(snapshot)" = "$before" ] || fail "files changed with a broken store"
cp "$work/store.good" "$store"

# Unregister: every file of ours goes; Thunar's file stays, without our actions.
write_store off
refresh || fail "--refresh after unregistering: status $?"
left=$(find "$XDG_DATA_HOME" -type f | wc -l)
[ "$left" -eq 0 ] || fail "files left after unregistering: $(find "$XDG_DATA_HOME" -type f)"
! grep -q "mirsek-" "$uca" || fail "Thunar: our actions are left"
xmllint --noout "$uca" || fail "Thunar: uca.xml is not well-formed after unregistering"
# With python3-nautilus the extension takes the scripts' place; without a file manager, its
# files go; --unregister-all takes every one of ours, Thunar's own actions stay.
write_store on
mkdir -p "$work/share/nautilus-python"
refresh || fail "--refresh with python3-nautilus: status $?"
[ -f "$XDG_DATA_HOME/nautilus-python/extensions/mirsek-5a3c7e94-2b6d-4f18-9c05-d7e2a61b38f4.py" ] ||
  fail "no Nautilus extension"
[ -z "$(ls -A "$XDG_DATA_HOME/nautilus/scripts")" ] || fail "scripts beside the extension"
rm "$fmbin/nemo"
refresh || fail "--refresh without Nemo: status $?"
[ -z "$(ls -A "$XDG_DATA_HOME/nemo/actions")" ] || fail "Nemo's files stay without Nemo"
"$shell" --unregister-all || fail "--unregister-all: status $?"
left=$(find "$XDG_DATA_HOME" -type f | wc -l)
[ "$left" -eq 0 ] || fail "files left after --unregister-all: $(find "$XDG_DATA_HOME" -type f)"
! grep -q "mirsek-" "$uca" || fail "Thunar: our actions are left after --unregister-all"
xmllint --noout "$uca" || fail "Thunar: uca.xml is not well-formed after --unregister-all"
echo "ok"

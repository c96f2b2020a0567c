#!/usr/bin/env bash
# The window as a screen reader sees it, over AT-SPI on a private X server and D-Bus session:
# every control shown has a name, the fields are named by their labels and not by what they
# hold; a folder after "--" reaches the field as given, also one Qt would take for its own
# option. $1 is the folder of the built programs.
set -u
BIN=${1:?usage: accessibility-atspi_test.sh BINDIR}
T=$(mktemp -d)
T=$(cd "$T" && pwd -P)
export HOME=$T/home XDG_CONFIG_HOME=$T/home/.config XDG_DATA_HOME=$T/home/.local/share \
  XDG_CACHE_HOME=$T/home/.cache XDG_RUNTIME_DIR=$T/run LC_ALL=C.UTF-8
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
XPID=
cleanup() {
  [[ -n $XPID ]] && kill "$XPID" 2>/dev/null
  rm -rf "$T"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$T/display" 2>/dev/null &
XPID=$!
for _ in $(seq 100); do [[ -s $T/display ]] && break; sleep 0.1; done
[[ -s $T/display ]] || { echo "FAIL: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(cat "$T/display")
# The bridge to the accessibility bus is part of the X11 platform, not of the offscreen one the
# other window tests use.
unset QT_QPA_PLATFORM

cat >"$T/check.py" <<'PY'
import sys, time
import pyatspi

def find_app():
    deadline = time.time() + 60
    while time.time() < deadline:
        for a in pyatspi.Registry.getDesktop(0):
            if a is not None and a.name == "mirsek":
                for f in a:
                    if f is not None and f.name == "Mirsek":
                        return a
        time.sleep(0.2)
    return None

app = find_app()
if app is None:
    print("FAIL: the window did not appear on the accessibility bus", file=sys.stderr)
    sys.exit(1)
# Qt builds the tree as it is asked; let the window settle first.
time.sleep(1)
named_roles = {"push button", "toggle button", "check box", "radio button", "combo box", "text",
               "table", "tree", "tree table", "page tab", "menu item", "spin button", "tool bar",
               "status bar", "slider", "list"}
unnamed, seen, values, left = [], {}, {}, {}
def walk(node, path, depth=0):
    if depth > 30:
        return
    try:
        role, name, states = node.getRoleName(), node.name, node.getState()
    except Exception:
        return
    shown = states.contains(pyatspi.STATE_SHOWING)
    if shown:
        seen.setdefault(role, []).append(name)
        if name in ("File", "Help") and role == "menu item" and "popup menu" not in path:
            try:
                left[name] = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).x
            except NotImplementedError:
                pass
        if role == "text":
            try:
                t = node.queryText()
                values[name] = t.getText(0, t.characterCount)
            except NotImplementedError:
                pass
        if role in named_roles and not name and not (role == "list" and "combo box" in path):
            unnamed.append("%s > %s" % (path, role))
    if role in ("table", "tree", "tree table"):
        return  # rows and cells speak their texts
    for child in node:
        if child is not None:
            walk(child, path + " > " + (name or role), depth + 1)
walk(app, "mirsek")
print("roles shown: %d, nodes: %d" % (len(seen), sum(len(v) for v in seen.values())))
fails = ["unnamed: " + u for u in unnamed]
want = {"combo box": ["Filemask:", "Words:"], "text": ["Folders:"], "table": ["Search results"],
        "check box": ["Search subfolders", "Whole words", "Case Sensitive"],
        "radio button": ["Match any", "Match all", "Match Exactly"],
        "status bar": ["Status"], "label": ["Entries examined", "Files found", "Megabytes found",
                                            "Progress"],
        "menu item": ["File", "Edit", "View", "Search", "Help"]}
for role, names in want.items():
    for n in names:
        if n not in seen.get(role, []):
            fails.append("no %s named %r (seen: %r)" % (role, n, seen.get(role, [])))
# What the fields hold is their value, not their name.
for role, names in seen.items():
    for n in names:
        if n in ("*.cpp", "needle"):
            fails.append("a %s is named by its content %r" % (role, n))
if values.get("Folders:") != sys.argv[1]:
    fails.append("the folder field holds %r, not %r" % (values.get("Folders:"), sys.argv[1]))
# "-reverse" after "--" is the folder, not Qt's option for a right-to-left window.
if not left.get("File", 1) < left.get("Help", 0):
    fails.append("the menu bar runs right to left: %r" % left)
for f in fails:
    print("FAIL: " + f, file=sys.stderr)
sys.exit(1 if fails else 0)
PY

dbus-run-session -- bash -c '
  /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
  BUS=$!
  # Qt looks for the accessibility bus once, at start: wait until it is there (a loaded
  # machine may take seconds).
  for _ in $(seq 300); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q "boolean true" && break
    sleep 0.1
  done
  QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 ASAN_OPTIONS=detect_leaks=0 \
    "$1/mirsek" --msk="*.cpp" --qry=needle -- "$2" >"$3/window.log" 2>&1 &
  WIN=$!
  /usr/bin/python3 "$3/check.py" "$2"
  r=$?
  xwininfo -root -tree >"$3/windows" 2>/dev/null
  kill $WIN 2>/dev/null; wait $WIN 2>/dev/null
  kill $BUS 2>/dev/null
  exit $r
' - "$BIN" "-reverse" "$T" 2> >(grep -v "dbus-daemon" >&2)
r=$?
((r == 0)) || { echo "window log:" >&2; tail -5 "$T/window.log" >&2; exit 1; }
# The desktop matches the window to its entry by the X11 class.
want=$(sed -n 's/^StartupWMClass=//p' "$(dirname "$0")/../packaging/org.mirsek.Mirsek.desktop")
grep -q "\"Mirsek\": (\"[^\"]*\" \"$want\")" "$T/windows" || {
  echo "FAIL: no window \"Mirsek\" of the class $want: $(grep -m3 Mirsek "$T/windows")" >&2
  exit 1
}
echo "the accessibility tree names every control; the window's class is the entry's"

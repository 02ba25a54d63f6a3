#!/bin/bash
# A user's first start of the installed program on a virtual display: the
# question for a new database, Yes, then the main window on that database.
# Runs on the machine under test (the fresh Debian root or this one).
# Usage: first-start.sh PROGRAM DISPLAY-NUMBER PICTURE-FOLDER
# Needs Xvfb, xdotool and xwd; HOME must be an empty scratch folder.
set -euo pipefail
program=$1
display=:$2
pictures=$3
data=${XDG_DATA_HOME:-$HOME/.local/share}/Glidewarden

fail() { echo "FAIL: $*" >&2; exit 1; }

Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
app=
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.2; done

# Waits up to 30 s for a visible top-level window whose name matches $1; prints its id.
wait_window() {
    local id
    for _ in $(seq 150); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1) || true
        [ -n "$id" ] && { echo "$id"; return 0; }
        kill -0 "$app" 2>/dev/null || fail "the program ended while waiting for the window '$1'"
        sleep 0.2
    done
    return 1
}

# The whole screen, or one window: the message box has a visual of its own
# that a picture of the root leaves black.
snap() {
    if [ -n "${2:-}" ]; then xwd -silent -id "$2" > "$pictures/$1.xwd"; else xwd -silent -root > "$pictures/$1.xwd"; fi
}

[ ! -e "$data" ] || fail "the data folder $data exists before the first start"
"$program" > "$pictures/program.log" 2>&1 &
app=$!

question=$(wait_window '^新建数据库$') || fail "no first-start question"
sleep 6 # let it paint before the picture (slow on a busy machine)
snap first-start-question "$question"
# No is the default button; Shift+Tab moves to Yes, Space presses it.
xdotool windowfocus --sync "$question" key shift+Tab space
for _ in $(seq 150); do
    [ -f "$data/Glidewarden.db" ] && break
    kill -0 "$app" 2>/dev/null || fail "the program ended after the answer"
    sleep 0.2
done
[ -f "$data/Glidewarden.db" ] || fail "no database in $data after Yes"
main=$(wait_window '^锐滑溜冰场管理软件 2\.0$') || fail "no main window"
sleep 3
if xdotool search --onlyvisible --name '^新建数据库$' >/dev/null 2>&1; then fail "the question is still open"; fi
# An error box would carry the program's short title.
if xdotool search --onlyvisible --name '^锐滑溜冰场管理软件$' >/dev/null 2>&1; then
    snap error
    fail "an error box is shown (picture $pictures/error.xwd)"
fi
snap main-window
kill -0 "$app" || fail "the program ended"
echo "ok: first start asked, created $data/Glidewarden.db and opened the main window ($main)"

#!/bin/sh
# Two desks on one throwaway PostgreSQL server under Xvfb: the program itself
# (left) and deskcheckout (right), each from a program folder of its own whose
# options name the server. The right-hand desk checks out a room; two seconds
# later the whole screen is photographed, and once before the checkout.
#   cmake --build build/test --target glidewarden deskcheckout
#   tools/two-desks.sh build/test /work/shots      (writes pg-before.png, pg-after.png)
# Starts its own server through pg_virtualenv when PGHOST is not set.
set -eu
if [ -z "${PGHOST:-}" ]; then
    exec pg_virtualenv -t "$0" "$@"
fi
build=$(realpath "$1")
out=$(realpath -m "$2")
mkdir -p "$out"
work=$(mktemp -d)
display=:$((50 + $$ % 40))
cleanup() {
    [ -n "${desk1:-}" ] && kill "$desk1" 2>/dev/null || true
    [ -n "${desk2:-}" ] && kill "$desk2" 2>/dev/null || true
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

createdb gwdesks
# The password comes from PGPASSWORD, never from the options file.
conninfo="host=$PGHOST port=$PGPORT user=$PGUSER dbname=gwdesks"
"$build/tools/deskcheckout" --create-demo "$conninfo"

for desk in desk1 desk2; do
    cp -r "$build/Glidewarden" "$work/$desk"
    rm -f "$work/$desk/Glidewarden.db" "$work/$desk/Glidewarden.ini"
    # The automatic copy at start-up is left out: only the two desks are looked at.
    printf '[Database]\nEngine=PostgreSQL\nConnection=%s\n[Setting]\nAutoBackup=关闭\n' "$conninfo" \
        > "$work/$desk/Glidewarden.ini"
done
cp "$build/tools/deskcheckout" "$work/desk2/"

export ASAN_OPTIONS=detect_leaks=0
Xvfb "$display" -screen 0 1700x560x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 1
export DISPLAY="$display"
"$work/desk1/glidewarden" &
desk1=$!
"$work/desk2/deskcheckout" "$work/desk2" 30 > "$work/desk2.log" 2>&1 &
desk2=$!

# Both windows are on the screen and have drawn their tiles.
xdotool search --sync --onlyvisible --name '二号前台' >/dev/null
sleep 10
import -window root "$out/pg-before.png"
while ! grep -q '^checked out\|^no occupied' "$work/desk2.log"; do
    kill -0 "$desk2" || { cat "$work/desk2.log"; exit 1; }
    sleep 0.1
done
sleep 2
import -window root "$out/pg-after.png"
cat "$work/desk2.log"
echo "$out/pg-before.png"
echo "$out/pg-after.png"

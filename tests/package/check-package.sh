#!/bin/bash
# Checks the Debian package as a rink's computer gets it.
#   1. Its control fields and contents (dpkg-deb).
#   2. Unpacked into a scratch folder (dpkg -x): the program is in installed
#      mode, answers --version and --help, and creates a new database in the
#      user's data folder, not beside itself.
#   3. Installed with apt into a fresh Debian 12 root (debootstrap, as root,
#      with the Debian archive reachable): the launcher, every library
#      resolved, and a user's first start on a virtual display (the question,
#      Yes, the main window on a new database). Pictures of it are left in
#      build/package-test/pictures.
# Usage: tests/package/check-package.sh build/release/glidewarden_<version>_amd64.deb
# The list of the files the build placed in the program folder is
# build/release/program-files.txt beside the package (GW_PACKAGE_MANIFEST
# names another).
# GW_PACKAGE_TEST_ROOT=skip leaves step 3 out. The debootstrapped base root
# is kept in build/package-test/debian-12-base and reused.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
deb=$(realpath "$1")
state=$top/build/package-test
pictures=$state/pictures
work=$(mktemp -d /tmp/glidewarden-package.XXXXXX)
root=
cleanup() {
    if [ -n "$root" ] && mountpoint -q "$root/proc"; then
        umount "$root/proc" || true
        if mountpoint -q "$root/proc"; then
            echo "left $work in place: $root/proc is still mounted" >&2
            return
        fi
    fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
ok() { echo "ok: $*"; }

# --- 1. fields and contents ---------------------------------------------------
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = glidewarden ] || fail "Package is '$(field Package)'"
version=$(field Version)
[ "$(basename "$deb")" = "glidewarden_${version}_amd64.deb" ] || fail "file name $(basename "$deb") for version $version"
[ "$(field Architecture)" = amd64 ] || fail "Architecture is '$(field Architecture)'"
depends=$(field Depends)
for needed in libqt6widgets6 libqt6sql6 libqt6sql6-sqlite libqt6charts6 libqt6printsupport6 libqt6multimedia6 \
              libsodium23 fonts-noto-cjk qt6-translations-l10n xdg-utils; do
    grep -Eq "(^|, )$needed( |,|$)" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
# A name apt does not know would make `apt install` refuse the package.
names=$(sed 's/([^)]*)//g; s/|/,/g; s/,/ /g' <<<"$depends")
if ! apt-cache show $names >/dev/null 2>&1; then
    for name in $names; do
        apt-cache show "$name" >/dev/null 2>&1 || fail "Depends names $name, which apt does not know"
    done
fi
ok "control: $(field Package) $version $(field Architecture); Depends: $depends"

listing=$work/contents.txt
dpkg-deb -c "$deb" | awk '{print $1, $2, $6}' > "$listing"
expect_entry() { grep -Fqx -e "$1" "$listing" || fail "package lacks '$1'"; }
expect_entry "-rwxr-xr-x root/root ./opt/glidewarden/glidewarden"
expect_entry "-rwxr-xr-x root/root ./usr/bin/glidewarden"
for file in Glidewarden.installed ShortRing.wav Remind.wav Help.html Res/White64.jpg Res/Logo.jpg Res/Glidewarden.png \
            Frf/Ticket.html Frf/BillReport.html; do
    expect_entry "-rw-r--r-- root/root ./opt/glidewarden/$file"
done
# Every file the build put in the program folder beside the program (pictures,
# sounds, templates, help) is loaded from there and must ship, so a new one
# cannot be left out of the package unnoticed. The build lists them as it
# places them; what a run of the program leaves in the folder (a saved chart,
# the database, options) is on no list and no part of the package.
manifest=${GW_PACKAGE_MANIFEST:-$(dirname "$deb")/program-files.txt}
[ -s "$manifest" ] || fail "no list of the program folder's files at $manifest"
from_build=0
while IFS= read -r relative; do
    [ -n "$relative" ] || continue
    expect_entry "-rw-r--r-- root/root ./opt/glidewarden/$relative"
    from_build=$((from_build + 1))
done < "$manifest"
[ "$from_build" -gt 0 ] || fail "the list $manifest names no file"
ok "program folder: all $from_build files the build placed ($manifest) are in the package"
expect_entry "-rw-r--r-- root/root ./usr/share/applications/glidewarden.desktop"
expect_entry "-rw-r--r-- root/root ./usr/share/icons/hicolor/256x256/apps/glidewarden.png"
# A build folder's own data must never ship.
if grep -E 'Glidewarden\.(db|ini)|数据库备份|导出数据|\.part$' "$listing"; then fail "package carries data files"; fi
ok "contents: $(wc -l < "$listing") entries, program folder, launcher, desktop entry, icon"

# --- 2. unpacked: installed mode in a scratch folder ---------------------------
scratch=$work/scratch
dpkg -x "$deb" "$scratch"
program=$scratch/opt/glidewarden/glidewarden
if readelf -d "$program" | grep -q 'libasan\|libubsan'; then fail "the packaged program is a sanitizer build"; fi
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$scratch/usr/share/applications/glidewarden.desktop" || fail "desktop entry"
fi
grep -qx 'Exec=glidewarden' "$scratch/usr/share/applications/glidewarden.desktop" || fail "desktop entry's Exec"
grep -qx 'Categories=Office;' "$scratch/usr/share/applications/glidewarden.desktop" || fail "desktop entry's Categories"
grep -qx 'exec /opt/glidewarden/glidewarden "$@"' "$scratch/usr/bin/glidewarden" || fail "launcher"

home=$work/home
mkdir -p "$home"
run() { env -i PATH=/usr/bin:/bin HOME="$home" LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen "$@"; }
[ "$(run "$program" --version)" = "$(printf 'glidewarden %s\n锐滑溜冰场管理软件 %s' "$version" "$version")" ] ||
    fail "--version says: $(run "$program" --version)"
help=$(run "$program" --help)
grep -q '^Usage: glidewarden \[OPTION\]\.\.\.$' <<<"$help" || fail "--help has no usage line"
grep -Fq "Files (installed mode):" <<<"$help" || fail "--help does not say installed mode"
grep -Fq "data folder        $home/.local/share/Glidewarden/" <<<"$help" || fail "--help names another data folder"
run "$program" --create-database >/dev/null || fail "--create-database"
[ -f "$home/.local/share/Glidewarden/Glidewarden.db" ] || fail "no database in the user's data folder"
[ ! -e "$scratch/opt/glidewarden/Glidewarden.db" ] || fail "database written beside the program"
ok "unpacked: installed mode, --version, --help, a new database in ~/.local/share/Glidewarden"

# --- 3. apt install into a fresh Debian 12 root --------------------------------
if [ "${GW_PACKAGE_TEST_ROOT:-}" = skip ]; then
    echo "skipped: fresh Debian root (GW_PACKAGE_TEST_ROOT=skip)"
    exit 0
fi
[ "$(id -u)" = 0 ] || fail "the fresh Debian root needs root (or GW_PACKAGE_TEST_ROOT=skip)"
command -v debootstrap >/dev/null || fail "debootstrap is not installed (make deps)"
base=$state/debian-12-base
if [ ! -x "$base/usr/bin/apt-get" ]; then
    rm -rf "$base.tmp"
    mkdir -p "$state"
    debootstrap --variant=minbase bookworm "$base.tmp" http://deb.debian.org/debian >"$state/debootstrap.log" ||
        fail "debootstrap (log in $state/debootstrap.log)"
    mv "$base.tmp" "$base"
fi
root=$work/debian
cp -a "$base" "$root"
cp /etc/resolv.conf "$root/etc/resolv.conf"
printf '#!/bin/sh\nexit 101\n' > "$root/usr/sbin/policy-rc.d" && chmod +x "$root/usr/sbin/policy-rc.d"
mount -t proc proc "$root/proc"
cp "$deb" "$root/tmp/"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"; }
in_root apt-get update -q >"$state/apt.log" 2>&1 || fail "apt-get update in the root (log in $state/apt.log)"
in_root apt-get install -y -q --no-install-recommends "/tmp/$(basename "$deb")" >>"$state/apt.log" 2>&1 ||
    fail "apt install of the package (log in $state/apt.log)"
ok "apt installed $(basename "$deb") into a fresh Debian $(cat "$root/etc/debian_version") root"

missing=$(in_root sh -c 'ldd /opt/glidewarden/glidewarden /usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqxcb.so \
                             /usr/lib/x86_64-linux-gnu/qt6/plugins/sqldrivers/libqsqlite.so' | grep 'not found' || true)
[ -z "$missing" ] || fail "libraries not found: $missing"
[ "$(in_root glidewarden --version | head -n1)" = "glidewarden $version" ] || fail "the launcher on the PATH"
ok "every library resolved, the launcher answers"

# Tools to drive a display, installed only after the libraries were checked,
# so that they cannot hide a dependency the package forgot.
in_root apt-get install -y -q --no-install-recommends xvfb x11-utils x11-apps xdotool >>"$state/apt.log" 2>&1 ||
    fail "installing the display tools (log in $state/apt.log)"
cp "$here/first-start.sh" "$root/tmp/first-start.sh"
mkdir -p "$root/tmp/pictures" "$root/tmp/home"
in_root env HOME=/tmp/home LANG=C.UTF-8 /tmp/first-start.sh glidewarden 71 /tmp/pictures ||
    { cat "$root/tmp/pictures/program.log" >&2 || true; fail "first start in the fresh root"; }
mkdir -p "$pictures"
cp "$root"/tmp/pictures/*.xwd "$pictures/"
ok "pictures of the first start in $pictures"
echo "package test passed"

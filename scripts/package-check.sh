#!/usr/bin/env bash
# Builds the .deb from a build folder, checks its desktop file and the macOS bundle's Info.plist, installs
# the .deb with its declared dependencies, starts the installed program (--version) and removes it again.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

desktop-file-validate packaging/linux/brevalo-screen-capture.desktop
/usr/bin/python3 - <<'PLIST'
import plistlib
with open("packaging/macos/Info.plist.in", "rb") as source:
    info = plistlib.load(source)
assert info["NSScreenCaptureUsageDescription"], "the screen-recording usage description is missing"
assert info["LSUIElement"] is True
PLIST
(cd "$build" && cpack -G DEB >/dev/null)
package=$(ls -t "$build"/brevalo-screen-capture_*.deb | head -n 1)
echo "package: $package ($(du -h "$package" | cut -f1))"
dpkg-deb --field "$package" Depends

export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "$PWD/$package" >/dev/null
trap '"${sudo_cmd[@]}" apt-get remove -y -qq brevalo-screen-capture >/dev/null' EXIT
test -f /usr/share/applications/brevalo-screen-capture.desktop
test -f /usr/share/icons/hicolor/scalable/apps/brevalo-screen-capture.svg
QT_QPA_PLATFORM=offscreen /usr/bin/brevalo-screen-capture --version

# Then on a fresh Debian 12 (a minimal root made by debootstrap): only the package's declared dependencies
# are there, so a library or QML module it forgets to name shows as a failure to start its window. Making
# the root takes most of a minute, so a copy of it is kept for a week in the user's cache and unpacked anew
# for each check; the packages that apt downloads into it are kept there too.
if [ "${CI:-}" = "true" ] || [ "${BREVALO_PACKAGE_FRESH:-}" = "1" ]; then
  cache="${XDG_CACHE_HOME:-$HOME/.cache}/brevalo-package-check"
  mkdir -p "$cache/archives"
  pristine="$cache/bookworm-minbase.tar"
  if [ -z "$(find "$pristine" -mtime -7 2>/dev/null)" ]; then
    made=$(mktemp -d)
    "${sudo_cmd[@]}" debootstrap --variant=minbase bookworm "$made" http://deb.debian.org/debian >/dev/null
    "${sudo_cmd[@]}" tar -C "$made" -cf "$pristine.new" .
    "${sudo_cmd[@]}" rm -rf "$made"
    mv "$pristine.new" "$pristine"
  fi
  root=$(mktemp -d)
  cleanup_root() {
    "${sudo_cmd[@]}" umount "$root/var/cache/apt/archives" 2>/dev/null || true
    "${sudo_cmd[@]}" umount "$root/proc" 2>/dev/null || true
    # Never through a mount that is still there: the kept downloads live behind one.
    "${sudo_cmd[@]}" rm -rf --one-file-system "$root"
  }
  trap '"${sudo_cmd[@]}" apt-get remove -y -qq brevalo-screen-capture >/dev/null; cleanup_root' EXIT
  "${sudo_cmd[@]}" tar -C "$root" -xf "$pristine"
  "${sudo_cmd[@]}" cp /etc/resolv.conf "$root/etc/resolv.conf"
  "${sudo_cmd[@]}" cp "$package" "$root/tmp/"
  "${sudo_cmd[@]}" mount -t proc proc "$root/proc"
  "${sudo_cmd[@]}" mount --bind "$cache/archives" "$root/var/cache/apt/archives"
  "${sudo_cmd[@]}" chroot "$root" /bin/bash -euc '
    export DEBIAN_FRONTEND=noninteractive QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=/tmp/runtime
    mkdir -p -m 700 /tmp/runtime
    { apt-get update -qq && apt-get install -y -qq --no-install-recommends /tmp/brevalo-screen-capture_*.deb; } \
      >/tmp/apt.log 2>&1 || { cat /tmp/apt.log; exit 1; }
    # The kept downloads stay bounded: versions that the archive no longer has go.
    apt-get autoclean -qq >/dev/null 2>&1 || true
    brevalo-screen-capture --version
    # Its window and views load, then it runs until stopped.
    status=0; timeout 8 brevalo-screen-capture >/tmp/run.log 2>&1 || status=$?
    if [ "$status" -ne 124 ] || grep -E "qrc:|module .* is not installed|view module|view tree" /tmp/run.log; then
      cat /tmp/run.log; exit 1
    fi
    echo "started on a fresh Debian 12 with $(dpkg -l | grep -c "^ii") packages"'
fi

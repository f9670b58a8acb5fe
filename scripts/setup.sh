#!/usr/bin/env bash
# Installs every Debian 12 package that the build, the tests, the benchmarks and the program need.
# Idempotent and non-interactive: packages already present are left alone.
set -euo pipefail

packages=(
  # toolchain: a compiler cache and a fast linker, which the build uses when present
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev clang-format ccache mold
  # Qt 6.4 and its QML modules used by the views
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools
  qt6-websockets-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
  # the demo service
  qt6-httpserver-dev
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts
  qml6-module-qtquick-templates qml6-module-qtquick-window qml6-module-qtqml-workerscript
  qml6-module-qtqml qt6-qpa-plugins
  # libraries
  qcoro-qt6-dev qtkeychain-qt6-dev nlohmann-json3-dev libdeflate-dev zlib1g-dev
  libxcb1-dev libxcb-shm0-dev libx11-xcb-dev libxcb-screensaver0-dev libxcb-dpms0-dev libxcb-randr0-dev libxcb-damage0-dev
  # the screen on Wayland: PipeWire's library, and Qt's Wayland plugin
  libpipewire-0.3-dev qt6-wayland
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # the capture benchmark's floor: the fastest deflate on one core
  libisal-dev
  xvfb xauth x11-utils dbus dbus-x11 imagemagick
  # the X server's own saver as the tests read it
  libxss1
  # a backdrop and a clock on the Xvfb (a black screen is held back as blank), screen lockers to hold it
  x11-xserver-utils x11-apps i3lock xsecurelock
  # an X server with two monitors (the display choice's tests): Xorg with the dummy video driver
  xserver-xorg-core xserver-xorg-video-dummy
  # load for the flake hunt (scripts/repeat-under-load.sh)
  stress
  # the end-to-end tests: the accessibility bus, its Python bindings and X input; the desktop file check
  at-spi2-core python3 python3-pyatspi xdotool desktop-file-utils
  # the Wayland tests: a headless compositor, PipeWire with its session manager, a pattern source, the test
  # portal's D-Bus bindings, a virtual keyboard and ImageMagick's pixel reading (above)
  sway pipewire pipewire-bin wireplumber gstreamer1.0-tools gstreamer1.0-plugins-base gstreamer1.0-pipewire
  python3-dbus python3-gi wtype
  # GNOME's own screen sharing for the Wayland tests: mutter's headless compositor, the desktop portal with
  # GNOME's backend (its dialog, the permission store), and GTK 4's bindings for a window of known colours
  mutter xdg-desktop-portal xdg-desktop-portal-gnome gir1.2-gtk-4.0
  # the package check on a fresh Debian root
  debootstrap
  # compile check of the Windows-only sources
  g++-mingw-w64-x86-64
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

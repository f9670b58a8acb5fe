#!/usr/bin/env bash
# Runs a command with an X display and a private D-Bus session: the current display when there is one,
# otherwise a fresh Xvfb (1280x1024, 24-bit) that ends with the command. A bare Xvfb is black, which the
# program holds back as a blank screen: the fresh one gets a desktop of sorts, a plaid backdrop and a
# clock, so that a first capture is a picture.
set -euo pipefail

xvfb_pid=""
clock_pid=""
cleanup() {
  [ -n "$clock_pid" ] && kill "$clock_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
  # -displayfd: the server takes the first free display number itself and writes it once it accepts
  # connections, so that two runs starting at once never race for a number. -noreset: the backdrop stays
  # when the last client leaves.
  number_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "${BREVALO_XVFB_SCREEN:-1280x1024x24}" -nolisten tcp -noreset 3>"$number_file" \
    >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 1 200); do grep -q . "$number_file" && break; sleep 0.05; done
  number=$(tr -d '[:space:]' <"$number_file")
  rm -f "$number_file"
  if [ -z "$number" ]; then
    echo "Xvfb did not start" >&2
    exit 1
  fi
  export DISPLAY=":$number"
  command -v xsetroot >/dev/null && xsetroot -mod 24 24 -fg '#3d7ea6' -bg '#16324f' 2>/dev/null || true
  if command -v xclock >/dev/null; then
    xclock -digital -update 1 -geometry -16+16 -bg '#fafafa' >/dev/null 2>&1 &
    clock_pid=$!
  fi
fi

if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && command -v dbus-run-session >/dev/null; then
  dbus-run-session -- "$@"
else
  "$@"
fi

#!/usr/bin/env bash
# Sets up, builds and runs the program (under Xvfb when there is no display). Without BREVALO_SERVER_URL
# it also starts the local demo service, points the program at it and prints the demo sign-in; the
# service stops when the program ends. With BREVALO_SERVER_URL set the program runs alone.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# shellcheck source=scripts/build-environment.sh
. scripts/build-environment.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBREVALO_BUILD_TESTS=OFF -DBREVALO_BUILD_BENCH=OFF >/dev/null

program=build/release/src/brevalo-screen-capture
if [ -n "${BREVALO_SERVER_URL:-}" ]; then
  cmake --build build/release --target brevalo-screen-capture
  exec bash scripts/with-display.sh "$program" "$@"
fi

cmake --build build/release --target brevalo-screen-capture brevalo-demo-service
work=$(mktemp -d)
chmod 700 "$work"
data="${XDG_DATA_HOME:-$HOME/.local/share}/brevalo-demo-service"
build/release/demo/brevalo-demo-service --data-dir "$data" --env-file "$work/env" >"$work/service.log" 2>&1 &
service=$!
trap 'kill "$service" 2>/dev/null || true; wait "$service" 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 100); do
  [ -s "$work/env" ] && break
  kill -0 "$service" 2>/dev/null || { cat "$work/service.log" >&2; exit 1; }
  sleep 0.1
done
[ -s "$work/env" ] || { echo "The demo service did not start" >&2; exit 1; }
set -a
# shellcheck disable=SC1091
. "$work/env"
set +a
echo
echo "Demo service: sign in as $BREVALO_DEMO_USER with the password $BREVALO_DEMO_PASSWORD"
echo "Captures appear at $BREVALO_SERVER_URL"
echo
unset BREVALO_DEMO_USER BREVALO_DEMO_PASSWORD
bash scripts/with-display.sh "$program" "$@"

#!/usr/bin/env bash
# Makes the wine prefix that WINEPREFIX names, once, on the X display that DISPLAY names: without Mono or
# Gecko (their installers would ask to download them), and with no debugger for a crash, so that a program
# that crashes ends at once instead of waiting in wine's debugger.
set -euo pipefail
[ -f "$WINEPREFIX/system.reg" ] && exit 0
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml="
wineboot -i >/dev/null 2>&1
wine reg delete 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /f >/dev/null 2>&1 || true
wineserver -w

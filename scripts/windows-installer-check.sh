#!/usr/bin/env bash
# The Windows installer as IT uses it, under wine (WINEPREFIX set by windows.sh): a silent install (/S),
# the installed program answering --status and starting with its window, the Start-menu entry and the
# uninstall entry, then a silent uninstall that leaves nothing of them behind, the user's start at login
# included.
set -euo pipefail
installer=$1
folder='C:\Program Files\Brevalo Screen Capture'
unix_folder="$WINEPREFIX/drive_c/Program Files/Brevalo Screen Capture"
shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Brevalo Screen Capture/Brevalo Screen Capture.lnk"
fail() {
  echo "installer check: $1" >&2
  exit 1
}
# The uninstaller copies itself away and returns at once: what it does is waited for.
wait_for() {
  for _ in $(seq 1 120); do
    eval "$1" && return 0
    sleep 0.5
  done
  return 1
}
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Brevalo Screen Capture'
run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'

unset WINEPATH
timeout 120 wine "$installer" /S
wait_for '[ -f "$unix_folder/bin/brevalo-screen-capture.exe" ] && [ -f "$unix_folder/Uninstall.exe" ]' ||
  fail "nothing was installed in $folder"
[ -f "$shortcut" ] || fail "no Start-menu entry"
wine reg query "$uninstall_key" >/dev/null 2>&1 || fail "no uninstall entry"
status=$(timeout 60 wine "$folder\\bin\\brevalo-screen-capture.exe" --status) || fail "--status failed"
grep -q '"version"' <<<"$status" || fail "--status printed no state: $status"
echo "installed: $(du -sh "$unix_folder" | cut -f1), $(find "$unix_folder" -type f | wc -l) files; --status answered"

# The window comes from the view module among the installed files: the first start shows it, and the log
# tells no failure to load the module or to build its views. The uninstaller ends the program.
log=$(winepath -u "$(timeout 60 wine "$folder\\bin\\brevalo-screen-capture.exe" --log-file | tr -d '\r')")
seen=0
[ -f "$log" ] && seen=$(wc -l <"$log")
(wine "$folder\\bin\\brevalo-screen-capture.exe" >/dev/null 2>&1 &)
running() { timeout 30 wine "$folder\\bin\\brevalo-screen-capture.exe" --status 2>/dev/null | grep -q '"running": true'; }
wait_for running || fail "the installed program did not start"
sleep 3
if tail -n +"$((seen + 1))" "$log" | grep -E "view module|view tree|qrc:|is not installed"; then
  fail "the installed program's window could not be made"
fi
running || fail "the installed program ended after its start"
echo "started: its window made from the installed view module"

# The entry the program makes at its first start, as it makes it.
wine reg add "$run_key" /v brevalo_capture /d "\"$folder\\bin\\brevalo-screen-capture.exe\" --background" /f \
  >/dev/null 2>&1 || fail "the start at login could not be written"
timeout 60 wine "$folder\\Uninstall.exe" /S
wait_for '[ ! -e "$unix_folder/bin" ] && [ ! -e "$shortcut" ]' || fail "the uninstaller left files behind"
wait_for '! wine reg query "$uninstall_key" >/dev/null 2>&1' || fail "the uninstall entry stayed"
wait_for '! wine reg query "$run_key" /v brevalo_capture >/dev/null 2>&1' || fail "the start at login stayed"
echo "uninstalled: no files, no Start-menu entry, no uninstall entry, no start at login"

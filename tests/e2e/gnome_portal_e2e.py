#!/usr/bin/python3
"""The real program on GNOME's own screen sharing (gnome_stack.py: mutter headless, the desktop portal with
GNOME's backend and permission store) against the demo service:

- "Grant Access" brings GNOME's "Screen Share" dialog, answered on the accessibility bus as a screen reader
  user does (the monitor chosen, "Share"); the upload carries the compositor's pixels (a window of
  stripes in known colours) at the asset's width;
- restarted three times (the program; then also GNOME's portal backend; then also the desktop portal),
  it captures each time without a dialog;
- the grant deleted from the permission store (as in GNOME's Settings) and the dialog cancelled at the
  next capture: the permission body is back;
- a stored token that the portal cannot read: the permission body is back after one try, without a
  dialog.

Prints the figures: the portal session and the whole capture step, dialogs shown, and the program's CPU
time between two captures.

Usage: gnome_portal_e2e.py <brevalo-demo-service> <brevalo-screen-capture>
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

from brevalo_e2e import (WAYLAND_PROGRAM, Program, Screen, Service, idle_cpu_seconds, log, pixels, portal_capture_steps,
                         print_logs, program_environment, read_status, run_verb, set_up_from_shell, wait_for,
                         wait_for_permission_body)
from gnome_stack import GnomeStack, answer_dialog, gtk4_available, missing_parts, portal_dialog, press

HERE = os.path.dirname(os.path.abspath(__file__))
STRIPES = ["#D32F2F", "#1976D2", "#FBC02D", "#388E3C"]
TOKEN_KEY = "com.brevalo.controller.screencast_restore_token"


def press_program_button(screen, name):
    """Presses one of the program's buttons through its accessible action: mutter has no virtual keyboard and
    lets no other program move the pointer."""
    press(screen.button(name, timeout=45))


def close_enough(seen, wanted, tolerance=6):
    return all(abs(int(seen[i:i + 2], 16) - int(wanted[i:i + 2], 16)) <= tolerance for i in (1, 3, 5))


def stored_token(folder):
    path = os.path.join(folder, "XDG_CONFIG_HOME", "Brevalo", "brevalo_screen_capture.json")
    with open(path) as text:
        return json.load(text).get(TOKEN_KEY)


def store_token(folder, token):
    path = os.path.join(folder, "XDG_CONFIG_HOME", "Brevalo", "brevalo_screen_capture.json")
    with open(path) as text:
        values = json.load(text)
    values[TOKEN_KEY] = token
    with open(path, "w") as text:
        json.dump(values, text, indent=2)


def main():
    missing = missing_parts()
    if not gtk4_available():
        missing.append("GTK 4's Python bindings")
    if missing:
        print("skipped: not installed: " + ", ".join(missing))
        return 77
    stack = GnomeStack()
    folder = tempfile.mkdtemp(prefix="brevalo-gnome-e2e-")
    service = program = stripes = None
    try:
        for name in ("DBUS_SESSION_BUS_ADDRESS", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP", "XDG_SESSION_TYPE"):
            os.environ[name] = stack.environment[name]
        os.environ.pop("DISPLAY", None)
        stripes = subprocess.Popen(["/usr/bin/python3", os.path.join(HERE, "stripes_window.py"), *STRIPES],
                                   env=stack.environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        service = Service(sys.argv[1], folder)
        wayland = WAYLAND_PROGRAM
        environment = program_environment(folder, service, wayland)
        chosen = set_up_from_shell(sys.argv[2], environment, service, "720p")

        def launch():
            return Program(sys.argv[2], folder, service, wayland)

        # Granted in GNOME's dialog: the body goes and the stripes are uploaded at the asset's size.
        program = launch()
        screen = Screen(program.process.pid)
        press_program_button(screen, "Grant Access")
        answer_dialog(share=True)
        dialogs = 1
        screen.gone("Grant Access", 20)
        wait_for("the first upload", lambda: service.uploads(chosen["id"]) >= 1, 60)
        upload = service.asset(chosen["id"])["upload"]
        assert (upload["width"], upload["height"]) == (1280, 720), upload
        png = service.save_upload(chosen["id"], os.path.join(folder, "upload.png"))
        points = [(1280 * (2 * i + 1) // (2 * len(STRIPES)), 720 // 2) for i in range(len(STRIPES))]
        seen = pixels(png, points)
        assert all(close_enough(s, w) for s, w in zip(seen, STRIPES)), (seen, STRIPES)
        token = stored_token(folder)
        assert token and token in stack.grants(), (token, stack.grants())
        log(f"granted in GNOME's dialog: uploaded {upload['width']}x{upload['height']} with the stripes {seen}")
        # The monitor chosen in the dialog, as GNOME's portal tells it: mutter's one virtual monitor.
        display = read_status(sys.argv[2], environment)["display"]
        assert display["used"] and (display["used"]["width"], display["used"]["height"]) == (1920, 1080), display
        log(f"the status tells what GNOME shares: {json.dumps(display['used'])}")

        # Restarted, with the portal's backend and then the portal too: no dialog, a capture each time.
        for round, restart in enumerate(([], ["backend"], ["backend", "portal"]), start=1):
            program.stop()
            for part in restart:
                stack.restart(part)
            before = service.uploads(chosen["id"])
            program = Program(sys.argv[2], folder, service, wayland, ["--background"])
            wait_for(f"an upload after restart {round}", lambda: service.uploads(chosen["id"]) > before, 60)
            assert portal_dialog() is None, f"a dialog after restart {round}"
            assert stored_token(folder) == token, "GNOME hands the same token back"
            log(f"restart {round} (program{''.join(' and ' + p for p in restart)}): captured, no dialog")

        # Between captures nothing streams and nothing is decoded: the program sleeps.
        time.sleep(3)
        idle = idle_cpu_seconds(program)
        steps = portal_capture_steps(folder)
        log(f"portal captures on GNOME: {len(steps)}; the portal session {min(s for s, _ in steps)}-"
            f"{max(s for s, _ in steps)} ms, the whole capture {min(t for _, t in steps)}-"
            f"{max(t for _, t in steps)} ms; dialogs shown: {dialogs} (the first grant); "
            f"CPU while idle for 10 s: {idle:.2f} s")

        # Withdrawn in the desktop's settings: the next capture meets the dialog; cancelled, the body is back.
        stack.withdraw(token)
        assert run_verb(sys.argv[2], environment, "--capture-now")[0] == 0
        answer_dialog(share=False)
        screen = wait_for_permission_body(sys.argv[2], environment, program, launch)
        log("withdrawn and cancelled: the permission body is back")

        # A token that the portal cannot read: refused at once, no dialog, the body back after one try.
        press_program_button(screen, "Grant Access")
        answer_dialog(share=True)
        wait_for("the grant back", lambda: stored_token(folder), 20)
        program.stop()
        store_token(folder, "copied-from-another-desktop")
        program = Program(sys.argv[2], folder, service, wayland, ["--background"])
        wait_for_permission_body(sys.argv[2], environment, program, launch)
        assert portal_dialog() is None, "a dialog for a token the portal cannot read"
        assert stored_token(folder) is None
        log("a token the portal cannot read: the permission body is back, no dialog")
        return 0
    except BaseException:
        print(stack.logs())
        print_logs(folder)
        raise
    finally:
        if program:
            program.stop()
        if service:
            service.stop()
        if stripes:
            stripes.terminate()
            stripes.wait(10)
        stack.stop()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())

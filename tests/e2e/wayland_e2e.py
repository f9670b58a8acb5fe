#!/usr/bin/python3
"""The real program on Wayland (Qt's wayland platform on a headless sway) against the demo service, its
screen read through the test screen-cast portal from a PipeWire stream of colour bars:

- with the desktop refusing, the permission body shows, and "Grant Access" that is refused keeps it;
- granted, the body goes and the upload carries the bars at the asset's width, the program's own window
  hidden from the compositor while the screen was taken;
- restarted, it captures with the stored restore token: the desktop is not asked again;
- withdrawn in the desktop's settings and refused at the next capture, the permission body is back.

Prints the figures: the time of the portal session and of the whole capture step on the portal path
(from the program's diagnostic lines), and the program's CPU time between two captures.

Usage: wayland_e2e.py <brevalo-demo-service> <brevalo-screen-capture>
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

from brevalo_e2e import (WAYLAND_PROGRAM, Program, Screen, Service, idle_cpu_seconds, log, pixels, portal_capture_steps,
                         print_logs, program_environment, read_status, run_verb, set_up_from_shell, wait_for,
                         wait_for_permission_body)
from wayland_stack import WaylandStack, missing_parts, visible_windows

TITLE = "Brevalo Screen Capture"
# SMPTE 100% bars, left to right, at a quarter of the height.
BARS = ["#FFFFFF", "#FFFF00", "#00FFFF", "#00FF00", "#FF00FF", "#FF0000", "#0000FF"]


def press_grant_access(stack):
    """Presses "Grant Access" with the keyboard, as a person does on a Wayland desktop where no other program
    may move the pointer: the window has the compositor's focus, Tab goes past the menu button to the
    permission button, Space presses it. The virtual keyboard appears with the first key; the pause lets
    the program take the keyboard before the keys come."""
    subprocess.run(["wtype", "-s", "700", "-k", "Tab", "-s", "150", "-k", "Tab", "-s", "150", "-k", "space"],
                   env=stack.environment, check=True)


def program_window_shown(stack):
    return TITLE in (visible_windows(stack.environment) or [])


def main():
    missing = missing_parts()
    if missing:
        print("skipped: not installed: " + ", ".join(missing))
        return 77
    stack = WaylandStack()
    folder = tempfile.mkdtemp(prefix="brevalo-wayland-e2e-")
    service = None
    program = None
    try:
        for name in ("DBUS_SESSION_BUS_ADDRESS", "WAYLAND_DISPLAY", "SWAYSOCK"):
            os.environ[name] = stack.environment[name]
        os.environ.pop("DISPLAY", None)
        service = Service(sys.argv[1], folder)
        wayland = WAYLAND_PROGRAM
        environment = program_environment(folder, service, wayland)
        chosen = set_up_from_shell(sys.argv[2], environment, service, "720p")

        # The desktop says no: the permission body, and no capture.
        stack.set_answer("refuse")
        program = Program(sys.argv[2], folder, service, wayland)
        screen = Screen(program.process.pid)
        screen.button("Grant Access", timeout=45)
        wait_for("the program's window on the compositor", lambda: program_window_shown(stack), 20)
        press_grant_access(stack)
        wait_for("the desktop's question", lambda: any(c.get("asked") for c in stack.calls("Start")), 20)
        time.sleep(1)
        assert screen.find("Grant Access"), "refused: the permission body stays"
        assert service.uploads(chosen["id"]) == 0
        log("refused: the permission body stays")

        # Granted: the body goes and the capture follows.
        stack.set_answer("grant")
        press_grant_access(stack)
        screen.gone("Grant Access", 20)
        wait_for("the first upload", lambda: service.uploads(chosen["id"]) >= 1, 60)
        upload = service.asset(chosen["id"])["upload"]
        assert (upload["width"], upload["height"]) == (1280, 720), upload
        png = service.save_upload(chosen["id"], os.path.join(folder, "upload.png"))
        points = [(1280 * (2 * i + 1) // 14, 720 // 4) for i in range(len(BARS))]
        assert pixels(png, points) == BARS, pixels(png, points)
        question = [c for c in stack.calls("Start") if c.get("asked")][-1]
        assert TITLE in question["windows"], f"the window is seen while the user is asked: {question}"
        capture_start = [c for c in stack.calls("Start") if not c.get("asked")][-1]
        assert capture_start["restored"], capture_start
        assert TITLE not in capture_start["windows"], capture_start
        wait_for("the window back on the compositor", lambda: program_window_shown(stack), 20)
        display = read_status(sys.argv[2], environment)["display"]
        assert display["chosen"] is None and not display["missing"], display
        assert (display["used"]["x"], display["used"]["width"], display["used"]["height"]) == (1920, 1920, 1080), \
            f"what the portal told of the shared monitor: {display}"
        log(f"granted: uploaded {upload['width']}x{upload['height']} with the bars; the window was hidden "
            f"while the screen was taken ({capture_start['windows']} shown)")

        # Restarted: the stored token restores the session, nobody is asked.
        program.stop()
        asked_before = sum(1 for c in stack.calls("Start") if c.get("asked"))
        starts_before = len(stack.calls("Start"))
        before = service.uploads(chosen["id"])
        program = Program(sys.argv[2], folder, service, wayland, ["--background"])
        wait_for("an upload after the restart", lambda: service.uploads(chosen["id"]) > before, 60)
        assert len(stack.calls("Start")) > starts_before
        assert sum(1 for c in stack.calls("Start") if c.get("asked")) == asked_before, "asked again"
        log("restarted: captured with the stored token, no question")

        # Between captures nothing streams and nothing is decoded: the program sleeps.
        idle = idle_cpu_seconds(program)
        steps = portal_capture_steps(folder)
        good = [total for _, total in steps if total < 4000]
        log(f"portal captures: {len(steps)}, {len(steps) - len(good)} without a frame in time; the portal "
            f"session {min(s for s, _ in steps)}-{max(s for s, _ in steps)} ms, the whole capture "
            f"{min(good)}-{max(good)} ms; CPU while idle for 10 s: {idle:.2f} s")

        # Withdrawn and refused at the next capture: the body is back.
        stack.set_answer("refuse", revoked=True)
        assert run_verb(sys.argv[2], environment, "--capture-now")[0] == 0
        wait_for("the question at the capture", lambda: stack.calls("Start")[-1].get("asked"), 20)
        # Started in the background, the window is closed: a second launch shows it.
        wait_for_permission_body(sys.argv[2], environment, program,
                                 lambda: Program(sys.argv[2], folder, service, wayland))
        log("withdrawn and refused: the permission body is back")
        return 0
    except BaseException:
        print(stack.logs())
        print(f"--- portal calls\n{stack.calls()}")
        print_logs(folder)
        raise
    finally:
        if program:
            program.stop()
        if service:
            service.stop()
        stack.stop()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())

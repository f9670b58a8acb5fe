#!/usr/bin/env python3
"""The Windows program under wine, in a wine prefix of its own, against the Windows demo service: set up from
the command line as an administrator does (sign-in, team, asset), a capture of the X screen uploaded, the
start at login in the user's Run key, and "Quit App" from the tray's menu, clicked with the mouse, ending the
process.

Usage: windows_e2e.py PROGRAM.exe DEMO_SERVICE.exe (WINEPATH naming the folders of the DLLs)."""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from brevalo_e2e import PrivateDisplay, Service, end_process, log, wait_for  # noqa: E402

RUN_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Run"


def windows(root="-root"):
    """The X windows under wine's desktop as (name, x, y, width, height, viewable)."""
    tree = subprocess.run(["xwininfo", root, "-tree"], capture_output=True, text=True, check=True).stdout
    found = []
    for line in tree.splitlines():
        match = re.search(r'(0x[0-9a-f]+) "([^"]*)": .* (\d+)x(\d+)\+(-?\d+)\+(-?\d+)\s+\+(-?\d+)\+(-?\d+)', line)
        if match:
            window, name, width, height = match.group(1), match.group(2), int(match.group(3)), int(match.group(4))
            x, y = int(match.group(7)), int(match.group(8))
            state = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True).stdout
            found.append((name, x, y, width, height, "IsViewable" in state))
    return found


def shown(name, smaller_than=None):
    for window in windows():
        if window[0] == name and window[5] and (smaller_than is None or window[3] < smaller_than):
            return window
    return None


def click(x, y, button):
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", str(button)], check=True)


def main():
    program, service_program = (os.path.abspath(path) for path in sys.argv[1:3])
    folder = tempfile.mkdtemp(prefix="brevalo-windows-e2e-")
    # An X display of the test's own: no other wine's tray or window on it.
    display = PrivateDisplay("1280x1024x24")
    environment = dict(os.environ)
    environment.update(WINEPREFIX=os.path.join(folder, "prefix"), WINEDEBUG="-all")
    os.environ.update(environment)
    service = None
    running = None
    try:
        log("a wine prefix of the test's own")
        subprocess.run(["bash", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                                             "wine-prefix.sh")], env=environment, timeout=240, check=True)

        wrapper = os.path.join(folder, "demo-service")
        with open(wrapper, "w") as script:
            script.write(f'#!/bin/sh\nexec wine "{service_program}" "$@"\n')
        os.chmod(wrapper, 0o755)
        service = Service(wrapper, folder)
        environment.update({k: v for k, v in service.settings.items() if not k.startswith("BREVALO_DEMO_")})

        def verb(*arguments, password=None):
            done = subprocess.run(["wine", program, *arguments], env=environment, capture_output=True, text=True,
                                  timeout=90, input=password + "\n" if password is not None else "")
            assert done.returncode == 0, (arguments, done.returncode, done.stdout, done.stderr)
            return done.stdout

        log("the program's first start: its window, its tray icon")
        output = open(os.path.join(folder, "program.log"), "w")
        running = subprocess.Popen(["wine", program], env=environment, stdout=output, stderr=subprocess.STDOUT)
        wait_for("the running program", lambda: '"running": true' in verb("--status"), 90, 1)

        log("set up from the command line")
        chosen = next(a for a in service.state()["assets"] if a["snapshotDuration"] == 1)
        verb("--sign-in", service.settings["BREVALO_DEMO_USER"], password=service.settings["BREVALO_DEMO_PASSWORD"])
        verb("--team", "Lobby Screens")
        verb("--asset", chosen["id"])
        verb("--capture-now")
        wait_for("the upload of the screen", lambda: service.uploads(chosen["id"]) >= 1, 90, 0.5)
        upload = service.asset(chosen["id"])["upload"]
        screen = subprocess.run(["xdpyinfo"], capture_output=True, text=True).stdout
        width = int(re.search(r"dimensions:\s+(\d+)x", screen).group(1))
        assert upload["width"] == width, (upload, width)
        log(f"uploaded: {upload['width']}x{upload['height']}, {upload['bytes']} bytes")

        # The PC registered as a Windows one, by the machine's GUID.
        guid = re.search(r"MachineGuid\s+REG_SZ\s+(\S+)", subprocess.run(
            ["wine", "reg", "query", r"HKLM\SOFTWARE\Microsoft\Cryptography", "/v", "MachineGuid"],
            env=environment, capture_output=True, text=True).stdout).group(1)
        with urllib.request.urlopen(service.url + "demo/api/devices", timeout=5) as answer:
            devices = [entry["device"] for entry in json.load(answer)["devices"]]
        assert any(guid in json.dumps(d) and "windows" in json.dumps(d).lower() for d in devices), (guid, devices)
        log(f"registered: {devices[-1]}")

        run = subprocess.run(["wine", "reg", "query", RUN_KEY, "/v", "brevalo_capture"], env=environment,
                             capture_output=True, text=True).stdout
        assert os.path.basename(program) in run and "--background" in run, run
        log("start at login: " + run.strip().splitlines()[-1].strip())

        log('"Quit App" from the tray menu')
        tray = wait_for("wine's tray", lambda: shown("Wine System Tray"), 30)

        def open_menu():
            # The program's icon is the first of the tray's (20 px) slots; it may come after the tray itself.
            click(tray[1] + 10, tray[2] + 10, 3)
            try:
                return wait_for("the tray menu", lambda: shown("brevalo-screen-capture", smaller_than=400), 3)
            except AssertionError:
                return None
        menu = wait_for("the tray menu after a right click", open_menu, 30, 0.5)
        # "Quit App" is the last of its items.
        click(menu[1] + menu[3] // 2, menu[2] + menu[4] - 14, 1)
        running.wait(30)
        log(f"the process ended with {running.returncode}")
        running = None
        return 0
    finally:
        if running is not None:
            end_process(running)
        if service is not None:
            service.stop()
        subprocess.run(["wineserver", "-k"], env=environment, capture_output=True)
        display.stop()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())

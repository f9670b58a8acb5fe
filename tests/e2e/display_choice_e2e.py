#!/usr/bin/python3
"""The display that feeds the sign, on an X server with two monitors side by side (run inside
two_monitor_x.py): "HDMI-1" (1920x1080, primary) shows red and white stripes, "DP-2" (1280x1024 at 1920,0)
blue and yellow ones. Chosen by name from the command line, the second one is uploaded at its size; a region
is cut out of it, and one outside it is refused. Unplugged with the region set, no pixel of the other display
reaches the service: the captures are held back, --status says the chosen one is missing, and a new region is
still checked against the chosen display; plugged in again, its region goes up at once. The drawer's choice
is made with the keyboard through the accessible tree. The administrator's file sets the display and the
region and locks both; where it lets the primary display stand in, that one goes up whole while the chosen
one is gone.

Usage: two_monitor_x.py -- display_choice_e2e.py <brevalo-demo-service> <brevalo-screen-capture>
"""
import json
import os
import subprocess
import sys
import time

from brevalo_e2e import Run, Screen, log, pixels, program_environment, run_verb, set_up_from_shell, wait_for

RED, WHITE, BLUE, YELLOW = "#D32F2F", "#FFFFFF", "#1976D2", "#FFC107"
WIDTHS = {"720p": 1280, "2K": 2560, "4K": 3840}


def show_backdrop(folder):
    """Stripes 40 pixels wide on each monitor, in the monitor's two colours: a picture, not a blank screen."""
    width, height = 3200, 1080

    def rgb(colour):
        return bytes.fromhex(colour[1:])

    rows = bytearray()
    for x in range(width):
        pair = (RED, WHITE) if x < 1920 else (BLUE, YELLOW)
        rows += rgb(pair[(x // 40) % 2])
    path = os.path.join(folder, "backdrop.ppm")
    with open(path, "wb") as file:
        file.write(b"P6 %d %d 255\n" % (width, height) + bytes(rows) * height)
    # ImageMagick sets the root window's background and exits with 1 all the same: the screen tells.
    subprocess.run(["display", "-window", "root", path], timeout=30)
    screen = os.path.join(folder, "screen.png")
    subprocess.run(["import", "-window", "root", screen], check=True, timeout=30)
    assert pixels(screen, [(10, 10), (1930, 10)]) == [RED, BLUE], "the backdrop is not on the screen"


def xrandr(*arguments):
    subprocess.run(["xrandr", *arguments], check=True, capture_output=True)


class Uploads:
    """The asset's uploads on the demo service, read back as pictures."""

    def __init__(self, service, asset, folder):
        self.service, self.asset, self.folder = service, asset, folder

    def count(self):
        return self.service.uploads(self.asset["id"])

    def next(self, after, what):
        wait_for(what, lambda: self.count() > after, 30)
        path = self.service.save_upload(self.asset["id"], os.path.join(self.folder, f"upload-{after}.png"))
        size = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True, text=True,
                              check=True).stdout.split()
        width, height = int(size[0]), int(size[1])
        colours = set(pixels(path, [(x, height // 2) for x in range(3, width, 17)]))
        return (width, height), colours


def main():
    with Run(sys.argv[1], sys.argv[2], "brevalo-displays-", start=False, private_display=False) as run:
        service, program = run.service, sys.argv[2]
        show_backdrop(run.folder)
        environment = program_environment(run.folder, service)
        asset = set_up_from_shell(program, environment, service, period=1)
        width = WIDTHS.get(asset["snapshotResolution"], 1920)

        def verb(*arguments, on_the_desktop=False):
            if on_the_desktop:
                done = subprocess.run([program, *arguments], env=environment, capture_output=True, text=True,
                                      timeout=60)
                return done.returncode, done.stdout, done.stderr
            return run_verb(program, environment, *arguments)

        def status():
            code, output, errors = verb("--status")
            assert code == 0, (code, errors)
            return json.loads(output)["display"]

        # Not running: listed by a second process on the desktop; over SSH there is nothing to list, and a
        # name is kept as it is given.
        code, output, errors = verb("--display", "list", on_the_desktop=True)
        assert code == 0, (code, errors)
        assert output.splitlines() == ["HDMI-1 1920x1080+0+0 primary captured", "DP-2 1280x1024+1920+0"], output
        code, _, errors = verb("--display", "list")
        assert code == 1 and "no display is in reach" in errors, (code, errors)
        assert verb("--display", "DP-2")[0] == 0
        assert status() == {"chosen": "DP-2", "used": None, "missing": False, "region": None}, status()
        log("listed on the desktop, chosen over SSH")

        uploads = Uploads(service, asset, run.folder)
        run.program = run.start_program(["--background"])
        size, colours = uploads.next(0, "the first upload")
        assert size == (min(width, 1280), min(width, 1280) * 1024 // 1280) and colours == {BLUE, YELLOW}, \
            (size, colours)
        state = status()
        assert state["chosen"] == "DP-2" and state["used"]["name"] == "DP-2" and not state["missing"], state
        assert (state["used"]["x"], state["used"]["width"], state["used"]["height"]) == (1920, 1280, 1024), state
        log(f"DP-2 uploaded at {size[0]}x{size[1]}")
        # An hour's period from now on: every later upload is one the test asked for, and no regular capture
        # hides the window while the person works in it.
        before = uploads.count()
        service.change(asset["id"], {"snapshotDuration": 60})
        uploads.next(before, "the capture of the new period")

        # A region of it: cut out before the scaling. One that the display does not hold is refused.
        before = uploads.count()
        code, _, errors = verb("--region", "0,0,640x512")
        assert code == 0, (code, errors)
        size, colours = uploads.next(before, "the region's upload")
        assert size == (640, 512) and colours == {BLUE, YELLOW}, (size, colours)
        code, _, errors = verb("--region", "1000,0,400x300")
        assert code == 1 and "lies outside the display DP-2 (1280x1024)" in errors, (code, errors)

        # Unplugged with the region set: nothing goes up in its place (the region would be cut out of the
        # primary display, the operator's own desktop), and the status says why.
        xrandr("--delmonitor", "DP-2")
        wait_for("the chosen display missing", lambda: status()["missing"], 15)
        before = uploads.count()
        assert verb("--capture-now")[0] == 0
        wait_for("the capture held back", lambda: run.program.status()["held"] == "displayMissing", 15)
        time.sleep(3)
        assert uploads.count() == before, "another display's picture went up in the chosen one's place"
        # A region is still the chosen display's, and checked against its size when last seen.
        code, _, errors = verb("--region", "1000,0,400x300")
        assert code == 1 and "lies outside the display DP-2 (1280x1024)" in errors, (code, errors)
        assert verb("--region", "0,0,640x512")[0] == 0
        xrandr("--setmonitor", "DP-2", "1280/338x1024/270+1920+0", "none")
        back = time.monotonic()
        size, colours = uploads.next(before, "DP-2's region again")
        assert size == (640, 512) and colours == {BLUE, YELLOW}, (size, colours)
        wait_for("the hold's end", lambda: run.program.status()["held"] is None, 15)
        log(f"unplugged: nothing uploaded and the status said DP-2 was missing; plugged in: its region "
            f"{time.monotonic() - back:.1f} s later")
        code, _, errors = verb("--region", "0,0,0x10")
        assert code == 1 and "X,Y,WIDTHxHEIGHT" in errors, (code, errors)
        code, _, errors = verb("--display", "HDMI-9")
        assert code == 1 and "the displays are: HDMI-1, DP-2" in errors, (code, errors)
        code, output, _ = verb("--display", "list")
        assert output.splitlines() == ["HDMI-1 1920x1080+0+0 primary", "DP-2 1280x1024+1920+0 captured"], output
        # Another display: the region, in the other one's pixels, goes.
        assert verb("--display", "primary")[0] == 0
        assert status()["region"] is None and status()["chosen"] is None
        log("a region cut out; one outside the display refused")

        # The drawer's choice, as a person makes it: the window opened by a second start, the drawer with a
        # click, the choice with Tab and an arrow key (one: the new choice's capture hides the window).
        before = uploads.count()
        assert verb("--display", "hdmi-1")[0] == 0, "names match whatever their case"
        size, colours = uploads.next(before, "HDMI-1's upload")
        assert colours == {RED, WHITE}, colours
        before = uploads.count()
        subprocess.run([program], env=run.program.environment, timeout=30, capture_output=True)
        screen = Screen(run.program.process.pid)
        screen.click(screen.button("Menu"))
        screen.wait("Display:", roles=("combo box",))
        screen.tab_to("Display:")
        Screen.keys("Down")
        wait_for("DP-2 chosen in the drawer", lambda: status()["chosen"] == "DP-2", 10)
        size, colours = uploads.next(before, "the drawer's choice uploaded at once")
        log("chosen in the drawer with the keyboard, and uploaded at once")


def managed():
    """The administrator's file sets the display and the region: used, and neither the verbs nor the drawer
    change them."""
    with Run(sys.argv[1], sys.argv[2], "brevalo-managed-displays-", start=False, private_display=False) as run:
        service, program = run.service, sys.argv[2]
        show_backdrop(run.folder)
        system = os.path.join(run.folder, "system-config")
        os.makedirs(os.path.join(system, "Brevalo"))
        managed_file = os.path.join(system, "Brevalo", "brevalo_screen_capture.json")
        with open(managed_file, "w") as file:
            json.dump({"display": "DP-2", "region": {"x": 0, "y": 0, "width": 640, "height": 512},
                       "missingDisplay": "primary"}, file)
        extra = {"XDG_CONFIG_DIRS": system}
        environment = program_environment(run.folder, service, extra)
        asset = set_up_from_shell(program, environment, service, period=1)
        run.program = run.start_program(["--background"], extra)
        uploads = Uploads(service, asset, run.folder)
        size, colours = uploads.next(0, "the managed region's upload")
        assert size == (640, 512) and colours == {BLUE, YELLOW}, (size, colours)
        state = json.loads(run_verb(program, environment, "--status")[1])["display"]
        assert state["chosen"] == "DP-2" and state["region"] == {"x": 0, "y": 0, "width": 640, "height": 512}, state

        # The primary display stands in, as the file asks, and whole: the region is the chosen one's.
        xrandr("--delmonitor", "DP-2")
        wait_for("the chosen display missing",
                 lambda: json.loads(run_verb(program, environment, "--status")[1])["display"]["missing"], 15)
        before = uploads.count()
        assert run_verb(program, environment, "--capture-now")[0] == 0
        width = WIDTHS.get(asset["snapshotResolution"], 1920)
        size, colours = uploads.next(before, "the stand-in's upload")
        assert size == (min(width, 1920), min(width, 1920) * 1080 // 1920) and colours == {RED, WHITE}, \
            (size, colours)
        problems = json.loads(run_verb(program, environment, "--status")[1])["managedProblems"]
        assert problems == [f'{managed_file}: "display": no display "DP-2" is connected; the displays are: HDMI-1'], \
            problems
        xrandr("--setmonitor", "DP-2", "1280/338x1024/270+1920+0", "none")
        wait_for("the problem's end",
                 lambda: not json.loads(run_verb(program, environment, "--status")[1])["managedProblems"], 15)
        log("the administrator's stand-in: HDMI-1 whole while DP-2 was gone, and the status said so")
        for arguments in (["--display", "DP-2"], ["--region", "full"]):
            code, _, errors = run_verb(program, environment, *arguments)
            assert code == 1 and f"set in {managed_file}" in errors, (arguments, code, errors)

        subprocess.run([program], env=run.program.environment, timeout=30, capture_output=True)
        screen = Screen(run.program.process.pid)
        screen.click(screen.button("Menu"))
        screen.wait("Display:", roles=("combo box",))
        # Shown, but the keyboard passes it by (Qt 6.4 tells no disabled state on the accessibility bus).
        try:
            screen.tab_to("Display:", limit=12)
            reached = True
        except AssertionError:
            reached = False
        assert not reached, "the managed display's choice took the keyboard"
        log("the administrator's display and region are used and locked")


if __name__ == "__main__":
    main()
    managed()

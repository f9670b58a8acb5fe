#!/usr/bin/python3
"""Only good frames reach the sign: real X screen lockers over the plaid desktop of the test display, i3lock
in one colour and with a picture of the desktop, and xsecurelock. None of them tells the desktop anything; each
holds the keyboard, the pointer and a window over the whole screen. While one runs nothing is uploaded,
`--status` says the capture is held back as locked and the last capture stays the one on the sign; within
two seconds of the locker ending, the desktop is uploaded.

Then a desktop that stays black with the window open: the home screen says why the sign keeps its picture (a
screenshot of it goes to <build>/tests/screenshots/e2e_held_blank.png), and once the desktop shows a picture
again it is uploaded within three seconds (a look every second, then the window's half second off the screen
for the capture), the window on screen all the while.

Then only changes uploaded, as the administrator's file asks, with a clock that ticks every second in an
ignored corner: a screen that stays as it is goes up once, "--status" says it is unchanged, a new backdrop goes
up at the next look, and "--capture-now" sends the screen whatever it shows.

Usage: held_capture_e2e.py <brevalo-demo-service> <brevalo-screen-capture>
"""
import json
import os
import shutil
import subprocess
import sys
import time

from brevalo_e2e import Run, Screen, log, program_environment, set_up_from_shell, wait_for

SKIPPED = 77
PLAID = ["xsetroot", "-mod", "24", "24", "-fg", "#3d7ea6", "-bg", "#16324f"]


def locked_while(run, asset, locker):
    """Runs the locker over the desktop: held back as locked while it runs, uploaded within 2 s of its end.
    The seconds from its end to the upload."""
    service, status = run.service, run.program.status
    process = subprocess.Popen(locker, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def held():
        # A locker takes a moment to hold the screen (xsecurelock about a second): asked again until it does.
        if status()["held"] == "locked":
            return True
        assert run.program.verb("--capture-now")[0] == 0
        return False

    try:
        wait_for(f"the capture held back under {locker[0]}", held, 20, 1.0)
        # What the sign keeps from now on: a capture asked for before the locker held the screen went up
        # at once, as it should.
        kept = status()["lastCapture"]["time"]
        uploads = service.uploads(asset["id"])
        time.sleep(4)
        now = status()
        assert service.uploads(asset["id"]) == uploads, f"the screen was uploaded under {locker}"
        assert now["held"] == "locked", now
        assert now["lastCapture"]["time"] == kept and now["lastCapture"]["status"] == "uploaded", now
    finally:
        process.terminate()
        process.wait(10)
    ended = time.monotonic()
    wait_for("an upload after the locker ended", lambda: service.uploads(asset["id"]) > uploads, 10, 0.05)
    took = time.monotonic() - ended
    assert took < 2.0, f"{took:.2f} s from the end of {locker} to the upload"
    wait_for("the hold's end", lambda: status()["held"] is None, 10)
    return took


def main():
    for locker in ("i3lock", "xsecurelock"):
        if shutil.which(locker) is None:
            print(f"needs {locker} (scripts/setup.sh installs it)")
            sys.exit(SKIPPED)
    with Run(sys.argv[1], sys.argv[2], "brevalo-held-", start=False) as run:
        service, program = run.service, sys.argv[2]
        environment = program_environment(run.folder, service)
        asset = set_up_from_shell(program, environment, service, period=1)

        # As at a log-in: the window stays hidden, so looking at the screen hides nothing.
        run.program = run.start_program(["--background"])
        status = run.program.status

        wait_for("the first upload", lambda: service.uploads(asset["id"]) >= 1, 60)
        wait_for("the first upload's status", lambda: (status()["lastCapture"] or {}).get("status") == "uploaded")

        picture = os.path.join(run.folder, "lock.png")
        subprocess.run(["import", "-window", "root", picture], check=True)
        for locker in (["i3lock", "-n", "-c", "000000"], ["i3lock", "-n", "-i", picture], ["xsecurelock"]):
            took = locked_while(run, asset, locker)
            log(f"{' '.join(locker[:1] + locker[2:3])}: held back as locked; the desktop went up {took:.2f} s "
                "after it ended")

        # A desktop that stays black, and the window opened by starting the program again.
        subprocess.run(["xsetroot", "-solid", "black"], check=True)
        assert run.program.verb("--capture-now")[0] == 0
        wait_for("the black desktop held back", lambda: status()["held"] == "blank", 20)
        subprocess.run([program], env=run.program.environment, timeout=30, capture_output=True)
        screen = Screen(run.program.process.pid)
        screen.wait("Blank screen: the sign keeps the capture of", contains=True, timeout=30)
        folder = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(program))), "tests", "screenshots")
        os.makedirs(folder, exist_ok=True)
        subprocess.run(["import", "-window", "root", os.path.join(folder, "e2e_held_blank.png")], check=True)
        log("the home screen says why the sign keeps its picture")

        # The screen around the open window is looked at; the window stays until there is something to send.
        title = "Brevalo Screen Capture"
        uploads = service.uploads(asset["id"])
        hidden = 0
        for _ in range(20):
            hidden += not Screen.visible_windows(title)
            time.sleep(0.2)
        assert hidden == 0, f"the window was off the screen at {hidden} of 20 looks while the screen was blank"
        subprocess.run(PLAID, check=True)
        shown = time.monotonic()
        wait_for("an upload once the desktop shows a picture", lambda: service.uploads(asset["id"]) > uploads, 10,
                 0.05)
        took = time.monotonic() - shown
        # A look (every second), then the window's 500 ms on its way off the screen, the capture and the upload.
        assert took < 3.0, f"{took:.2f} s from the picture to the upload with the window open"
        log(f"with the window open, the desktop went up {took:.2f} s after it showed a picture again")


def unchanged():
    with Run(sys.argv[1], sys.argv[2], "brevalo-unchanged-", start=False) as run:
        service, program = run.service, sys.argv[2]
        system = os.path.join(run.folder, "system-config")
        os.makedirs(os.path.join(system, "Brevalo"))
        # The clock below sits in the screen's top right corner (the private display is 2560 wide).
        with open(os.path.join(system, "Brevalo", "brevalo_screen_capture.json"), "w") as file:
            json.dump({"uploadOnlyChanged": True,
                       "ignoreAreas": [{"x": 2160, "y": 0, "width": 400, "height": 120}]}, file)
        extra = {"XDG_CONFIG_DIRS": system}
        environment = program_environment(run.folder, service, extra)
        asset = set_up_from_shell(program, environment, service, period=1)
        clock = subprocess.Popen(["xclock", "-digital", "-update", "1", "-geometry", "300x40-0+0"],
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            run.program = run.start_program(["--background"], extra)
            status = run.program.status

            wait_for("the first upload", lambda: service.uploads(asset["id"]) >= 1, 60)
            # Back to back from now on: every capture after this one finds the screen as the sign has it.
            service.change(asset["id"], {"snapshotDuration": 0})
            wait_for("the screen held back as unchanged", lambda: status()["held"] == "unchanged", 20)
            uploads = service.uploads(asset["id"])
            time.sleep(4)
            assert service.uploads(asset["id"]) == uploads, "an unchanged screen was uploaded again"
            log(f"unchanged for 4 s with the clock ticking: {uploads} upload(s)")

            # Another plaid: a backdrop of one colour would be held back as blank.
            subprocess.run(["xsetroot", "-mod", "16", "16", "-fg", "#e0a030", "-bg", "#7a3b69"], check=True)
            wait_for("the new backdrop's upload", lambda: service.uploads(asset["id"]) > uploads, 30)
            uploads = service.uploads(asset["id"])
            wait_for("the new backdrop held back as unchanged", lambda: status()["held"] == "unchanged", 30)
            assert run.program.verb("--capture-now")[0] == 0
            wait_for("the upload asked for", lambda: service.uploads(asset["id"]) > uploads, 20)
            log("a changed screen went up at the next look, and an unchanged one when asked")
        finally:
            clock.terminate()
            clock.wait(10)


if __name__ == "__main__":
    main()
    unchanged()

#!/usr/bin/python3
"""Only good frames reach the sign: a real screen locker (i3lock, a full-screen black window as lockers are)
over the plaid desktop of the test display. While it runs nothing is uploaded, `--status` says the capture is
held back as blank and the last capture stays the one on the sign; within two seconds of the locker ending,
the desktop is uploaded. Then a desktop that stays black with the window open: the home screen says why the
sign keeps its picture (a screenshot of it goes to <build>/tests/screenshots/e2e_held_blank.png).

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


def main():
    if shutil.which("i3lock") is None:
        print("needs i3lock (scripts/setup.sh installs it)")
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
        kept = status()["lastCapture"]["time"]

        locker = subprocess.Popen(["i3lock", "-n", "-c", "000000"])
        try:
            time.sleep(0.5)
            assert run.program.verb("--capture-now")[0] == 0
            wait_for("the capture held back", lambda: status()["held"] == "blank", 20)
            uploads = service.uploads(asset["id"])
            time.sleep(4)
            now = status()
            assert service.uploads(asset["id"]) == uploads, "a blank screen was uploaded"
            assert now["lastCapture"]["time"] == kept and now["lastCapture"]["status"] == "uploaded", now
            log(f"held back while the locker runs: {json.dumps(now['held'])}, the sign keeps the capture of {kept}")
        finally:
            locker.terminate()
            locker.wait(10)
        ended = time.monotonic()
        wait_for("an upload after the locker ended", lambda: service.uploads(asset["id"]) > uploads, 10, 0.05)
        took = time.monotonic() - ended
        log(f"the desktop was uploaded {took:.2f} s after the locker ended")
        assert took < 2.0, f"{took:.2f} s from the unlock to the upload"
        wait_for("the hold's end", lambda: status()["held"] is None, 10)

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

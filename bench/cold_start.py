#!/usr/bin/python3
"""Cold start to first upload: the program starts with a stored sign-in and selection and the time until the
demo service holds its first capture is taken, five times; the time until its window is on the accessibility
bus, in the same runs, is the baseline.

Usage: cold_start.py <brevalo-demo-service> <brevalo-screen-capture> [runs]
(under scripts/with-display.sh, for the session bus)
"""
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from brevalo_e2e import Run, Screen, sign_in_and_pick, wait_for  # noqa: E402


def main():
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    with Run(sys.argv[1], sys.argv[2], "brevalo-bench-") as run:
        service = run.service
        asset = next(a for a in service.state()["assets"]
                     if a["snapshotDuration"] == 1 and a["snapshotResolution"] == "720p")
        sign_in_and_pick(Screen(run.program.process.pid), service, asset["name"])
        wait_for("the first upload", lambda: service.uploads(asset["id"]) >= 1, 60)

        to_window, to_upload = [], []
        for _ in range(runs):
            run.program.stop()
            before = service.uploads(asset["id"])
            started = time.monotonic()
            run.program = run.start_program()
            Screen(run.program.process.pid)
            to_window.append(time.monotonic() - started)
            wait_for("an upload", lambda: service.uploads(asset["id"]) > before, 60, 0.02)
            to_upload.append(time.monotonic() - started)

    def figures(values):
        return f"median {statistics.median(values) * 1000:.0f} ms (min {min(values) * 1000:.0f}, " \
               f"max {max(values) * 1000:.0f})"

    print(f"start to window on the accessibility bus: {figures(to_window)}")
    print(f"start to first upload at the service:     {figures(to_upload)}")
    print(f"ratio, upload to window (medians): {statistics.median(to_upload) / statistics.median(to_window):.2f}")


if __name__ == "__main__":
    main()

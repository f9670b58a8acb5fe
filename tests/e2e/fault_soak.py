#!/usr/bin/python3
"""Fault soak: the program captures continuously against the demo service while the service plays faults
on the upload path (500, 503, a malformed body, a dropped connection, a dropped subscription socket, a
refused token renewal, a hung answer). The program must not crash, its schedule must go on after every
failure, the capture folder must stay bounded (five kept captures; during a capture the raw picture and its
scaled copy are there too until the clean-up that follows), its memory must not grow by 5 MiB or more, and
every failed upload must show as an upload-failed status (counted from the program's log file).

Usage: fault_soak.py <brevalo-demo-service> <brevalo-screen-capture> [seconds]
"""
import glob
import os
import sys
import time

from brevalo_e2e import Run, Screen, log, sign_in_and_pick, wait_for

# One hung answer: it holds a cycle for the client's whole 60 s time-out.
FAULTS = "500,503,malformed,drop,socket-drop,refresh,hang:1"
WARM_UP_S = 20


def failures_shown(folder):
    logs = glob.glob(os.path.join(folder, "XDG_DATA_HOME", "Brevalo", "brevalo-screen-capture", "logs", "*.log*"))
    count = 0
    for path in logs:
        with open(path, errors="replace") as lines:
            count += sum(1 for line in lines if "upload failed:" in line)
    return count


def main():
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 200.0
    # Access tokens that live 90 s: the program renews one every 30 s or so, so renewals meet faults too.
    with Run(sys.argv[1], sys.argv[2], "brevalo-soak-",
             ["--faults", FAULTS, "--fault-every", "3", "--access-token-lifetime", "90"]) as run:
        service, program, folder = run.service, run.program, run.folder
        captures = os.path.join(folder, "Documents", "brevalo_screen_capture", "Screenshots")
        screen = Screen(program.process.pid)
        live = next(a for a in service.state()["assets"] if a["snapshotDuration"] == 0)
        sign_in_and_pick(screen, service, live["name"])
        wait_for("the first upload", lambda: service.uploads(live["id"]) >= 1, 60)
        log(f'capturing "{live["name"]}" continuously')

        time.sleep(WARM_UP_S)
        start = service.state()
        most_files = 0
        samples = []
        deadline = time.monotonic() + seconds
        next_sample = time.monotonic()  # a sample a second
        while time.monotonic() < deadline:
            assert program.process.poll() is None, f"the program ended with {program.process.returncode}"
            files = len(os.listdir(captures)) if os.path.isdir(captures) else 0
            most_files = max(most_files, files)
            if time.monotonic() >= next_sample:
                samples.append(program.resident_kib())
                next_sample += 1
            time.sleep(0.2)
        # No new faults; the cycle under way ends (a hung one at the client's time-out) and two more succeed.
        service.pause_faults()
        settled = service.uploads(live["id"])
        wait_for("the schedule after the last fault", lambda: service.uploads(live["id"]) >= settled + 2, 90)
        end = service.state()
        # Captures run back to back and each holds the display's picture for a moment (14 MiB at 2560x1440):
        # the memory that stays is the least seen over the first and over the last half-minute.
        start_rss, end_rss = min(samples[:30]), min(samples[-30:])

        cycles = end["uploadOptionsRequests"]
        injected = end["faultsInjected"]
        # A dropped subscription socket fails no upload; a refused renewal fails whichever call asked for the
        # token, an upload or the socket's reconnection; every other fault fails the upload it met.
        refused_renewals = end["faults"].get("refresh", 0)
        upload_faults = injected - end["faults"].get("socket-drop", 0) - refused_renewals
        shown = failures_shown(folder)
        growth_kib = end_rss - start_rss
        log(f"cycles {cycles} ({cycles - start['uploadOptionsRequests']} measured), uploads {end['uploads']}, "
            f"faults injected {injected} {end['faults']}, failures shown {shown}, "
            f"longest gap between cycles {end['longestUploadOptionsGapMs'] / 1000:.1f} s, "
            f"capture folder at most {most_files} files, resident memory {start_rss} KiB -> {end_rss} KiB "
            f"({growth_kib:+d} KiB; at most {max(samples)} KiB during a capture), crashes 0")
        assert injected > 0 and cycles > injected, "too few cycles for the faults to mean anything"
        assert upload_faults <= shown <= upload_faults + refused_renewals, \
            f"{upload_faults} (+{refused_renewals}) uploads failed by a fault, {shown} shown as failed"
        # A hung answer holds a cycle until the client's 60 s time-out; nothing else may hold one that long.
        assert end["longestUploadOptionsGapMs"] < 75_000, "the schedule stalled"
        assert most_files <= 7, f"the capture folder held {most_files} files"
        assert growth_kib < 5 * 1024, f"resident memory grew by {growth_kib} KiB"
    log(f"soak done (program exit code {run.exit_code})")


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""Fault soak: the program captures continuously against the demo service, whose access tokens live 20 s,
while the service plays faults on the upload path (500, 503, a malformed body, a body nested 100,000 deep,
a dropped connection, a dropped subscription socket, hostile subscription frames, a refused token renewal,
a hung answer, a trickled answer). The program must not crash (its exit code and its output are checked),
its schedule must go on after every failure, the capture folder must stay bounded (five kept captures;
during a capture the raw picture and its scaled copy are there too until the clean-up that follows), its
memory must not grow by 5 MiB or more, it must not renew its token more than about once in ten seconds,
and every failed upload must show as an upload-failed status (counted from the program's log file).

Usage: fault_soak.py <brevalo-demo-service> <brevalo-screen-capture> [seconds]
"""
import glob
import os
import sys
import time

from brevalo_e2e import Run, Screen, log, sign_in_and_pick, wait_for

# One hung answer holds a cycle for the client's 60 s transfer time-out, one trickled answer for the GraphQL
# call's 120 s total deadline.
FAULTS = "500,503,malformed,deep,drop,socket-drop,frames,refresh,hang:1,trickle:1"
WARM_UP_S = 20
# What must never appear in the program's output.
FATAL = ("terminate called", "Segmentation fault", "AddressSanitizer", "Aborted", "core dumped")


def failures_shown(folder):
    logs = glob.glob(os.path.join(folder, "XDG_DATA_HOME", "Brevalo", "brevalo-screen-capture", "logs", "*.log*"))
    count = 0
    for path in logs:
        with open(path, errors="replace") as lines:
            count += sum(1 for line in lines if "upload failed:" in line)
    return count


def main():
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 200.0
    # Access tokens that live 20 s, under the program's 60 s early renewal: kept for half their life, renewed
    # every 10 s or so while the program asks for them, so renewals meet faults too.
    with Run(sys.argv[1], sys.argv[2], "brevalo-soak-",
             ["--faults", FAULTS, "--fault-every", "3", "--access-token-lifetime", "20"]) as run:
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
        crashes = 0
        while time.monotonic() < deadline:
            if program.process.poll() is not None:
                crashes += 1
                raise AssertionError(f"the program ended with {program.process.returncode}")
            files = len(os.listdir(captures)) if os.path.isdir(captures) else 0
            most_files = max(most_files, files)
            if time.monotonic() >= next_sample:
                samples.append(program.resident_kib())
                next_sample += 1
            time.sleep(0.2)
        # No new faults; the cycle under way ends (a hung or trickled one at its deadline) and two more succeed.
        service.pause_faults()
        settled = service.uploads(live["id"])
        wait_for("the schedule after the last fault", lambda: service.uploads(live["id"]) >= settled + 2, 150)
        end = service.state()
        measured_s = seconds + (time.monotonic() - deadline)
        # Captures run back to back and each holds the display's picture for a moment (14 MiB at 2560x1440):
        # the memory that stays is the least seen over the first and over the last half-minute.
        start_rss, end_rss = min(samples[:30]), min(samples[-30:])

        cycles = end["uploadOptionsRequests"]
        injected = end["faultsInjected"]
        # A dropped subscription socket fails no upload; a refused renewal fails whichever call asked for the
        # token, an upload or the socket's reconnection; every other fault fails the upload it met.
        refused_renewals = end["faults"].get("refresh", 0)
        upload_faults = injected - end["faults"].get("socket-drop", 0) - end["faults"].get("frames", 0) \
            - refused_renewals
        renewals = end["tokensIssued"] - start["tokensIssued"]
        shown = failures_shown(folder)
        growth_kib = end_rss - start_rss
        log(f"cycles {cycles} ({cycles - start['uploadOptionsRequests']} measured), uploads {end['uploads']}, "
            f"faults injected {injected} {end['faults']}, failures shown {shown}, "
            f"longest gap between cycles {end['longestUploadOptionsGapMs'] / 1000:.1f} s, "
            f"capture folder at most {most_files} files, resident memory {start_rss} KiB -> {end_rss} KiB "
            f"({growth_kib:+d} KiB; at most {max(samples)} KiB during a capture), "
            f"token renewals {renewals} in {measured_s:.0f} s, crashes {crashes}")
        assert injected > 0 and cycles > injected, "too few cycles for the faults to mean anything"
        assert upload_faults <= shown <= upload_faults + refused_renewals, \
            f"{upload_faults} (+{refused_renewals}) uploads failed by a fault, {shown} shown as failed"
        # A trickled answer holds a cycle until the 120 s total deadline, and the failed cycle is followed by the
        # retry's pause (15 s, 30 s after a second failure in a row); nothing else may hold the schedule that long.
        assert end["longestUploadOptionsGapMs"] < 120_000 + 30_000 + 5_000, "the schedule stalled"
        # 20 s tokens kept 10 s: one renewal in ten seconds at most, with room for refused ones tried again.
        assert renewals <= measured_s / 10 + refused_renewals + 3, f"{renewals} renewals in {measured_s:.0f} s"
        assert most_files <= 7, f"the capture folder held {most_files} files"
        assert growth_kib < 5 * 1024, f"resident memory grew by {growth_kib} KiB"
        exit_code = program.stop()
        with open(os.path.join(folder, "program.log"), errors="replace") as output:
            printed = output.read()
        fatal = [line for line in printed.splitlines() if any(word in line for word in FATAL)]
        assert exit_code == 0, f"the program ended with exit code {exit_code}"
        assert not fatal, f"the program printed {fatal[:3]}"
        secrets = [service.settings[name] for name in ("BREVALO_CLIENT_SECRET", "BREVALO_DEMO_PASSWORD")
                   if service.settings.get(name)]
        assert not any(secret in printed for secret in secrets), "a secret reached the program's output"
    log(f"soak done (program exit code {exit_code})")


if __name__ == "__main__":
    main()

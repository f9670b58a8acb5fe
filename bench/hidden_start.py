#!/usr/bin/python3
"""The program started hidden, as at login (--background, a sign-in and a selection stored): its resident
memory after 10 s against a bare Qt tray program's (bare_tray) measured in the same run, and its wake-ups a
second (the context switches of all its threads) between captures and while they are held back (the display
made one colour: a blank screen). Where bare_tls_tray is built beside bare_tray, its memory too: the bare tray
with TLS loaded, as every client of a real service has it. With --open, also the time from
"Open App" (a second launch) to the window's first frame, and to the home page's buttons on the accessibility
bus (which the desktop's accessibility service takes its time to list).

Usage: hidden_start.py <brevalo-demo-service> <brevalo-screen-capture> <bare_tray> [--open]
(under scripts/with-display.sh, for the session bus)
"""
import datetime
import glob
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from brevalo_e2e import Run, Screen, set_up_from_shell, wait_for  # noqa: E402

def resident_mib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


def switches(pid):
    """Each thread's context switches so far, by its id."""
    counts = {}
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/status") as status:
                counts[task] = sum(int(line.split()[1]) for line in status
                                   if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")))
        except FileNotFoundError:
            pass
    return counts


def wakeups_per_second(pid, seconds):
    """Context switches a second over the while, of the threads alive at its end (a thread that came and went
    meanwhile is not seen)."""
    before = switches(pid)
    time.sleep(seconds)
    after = switches(pid)
    return sum(count - before.get(task, 0) for task, count in after.items()) / seconds


def drawn_at(folder):
    """When the window's first frame after a show was drawn (the program's log, its UI debug lines on), as
    seconds since the epoch; None before."""
    for path in glob.glob(os.path.join(folder, "XDG_DATA_HOME", "Brevalo", "brevalo-screen-capture", "logs",
                                       "*.log")):
        with open(path, errors="replace") as log:
            for line in log:
                if line.rstrip().endswith("MainWindow: drawn"):
                    return datetime.datetime.fromisoformat(line.split()[0]).timestamp()
    return None


def main():
    service_executable, program_executable, bare_executable = sys.argv[1:4]
    # The service's keep-alives as a real one sends them (the tests' 2 s would be the program's only wake-ups
    # between captures).
    with Run(service_executable, program_executable, "brevalo-hidden-", service_arguments=("--keep-alive", "30"),
             start=False) as run:
        environment = dict(run.service.settings)
        environment.update(os.environ)
        bare = subprocess.Popen([bare_executable], env={**os.environ, "QT_QPA_PLATFORM": "xcb"})
        tls_executable = os.path.join(os.path.dirname(bare_executable), "bare_tls_tray")
        tls = (subprocess.Popen([tls_executable], env={**os.environ, "QT_QPA_PLATFORM": "xcb"})
               if os.path.exists(tls_executable) else None)
        from brevalo_e2e import program_environment  # noqa: E402
        set_up_from_shell(program_executable, program_environment(run.folder, run.service), run.service,
                          resolution="720p", period=1)
        # The window's first frame is told on the UI category's debug lines.
        run.program = run.start_program(["--background"], {"QT_LOGGING_RULES": "brevalo.ui.debug=true"})
        pid = run.program.process.pid
        time.sleep(10)
        program_mib = resident_mib(pid)
        bare_mib = resident_mib(bare.pid)
        print(f"hidden start after 10 s: {program_mib:.1f} MiB resident; a bare tray program {bare_mib:.1f} MiB "
              f"({program_mib / bare_mib:.2f}x)")
        if tls:
            tls_mib = resident_mib(tls.pid)
            print(f"... a bare tray program with TLS loaded {tls_mib:.1f} MiB ({program_mib / tls_mib:.2f}x)")
        try:
            uploads = lambda: sum(run.service.uploads(a["id"]) for a in run.service.state()["assets"])  # noqa: E731
            wait_for("the first capture", lambda: uploads() > 0, 60)
            time.sleep(2)
            bare_wakeups = wakeups_per_second(bare.pid, 20)
            between = wakeups_per_second(pid, 20)
            print(f"between captures (1-minute period): {between:.2f} wake-ups/s; the bare tray program "
                  f"{bare_wakeups:.2f}")
            # One colour: the next captures are held back as a blank screen.
            subprocess.run(["xsetroot", "-solid", "black"], check=True)
            wait_for("the captures held back", lambda: run.program.status().get("held") is not None, 90)
            held = wakeups_per_second(pid, 20)
            print(f"held back ({run.program.status().get('held')}): {held:.2f} wake-ups/s")
            if "--open" in sys.argv:
                launched = time.time()
                started = time.monotonic()
                subprocess.run([program_executable], env=run.program.environment, check=True)
                drawn = wait_for("the window drawn", lambda: drawn_at(run.folder), 10, 0.005)
                print(f"Open App (a second launch) to the window's first frame: {(drawn - launched) * 1000:.0f} ms")
                screen = Screen(pid)
                wait_for("the home page's buttons", lambda: screen.find("Take Screenshot Now",
                                                                        roles=("push button",)), 10, 0.005)
                print(f"... and to the home page's buttons on the accessibility bus: "
                      f"{(time.monotonic() - started) * 1000:.0f} ms")
        finally:
            bare.terminate()
            if tls:
                tls.terminate()


if __name__ == "__main__":
    main()

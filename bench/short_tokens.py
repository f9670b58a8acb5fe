#!/usr/bin/python3
"""Short-lived tokens: the demo service gives access tokens of 20 s (under the program's 60 s early
renewal), the program is signed in and left idle on the asset picker for a minute; the renewals and the CPU
time it used are counted. The same minute with tokens of an hour, in the same run, is the baseline.

Usage: short_tokens.py <brevalo-demo-service> <brevalo-screen-capture> [seconds]
(under scripts/with-display.sh, for the session bus)
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from brevalo_e2e import Run, Screen, log, open_picker, wait_for  # noqa: E402


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def idle_on_picker(service_executable, program_executable, lifetime, seconds):
    with Run(service_executable, program_executable, "brevalo-bench-",
             ["--access-token-lifetime", str(lifetime)]) as run:
        screen = Screen(run.program.process.pid)
        screen.type_into(screen.field("Email or Username", timeout=45), run.service.settings["BREVALO_DEMO_USER"])
        screen.type_into(screen.password_field(), run.service.settings["BREVALO_DEMO_PASSWORD"])
        screen.click(screen.button("Login"))
        open_picker(screen)
        wait_for("the first page", lambda: screen.find("Search", roles=("text", "entry")), 30)
        time.sleep(5)
        issued, cpu = run.service.state()["tokensIssued"], cpu_seconds(run.program.process.pid)
        time.sleep(seconds)
        assert run.program.process.poll() is None, "the program ended"
        return run.service.state()["tokensIssued"] - issued, cpu_seconds(run.program.process.pid) - cpu


def main():
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 60.0
    short_renewals, short_cpu = idle_on_picker(sys.argv[1], sys.argv[2], 20, seconds)
    long_renewals, long_cpu = idle_on_picker(sys.argv[1], sys.argv[2], 3600, seconds)
    log(f"{seconds:.0f} s idle on the picker: 20-s tokens {short_renewals} renewals, {short_cpu:.2f} s CPU; "
        f"1-hour tokens {long_renewals} renewals, {long_cpu:.2f} s CPU (baseline)")


if __name__ == "__main__":
    main()

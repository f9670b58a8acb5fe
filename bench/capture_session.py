#!/usr/bin/python3
"""The capture session's figures, with the real program against the demo service on a display of its own:

1. retry: the service fails the first upload of a 60-minute asset; the time from that failure to the
   upload of the retry (before, the next try was the next regular capture, 60 minutes later);
2. wake-up: a suspend is played to the program (logind's PrepareForSleep on a private system bus, the
   program stopped with SIGSTOP meanwhile, for longer than a 1-minute period); the time from the wake-up
   signal to the next upload, and whether the subscription socket was opened again at once;
3. idle: the CPU time of the program between two captures, its window closed to the tray, against the same
   stretch of time of the demo service (the baseline: a process that also just waits).

Usage: capture_session.py <brevalo-demo-service> <brevalo-screen-capture> [idle seconds]
(under scripts/with-display.sh, for the session bus)
"""
import os
import signal
import subprocess
import sys
import time

from gi.repository import Gio, GLib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from brevalo_e2e import Run, Screen, log, sign_in_and_pick, wait_for  # noqa: E402


def cpu_seconds(pid):
    """The process's CPU time, ended threads included, in 10-ms ticks; and its main thread's (the event
    loop's), to the nanosecond."""
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    with open(f"/proc/{pid}/schedstat") as stat:
        main_thread = int(stat.read().split()[0]) / 1e9
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK"), main_thread


class FakeLogind:
    """A bus of our own standing for the system bus, with logind's name owned here."""

    def __init__(self):
        self.daemon = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                       stdout=subprocess.PIPE, text=True)
        self.address = self.daemon.stdout.readline().strip()
        flags = Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION
        self.bus = Gio.DBusConnection.new_for_address_sync(self.address, flags, None, None)
        self.bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
                           GLib.Variant("(su)", ("org.freedesktop.login1", 0)), None, Gio.DBusCallFlags.NONE, -1,
                           None)

    def prepare_for_sleep(self, start):
        self.bus.emit_signal(None, "/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForSleep",
                             GLib.Variant("(b)", (start,)))
        self.bus.flush_sync(None)

    def stop(self):
        self.bus.close_sync(None)
        self.daemon.terminate()
        self.daemon.wait(5)


def websocket_connections(run):
    return run.service.state()["connectionsAccepted"]


def retry_figure(service_executable, program_executable):
    with Run(service_executable, program_executable, "brevalo-bench-",
             ["--faults", "500:1", "--fault-every", "1"]) as run:
        chosen = run.service.state()["assets"][0]
        run.service.change(chosen["id"], {"snapshotDuration": 60})
        screen = Screen(run.program.process.pid)
        sign_in_and_pick(screen, run.service, chosen["name"])
        wait_for("the failed upload", lambda: run.service.state()["faultsInjected"] >= 1, 60, interval=0.05)
        failed = time.monotonic()
        wait_for("the retry's upload", lambda: run.service.uploads(chosen["id"]) >= 1, 120, interval=0.05)
        return time.monotonic() - failed


def wake_and_idle_figures(service_executable, program_executable, idle_seconds):
    logind = FakeLogind()
    os.environ["DBUS_SYSTEM_BUS_ADDRESS"] = logind.address
    try:
        # Keep-alives every 25 s (under the program's 30-s limit) rather than the tests' 2 s, so that the idle
        # figure shows the program's own waking.
        with Run(service_executable, program_executable, "brevalo-bench-", ["--keep-alive", "25"]) as run:
            chosen = next(a for a in run.service.state()["assets"] if a["snapshotDuration"] == 1)
            screen = Screen(run.program.process.pid)
            sign_in_and_pick(screen, run.service, chosen["name"])
            wait_for("the first upload", lambda: run.service.uploads(chosen["id"]) >= 1, 60)

            # The lid closes; the program is stopped past its next capture; the lid opens.
            before = run.service.uploads(chosen["id"])
            connections = websocket_connections(run)
            logind.prepare_for_sleep(True)
            run.program.process.send_signal(signal.SIGSTOP)
            time.sleep(70)
            run.program.process.send_signal(signal.SIGCONT)
            woke = time.monotonic()
            logind.prepare_for_sleep(False)
            wait_for("an upload after the wake-up", lambda: run.service.uploads(chosen["id"]) > before, 60,
                     interval=0.05)
            wake_to_upload = time.monotonic() - woke
            reconnected = websocket_connections(run) > connections

            # Closed to the tray, a 60-minute period: nothing to do until the next capture.
            run.service.change(chosen["id"], {"snapshotDuration": 60})
            count = run.service.uploads(chosen["id"])
            wait_for("the restarted schedule's capture", lambda: run.service.uploads(chosen["id"]) > count, 60)
            screen.close_window("Brevalo Screen Capture")
            time.sleep(5)
            program_before, service_before = cpu_seconds(run.program.process.pid), cpu_seconds(run.service.process.pid)
            time.sleep(idle_seconds)
            program_after, service_after = cpu_seconds(run.program.process.pid), cpu_seconds(run.service.process.pid)
            program_cpu = [after - before for after, before in zip(program_after, program_before)]
            service_cpu = [after - before for after, before in zip(service_after, service_before)]
            assert run.program.process.poll() is None, "the program ended"
            return wake_to_upload, reconnected, program_cpu, service_cpu
    finally:
        logind.stop()


def main():
    idle_seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 60.0
    retry = retry_figure(sys.argv[1], sys.argv[2])
    log(f"retry: the failed first upload of a 60-minute asset was followed by the retry's upload "
        f"{retry:.1f} s later (before: at the next capture, 3600 s later; ratio {retry / 3600:.4f})")
    wake, reconnected, program_cpu, service_cpu = wake_and_idle_figures(sys.argv[1], sys.argv[2], idle_seconds)
    log(f"wake-up: the next upload {wake:.1f} s after the wake-up signal; subscription socket "
        f"{'reopened at once' if reconnected else 'not reopened'}")
    log(f"idle: {idle_seconds:.0f} s closed to the tray between two captures: program {program_cpu[0] * 1000:.0f} ms "
        f"CPU (event loop {program_cpu[1] * 1000:.1f} ms), demo service {service_cpu[0] * 1000:.0f} ms "
        f"(event loop {service_cpu[1] * 1000:.1f} ms; the baseline: both handle a keep-alive every 25 s)")


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""The display kept awake on a plain X session (no desktop's screen-saver service): an X server whose own
saver starts after 20 idle seconds, the program capturing every minute with nobody touching anything for a
minute. The uploads go on and the saver never starts; once the program has quit, the saver works again.

Usage: awake_e2e.py <brevalo-demo-service> <brevalo-screen-capture>
"""
import ctypes
import os
import subprocess
import sys
import time

from brevalo_e2e import Run, log, program_environment, set_up_from_shell, wait_for

SAVER_SECONDS = 20


class SaverInfo(ctypes.Structure):
    _fields_ = [("window", ctypes.c_ulong), ("state", ctypes.c_int), ("kind", ctypes.c_int),
                ("til_or_since", ctypes.c_ulong), ("idle", ctypes.c_ulong), ("event_mask", ctypes.c_ulong)]


class ServerSaver:
    """The X server's own screen saver as the MIT-SCREEN-SAVER extension tells it (libXss)."""

    ON = 1

    def __init__(self):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xss = ctypes.CDLL("libXss.so.1")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xss.XScreenSaverQueryInfo.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(SaverInfo)]
        self.display = self.x11.XOpenDisplay(None)
        assert self.display, "no X display"

    def on(self):
        info = SaverInfo()
        assert self.xss.XScreenSaverQueryInfo(self.display, self.x11.XDefaultRootWindow(self.display),
                                              ctypes.byref(info))
        return info.state == self.ON

    def close(self):
        self.x11.XCloseDisplay(self.display)


def main():
    with Run(sys.argv[1], sys.argv[2], "brevalo-awake-", start=False) as run:
        service, program = run.service, sys.argv[2]
        # The real wake lock: no desktop service answers on the test's bus, the X server's saver is held off.
        real_wake_lock = {"BREVALO_NULL_SERVICES": "launch_at_startup"}
        environment = program_environment(run.folder, service, real_wake_lock)
        asset = set_up_from_shell(program, environment, service, period=1)
        saver = ServerSaver()
        try:
            run.program = run.start_program(["--background"], real_wake_lock)
            wait_for("the first upload", lambda: service.uploads(asset["id"]) >= 1, 60)
            subprocess.run(["xset", "s", str(SAVER_SECONDS), "0"], check=True)
            subprocess.run(["xset", "s", "reset"], check=True)
            uploads = service.uploads(asset["id"])
            started = time.monotonic()
            while time.monotonic() - started < 60 + 5:
                assert not saver.on(), f"the saver started {time.monotonic() - started:.0f} s into the wait"
                time.sleep(1)
            assert service.uploads(asset["id"]) > uploads, "no upload in a minute of no input"
            log(f"a minute of no input with a saver of {SAVER_SECONDS} s: the saver held off, "
                f"{service.uploads(asset['id']) - uploads} upload(s)")

            # Under LeakSanitizer the program's exit code tells of the QML objects that Qt's StackView keeps
            # past the end (as in verbs_e2e): not ours.
            sanitized = "detect_leaks=1" in os.environ.get("ASAN_OPTIONS", "")
            code = run.program.stop()
            run.program = None
            assert code == 0 or (sanitized and code > 0), code
            quit_at = time.monotonic()
            wait_for("the saver after the program quit", saver.on, SAVER_SECONDS + 10, 0.5)
            log(f"the saver started {time.monotonic() - quit_at:.1f} s after the program quit")
        finally:
            saver.close()


if __name__ == "__main__":
    main()

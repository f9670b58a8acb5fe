#!/usr/bin/python3
"""A Wayland desktop of its own for the tests: a private D-Bus session, a PipeWire daemon with its session
manager, a headless sway compositor and the test screen-cast portal (test_screencast_portal.py), which
gives each session a stream of colour bars of its own, as a compositor does; a pattern source beside them is
the desktop's default video source (a camera, say), which a stream must not fall back to. sway will not run
as root, so when the test runs
as root the compositor alone runs as the unprivileged user "nobody"; the program connects to it by the
socket's full path.

Run as a command, it starts the stack, runs the given command inside it (the environment says where
everything is: DBUS_SESSION_BUS_ADDRESS, WAYLAND_DISPLAY, SWAYSOCK, BREVALO_TEST_PORTAL_CONTROL,
BREVALO_TEST_PORTAL_LOG, BREVALO_TEST_PATTERN_SIZE, BREVALO_TEST_PIPEWIRE_SOCKET, and BREVALO_TEST_SILENT_NODE, the
PipeWire node of a source that sends no frames) and exits with the command's code; 77 (skipped) when a part of
the stack is not installed.

Usage: wayland_stack.py -- <command> [arguments]
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

from brevalo_e2e import ProcessStack, private_bus, run_inside, wait_for

HERE = os.path.dirname(os.path.abspath(__file__))
PATTERN_NODE = "brevalo-test-screen"
# The portal's sessions' own sources: brevalo-test-session-1, -2, ...
SESSION_NODES = "brevalo-test-session"
SILENT_NODE = "brevalo-test-silent"
PATTERN_SIZE = (1920, 1080)
NEEDED = ("dbus-daemon", "pipewire", "wireplumber", "gst-launch-1.0", "pw-dump", "sway", "swaymsg")


def visible_windows(environment=None):
    """The titles of the windows the sway compositor named by SWAYSOCK shows, or None without one."""
    environment = environment or os.environ
    if not environment.get("SWAYSOCK"):
        return None
    tree = json.loads(subprocess.run(["swaymsg", "-t", "get_tree", "-r"], capture_output=True, text=True,
                                     env=environment, timeout=10).stdout)
    shown, nodes = [], [tree]
    while nodes:
        node = nodes.pop()
        if node.get("pid") and node.get("visible"):
            shown.append(node.get("name"))
        nodes.extend(node.get("nodes", []) + node.get("floating_nodes", []))
    return shown


def missing_parts():
    return [name for name in NEEDED if shutil.which(name) is None]


class WaylandStack(ProcessStack):
    prefix = "brevalo-wayland-"

    def _start(self):
        self.runtime = os.path.join(self.folder, "run")
        os.makedirs(self.runtime, mode=0o700)
        base = {k: v for k, v in os.environ.items()
                if k not in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "SWAYSOCK")}
        base["XDG_RUNTIME_DIR"] = self.runtime

        # Nothing is started on demand: where the desktop's own portal is installed, it would answer in
        # place of the test portal.
        self.bus, base["DBUS_SESSION_BUS_ADDRESS"] = private_bus(self.folder, base, ["org.a11y.Bus"])

        self._spawn("pipewire", ["pipewire"], base)
        wait_for("PipeWire", lambda: os.path.exists(os.path.join(self.runtime, "pipewire-0")), 20, 0.05)
        self._spawn("wireplumber", ["wireplumber"], base)
        width, height = PATTERN_SIZE
        self._spawn("pattern", [
            "gst-launch-1.0", "-q", "videotestsrc", "pattern=smpte100", "is-live=true", "!",
            f"video/x-raw,format=BGRx,width={width},height={height},framerate=10/1", "!",
            "pipewiresink", "mode=provide",
            f"stream-properties=props,node.name={PATTERN_NODE},media.class=Video/Source"], base)
        # A source that agrees the pattern's format and then sends nothing: the valve drops every frame.
        self._spawn("silent", [
            "gst-launch-1.0", "-q", "videotestsrc", "is-live=true", "!",
            f"video/x-raw,format=BGRx,width={width},height={height},framerate=10/1", "!",
            "valve", "drop=true", "drop-mode=forward-sticky-events", "!", "pipewiresink", "mode=provide",
            f"stream-properties=props,node.name={SILENT_NODE},media.class=Video/Source"], base)
        wait_for("the pattern source on PipeWire", lambda: self._node_id(PATTERN_NODE))
        # As a desktop with a camera has one: a default video source, which a stream that does not insist
        # on its own node falls back to.
        subprocess.run(["pw-metadata", "-n", "default", "0", "default.configured.video.source",
                        json.dumps({"name": PATTERN_NODE})], env=base, capture_output=True, timeout=10, check=True)
        silent = wait_for("the silent source on PipeWire", lambda: self._node_id(SILENT_NODE))

        # The compositor's own runtime folder, owned by whoever runs it.
        self.wayland_runtime = tempfile.mkdtemp(prefix="brevalo-sway-")
        config = os.path.join(self.wayland_runtime, "sway.conf")
        with open(config, "w") as lines:
            lines.write("output HEADLESS-1 resolution 1280x720\n")
        os.chmod(config, 0o644)
        sway = ["sway", "-c", config]
        if os.geteuid() == 0:
            shutil.chown(self.wayland_runtime, "nobody")
            sway = ["runuser", "-u", "nobody", "--"] + sway
        self._spawn("sway", sway, {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.wayland_runtime,
            "XDG_RUNTIME_DIR": self.wayland_runtime, "WLR_BACKENDS": "headless", "WLR_RENDERER": "pixman",
            "WLR_LIBINPUT_NO_DEVICES": "1"}, cwd="/")
        socket_path = wait_for("sway", lambda: next((os.path.join(self.wayland_runtime, name)
                                                     for name in os.listdir(self.wayland_runtime)
                                                     if name.startswith("wayland-") and not name.endswith(".lock")),
                                                    None))
        ipc = wait_for("sway's IPC socket", lambda: next((os.path.join(self.wayland_runtime, name)
                                                          for name in os.listdir(self.wayland_runtime)
                                                          if name.startswith("sway-ipc")), None))

        self.control = os.path.join(self.folder, "portal-control.json")
        self.portal_log = os.path.join(self.folder, "portal-calls.jsonl")
        self.set_answer("grant")
        portal_environment = dict(base, SWAYSOCK=ipc)
        self._spawn("portal", ["/usr/bin/python3", os.path.join(HERE, "test_screencast_portal.py"), self.control,
                               self.portal_log, SESSION_NODES, f"{width}x{height}"], portal_environment)
        wait_for("the test portal", lambda: any(c["call"] == "ready" for c in self.calls()))

        self.environment = dict(base, WAYLAND_DISPLAY=socket_path, SWAYSOCK=ipc,
                                BREVALO_TEST_PORTAL_CONTROL=self.control, BREVALO_TEST_PORTAL_LOG=self.portal_log,
                                BREVALO_TEST_PATTERN_SIZE=f"{width}x{height}",
                                BREVALO_TEST_SILENT_NODE=str(silent),
                                BREVALO_TEST_PIPEWIRE_SOCKET=os.path.join(self.runtime, "pipewire-0"))

    def _node_id(self, name):
        listed = subprocess.run(["pw-dump"], capture_output=True, text=True, timeout=10,
                                env={**os.environ, "XDG_RUNTIME_DIR": self.runtime}).stdout
        try:
            return next((item["id"] for item in json.loads(listed) if item.get("type") == "PipeWire:Interface:Node"
                         and item["info"]["props"].get("node.name") == name), None)
        except (ValueError, KeyError, TypeError):
            return None

    def set_answer(self, answer, revoked=False):
        with open(self.control + ".new", "w") as control:
            json.dump({"answer": answer, "revoked": revoked}, control)
        os.replace(self.control + ".new", self.control)

    def calls(self, name=None):
        if not os.path.exists(self.portal_log):
            return []
        with open(self.portal_log) as lines:
            calls = [json.loads(line) for line in lines if line.strip()]
        return [c for c in calls if name is None or c["call"] == name]

    def stop(self):
        super().stop()
        if getattr(self, "wayland_runtime", None):
            shutil.rmtree(self.wayland_runtime, ignore_errors=True)


def main():
    if len(sys.argv) < 3 or sys.argv[1] != "--":
        print(__doc__)
        return 2
    missing = missing_parts()
    if missing:
        print("skipped: not installed: " + ", ".join(missing))
        return 77
    stack = WaylandStack()
    return run_inside(stack, sys.argv[2:], stack.environment)


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
"""GNOME's own screen sharing for the tests, headless and private: a D-Bus session bus of its own, PipeWire
with WirePlumber, mutter as a headless Wayland compositor with one virtual monitor (no GPU: it renders on
the CPU), and the desktop portal (xdg-desktop-portal) with GNOME's backend and the permission store, as a
GNOME session starts them. GNOME's "Screen Share" dialog is answered through the accessibility bus, as a
screen reader would.

The bus activates only the accessibility bus by itself: the portals are started here, in order, so that
they can be restarted, and helpers that a desktop's bus would start on demand (the document portal with its
FUSE mount, the GTK backend) never start.

Run as a command, it starts the stack, runs the given command inside it (DBUS_SESSION_BUS_ADDRESS,
WAYLAND_DISPLAY, XDG_RUNTIME_DIR and XDG_CURRENT_DESKTOP say where it is) and exits with the command's
code; 77 (skipped) when a part of the stack is not installed. With --granted, the monitor is shared once
first, the dialog answered, and BREVALO_TEST_RESTORE_TOKEN holds the grant's token.

Usage: gnome_stack.py [--granted] -- <command> [arguments]
"""
import os
import shutil
import subprocess
import sys

import pyatspi

from brevalo_e2e import ProcessStack, end_process, private_bus, run_inside, wait_for

LIBEXEC = "/usr/libexec"
PERMISSION_STORE = os.path.join(LIBEXEC, "xdg-permission-store")
PORTAL = os.path.join(LIBEXEC, "xdg-desktop-portal")
PORTAL_GNOME = os.path.join(LIBEXEC, "xdg-desktop-portal-gnome")
NEEDED = ("dbus-daemon", "pipewire", "wireplumber", "mutter", "gdbus", PERMISSION_STORE, PORTAL, PORTAL_GNOME)
MONITOR = (1920, 1080)
DIALOG = "Screen Share"


def missing_parts():
    return [name for name in NEEDED if shutil.which(name) is None]


def gtk4_available():
    """A window of one colour is drawn with GTK 4 through its Python bindings."""
    return subprocess.run(["/usr/bin/python3", "-c", "import gi; gi.require_version('Gtk', '4.0')"],
                          capture_output=True).returncode == 0


class GnomeStack(ProcessStack):
    prefix = "brevalo-gnome-"

    def _run(self, name, command):
        # Each in a session of its own, like a desktop's services: a terminal's signal does not reach them.
        return self._spawn(name, command, self.environment, start_new_session=True)

    def _start(self):
        self.runtime = os.path.join(self.folder, "run")
        home = os.path.join(self.folder, "home")
        os.makedirs(self.runtime, mode=0o700)
        os.makedirs(home)
        environment = {k: v for k, v in os.environ.items()
                       if k not in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "SWAYSOCK",
                                    "XAUTHORITY")}
        environment.update(XDG_RUNTIME_DIR=self.runtime, HOME=home, XDG_CURRENT_DESKTOP="GNOME",
                           XDG_SESSION_TYPE="wayland", GSETTINGS_BACKEND="memory", NO_AT_BRIDGE="0",
                           XDG_CONFIG_HOME=os.path.join(home, ".config"),
                           XDG_DATA_HOME=os.path.join(home, ".local", "share"))
        self.bus, address = private_bus(self.folder, environment, ["org.a11y.Bus"])
        environment["DBUS_SESSION_BUS_ADDRESS"] = address
        self.environment = environment

        self._run("pipewire", ["pipewire"])
        wait_for("PipeWire", lambda: os.path.exists(os.path.join(self.runtime, "pipewire-0")), 20, 0.05)
        self._run("wireplumber", ["wireplumber"])
        width, height = MONITOR
        self._run("mutter", ["mutter", "--headless", "--wayland", "--no-x11", "--virtual-monitor", f"{width}x{height}"])
        wait_for("mutter's Wayland socket", lambda: os.path.exists(os.path.join(self.runtime, "wayland-0")), 30)
        # By its full path: a program with a runtime folder of its own finds it too.
        self.environment["WAYLAND_DISPLAY"] = os.path.join(self.runtime, "wayland-0")
        wait_for("mutter's screen cast", lambda: self._has_name("org.gnome.Mutter.ScreenCast"), 30)
        self._run("permission-store", [PERMISSION_STORE, "--replace"])
        wait_for("the permission store", lambda: self._has_name("org.freedesktop.impl.portal.PermissionStore"), 20)
        self.start_part("backend")
        self.start_part("portal")

    def _has_name(self, name):
        listed = subprocess.run(["gdbus", "call", "--session", "--dest", "org.freedesktop.DBus", "--object-path",
                                 "/org/freedesktop/DBus", "--method", "org.freedesktop.DBus.ListNames"],
                                capture_output=True, text=True, env=self.environment, timeout=10).stdout
        return f"'{name}'" in listed

    # The portal's two processes: GNOME's backend, which draws the dialog, and the desktop portal, which
    # programs talk to and which keeps the grants in the permission store.
    PARTS = {"backend": ("org.freedesktop.impl.portal.desktop.gnome", [PORTAL_GNOME, "--replace"]),
             "portal": ("org.freedesktop.portal.Desktop", [PORTAL, "--replace"])}

    def start_part(self, part):
        name, command = self.PARTS[part]
        self._run(part, command)
        wait_for(f"the {part} on the bus", lambda: self._has_name(name), 30)

    def restart(self, part):
        """Ends the portal's backend or the portal itself and starts it again: what it kept in memory is
        gone."""
        end_process(self.processes.pop(part))
        wait_for(f"the {part} to go", lambda: not self._has_name(self.PARTS[part][0]), 10)
        self.start_part(part)

    # The permission store's table of screen-cast grants, as GNOME's Settings read and change it.
    def _store(self, method, *arguments):
        return subprocess.run(["gdbus", "call", "--session", "--dest", "org.freedesktop.impl.portal.PermissionStore",
                               "--object-path", "/org/freedesktop/impl/portal/PermissionStore", "--method",
                               f"org.freedesktop.impl.portal.PermissionStore.{method}", *arguments],
                              capture_output=True, text=True, env=self.environment, timeout=10)

    def grants(self):
        """The restore tokens that the portal keeps a grant for."""
        listed = self._store("List", "screencast").stdout
        return [part.strip(" '") for part in listed.strip("()[],\n ").split(",") if part.strip(" '[]")]

    def withdraw(self, token):
        """Deletes a grant, as the user does in the desktop's settings."""
        result = self._store("Delete", "screencast", token)
        assert result.returncode == 0, result.stderr


# Asks the portal for a monitor that is kept until revoked, as a program does, and prints the restore token.
GRANT_CLIENT = """
import dbus, dbus.mainloop.glib
from gi.repository import GLib
dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()
cast = dbus.Interface(bus.get_object("org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop"),
                      "org.freedesktop.portal.ScreenCast")
sender = bus.get_unique_name()[1:].replace(".", "_")
loop, answers = GLib.MainLoop(), []
def ask(method, *arguments, options):
    token = "grant%d" % len(answers)
    bus.add_signal_receiver(lambda code, results: (answers.append((int(code), results)), loop.quit()), "Response",
                            "org.freedesktop.portal.Request", path=f"/org/freedesktop/portal/desktop/request/{sender}/{token}")
    getattr(cast, method)(*arguments, dict(options, handle_token=token))
    loop.run()
    return answers[-1]
session = dbus.ObjectPath(ask("CreateSession", options={"session_handle_token": "grant"})[1]["session_handle"])
ask("SelectSources", session, options={"types": dbus.UInt32(1), "persist_mode": dbus.UInt32(2)})
code, results = ask("Start", session, "", options={})
print(results.get("restore_token", "") if code == 0 else "")
"""


def portal_dialog():
    """GNOME's "Screen Share" dialog on the accessibility bus, or None."""
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        if app is None or app.name != "xdg-desktop-portal-gnome":
            continue
        for window in app:
            if window is not None and window.name == DIALOG:
                return window
    return None


def find(node, matches):
    if node is None:
        return None
    if matches(node):
        return node
    for child in node:
        found = find(child, matches)
        if found is not None:
            return found
    return None


def press(node):
    action = node.queryAction()
    for index in range(action.nActions):
        if action.getName(index) in ("click", "press", "Press"):
            action.doAction(index)
            return
    raise AssertionError(f"{node.name} has no press action")


def answer_dialog(share):
    """Chooses the monitor and presses "Share" (which stays insensitive until a monitor is chosen), or
    presses "Cancel"."""
    dialog = wait_for("GNOME's Screen Share dialog", portal_dialog, 30)
    if share:
        monitors = wait_for("the dialog's monitor list", lambda: find(dialog, lambda n: n.getRoleName() == "list"), 10)
        monitors.querySelection().selectChild(0)
        button = find(dialog, lambda n: n.getRoleName() == "push button" and n.name.endswith("Share"))
        wait_for("Share to become pressable", lambda: button.getState().contains(pyatspi.STATE_SENSITIVE), 10)
    else:
        button = find(dialog, lambda n: n.getRoleName() == "push button" and n.name.endswith("Cancel"))
    press(button)
    wait_for("the dialog to close", lambda: portal_dialog() is None, 15)


def grant(stack):
    """Shares the monitor once, the dialog answered; the grant's restore token."""
    for name in ("DBUS_SESSION_BUS_ADDRESS", "WAYLAND_DISPLAY"):
        os.environ[name] = stack.environment[name]
    client = subprocess.Popen(["/usr/bin/python3", "-c", GRANT_CLIENT], env=stack.environment, stdout=subprocess.PIPE,
                              text=True)
    answer_dialog(share=True)
    token = client.communicate(timeout=30)[0].strip()
    assert token, "the portal gave no restore token"
    return token


def main():
    granted = len(sys.argv) > 1 and sys.argv[1] == "--granted"
    command = sys.argv[2:] if granted else sys.argv[1:]
    if len(command) < 2 or command[0] != "--":
        print(__doc__)
        return 2
    missing = missing_parts()
    if missing:
        print("skipped: not installed: " + ", ".join(missing))
        return 77
    stack = GnomeStack()
    environment = dict(stack.environment)
    try:
        if granted:
            environment["BREVALO_TEST_RESTORE_TOKEN"] = grant(stack)
    except BaseException:
        stack.stop()
        raise
    return run_inside(stack, command[1:], environment)


if __name__ == "__main__":
    sys.exit(main())

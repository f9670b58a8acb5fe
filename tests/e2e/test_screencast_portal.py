#!/usr/bin/python3
"""A screen-cast portal for the tests, on the session bus as org.freedesktop.portal.Desktop: the
org.freedesktop.portal.ScreenCast interface (version 4) with its Request and Session objects as the desktop
portal documents them: handle tokens, Response signals, persist_mode and restore tokens (UUID strings; a
token that is not one is refused with InvalidArgument, as the desktop portal does), cursor modes, and
OpenPipeWireRemote handing out a real connection to the PipeWire daemon. As a compositor does, each started
session gets a stream of its own: a pattern source of colour bars on PipeWire, ended with the session.

The user is played from a control file (JSON), read at every call:
  {"answer": "grant" | "refuse" | "ignore", "revoked": false, "tokens": "single-use" | "kept"}
"ignore" never answers; "revoked": true makes every token given so far invalid (the user withdrew the
permission in the desktop's settings). "single-use" hands out a new token with every session and forgets
the one used; "kept" gives a restored session its own token back, as GNOME's portal does. Each call is
written to the log file as one JSON line, with the titles of the windows the compositor shows at the moment
of Start when it is a sway (SWAYSOCK).

Usage: test_screencast_portal.py <control file> <log file> <PipeWire node name prefix> <width>x<height>
"""
import json
import os
import signal
import socket
import subprocess
import sys
import time
import uuid

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

from wayland_stack import visible_windows

PORTAL = "org.freedesktop.portal.Desktop"
PATH = "/org/freedesktop/portal/desktop"
SCREEN_CAST = "org.freedesktop.portal.ScreenCast"
REQUEST = "org.freedesktop.portal.Request"
SESSION = "org.freedesktop.portal.Session"
PROPERTIES = "org.freedesktop.DBus.Properties"


# Hidden, embedded, as metadata.
CURSOR_MODES = 7


def valid_uuid(text):
    try:
        return str(uuid.UUID(text)) == text.lower()
    except ValueError:
        return False


def escaped(sender):
    return sender[1:].replace(".", "_")


def pipewire_node(name):
    objects = json.loads(subprocess.run(["pw-dump"], capture_output=True, text=True, timeout=10).stdout)
    for item in objects:
        if item.get("type") == "PipeWire:Interface:Node" and item["info"]["props"].get("node.name") == name:
            return item["id"]
    return None


class Request(dbus.service.Object):
    def __init__(self, bus, path):
        super().__init__(bus, path)
        self.closed = False

    @dbus.service.signal(REQUEST, signature="ua{sv}")
    def Response(self, code, results):
        pass

    @dbus.service.method(REQUEST)
    def Close(self):
        self.closed = True
        self.remove_from_connection()

    def answer(self, code, results):
        if not self.closed:
            self.Response(dbus.UInt32(code), dbus.Dictionary(results, signature="sv"))
            self.remove_from_connection()
            self.closed = True


class Session(dbus.service.Object):
    def __init__(self, portal, path, sender):
        super().__init__(portal.bus, path)
        self.portal = portal
        self.sender = sender
        self.options = {}
        self.started = False
        self.closed = False
        # The session's pattern source.
        self.source = None

    @dbus.service.signal(SESSION, signature="a{sv}")
    def Closed(self, details):
        pass

    @dbus.service.method(SESSION)
    def Close(self):
        self.closed = True
        self.end_stream()
        self.portal.record(call="Close")
        self.remove_from_connection()

    def end_stream(self):
        if self.source and self.source.poll() is None:
            self.source.terminate()
            self.source.wait(10)


class Portal(dbus.service.Object):
    def __init__(self, bus, control, log_path, node_name, size):
        super().__init__(bus, PATH)
        self.bus = bus
        self.control = control
        self.log_path = log_path
        self.node_name = node_name
        self.size = size
        self.streams = 0
        self.sessions = {}
        self.sessions_with_streams = []
        self.tokens = set()

    def record(self, **entry):
        with open(self.log_path, "a") as log:
            log.write(json.dumps(entry) + "\n")

    def wish(self):
        with open(self.control) as control:
            wish = json.load(control)
        if wish.get("revoked"):
            self.tokens.clear()
        return wish

    def request(self, sender, options):
        token = str(options.get("handle_token", "t" + uuid.uuid4().hex))
        return Request(self.bus, f"{PATH}/request/{escaped(sender)}/{token}")

    def session(self, sender, path):
        session = self.sessions.get(str(path))
        if session is None or session.closed or session.sender != sender:
            raise dbus.exceptions.DBusException("no such session", name="org.freedesktop.portal.Error.NotFound")
        return session

    @dbus.service.method(PROPERTIES, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        return self.GetAll(interface)[name]

    @dbus.service.method(PROPERTIES, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        if interface != SCREEN_CAST:
            return {}
        return {"version": dbus.UInt32(4), "AvailableSourceTypes": dbus.UInt32(7),
                "AvailableCursorModes": dbus.UInt32(CURSOR_MODES)}

    @dbus.service.method(SCREEN_CAST, in_signature="a{sv}", out_signature="o", sender_keyword="sender")
    def CreateSession(self, options, sender=None):
        request = self.request(sender, options)
        path = f"{PATH}/session/{escaped(sender)}/{options.get('session_handle_token', uuid.uuid4().hex)}"
        self.sessions[path] = Session(self, path, sender)
        self.record(call="CreateSession")
        GLib.idle_add(request.answer, 0, {"session_handle": dbus.String(path)})
        return request._object_path

    @dbus.service.method(SCREEN_CAST, in_signature="oa{sv}", out_signature="o", sender_keyword="sender")
    def SelectSources(self, session_path, options, sender=None):
        session = self.session(sender, session_path)
        token = options.get("restore_token")
        cursor = options.get("cursor_mode")
        self.record(call="SelectSources", types=int(options.get("types", 0)),
                    persist_mode=int(options.get("persist_mode", 0)), restore_token=token is not None,
                    cursor_mode=None if cursor is None else int(cursor))
        if token is not None and not valid_uuid(str(token)):
            raise dbus.exceptions.DBusException("Restore token is not a valid UUID string",
                                                name="org.freedesktop.portal.Error.InvalidArgument")
        if cursor is not None and not int(cursor) & CURSOR_MODES:
            raise dbus.exceptions.DBusException("Unsupported cursor mode",
                                                name="org.freedesktop.portal.Error.InvalidArgument")
        request = self.request(sender, options)
        session.options = dict(options)
        GLib.idle_add(request.answer, 0, {})
        return request._object_path

    @dbus.service.method(SCREEN_CAST, in_signature="osa{sv}", out_signature="o", sender_keyword="sender")
    def Start(self, session_path, parent_window, options, sender=None):
        session = self.session(sender, session_path)
        request = self.request(sender, options)
        wish = self.wish()
        answer = wish.get("answer", "grant")
        token = str(session.options.get("restore_token", ""))
        restored = token in self.tokens
        self.tokens.discard(token)
        asked = not restored
        self.record(call="Start", restored=restored, asked=asked, answer=answer if asked else None,
                    windows=visible_windows())
        if asked and answer == "ignore":
            return request._object_path
        if asked and answer == "refuse":
            GLib.idle_add(request.answer, 1, {})
            return request._object_path
        node = self.start_stream(session)
        if node is None:
            GLib.idle_add(request.answer, 2, {})
            return request._object_path
        # Where the shared monitor is on the desktop, as the desktop's portals tell it: a second monitor.
        width, height = (int(n) for n in self.size.split("x"))
        results = {"streams": dbus.Array([dbus.Struct((dbus.UInt32(node), dbus.Dictionary(
            {"source_type": dbus.UInt32(1),
             "position": dbus.Struct((dbus.Int32(1920), dbus.Int32(0)), signature="ii"),
             "size": dbus.Struct((dbus.Int32(width), dbus.Int32(height)), signature="ii")},
            signature="sv")))], signature="(ua{sv})")}
        if int(session.options.get("persist_mode", 0)) == 2:
            kept = restored and wish.get("tokens") == "kept"
            new_token = token if kept else str(uuid.uuid4())
            self.tokens.add(new_token)
            results["restore_token"] = dbus.String(new_token)
        session.started = True
        GLib.idle_add(request.answer, 0, results)
        return request._object_path

    def start_stream(self, session):
        """Starts the session's own pattern source; its PipeWire node, or None when it did not appear."""
        self.streams += 1
        name = f"{self.node_name}-{self.streams}"
        width, height = self.size.split("x")
        session.source = subprocess.Popen([
            "gst-launch-1.0", "-q", "videotestsrc", "pattern=smpte100", "is-live=true", "!",
            f"video/x-raw,format=BGRx,width={width},height={height},framerate=10/1", "!",
            "pipewiresink", "mode=provide", f"stream-properties=props,node.name={name},media.class=Video/Source"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.sessions_with_streams.append(session)
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            node = pipewire_node(name)
            if node is not None:
                return node
            time.sleep(0.05)
        session.end_stream()
        return None

    def end_streams(self):
        for session in self.sessions_with_streams:
            session.end_stream()

    @dbus.service.method(SCREEN_CAST, in_signature="oa{sv}", out_signature="h", sender_keyword="sender")
    def OpenPipeWireRemote(self, session_path, options, sender=None):
        session = self.session(sender, session_path)
        if not session.started:
            raise dbus.exceptions.DBusException("not started", name="org.freedesktop.portal.Error.Failed")
        connection = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        connection.connect(os.path.join(os.environ["XDG_RUNTIME_DIR"], "pipewire-0"))
        self.record(call="OpenPipeWireRemote")
        handed = dbus.types.UnixFd(connection.fileno())
        connection.close()
        return handed


def main():
    control, log_path, node_name, size = sys.argv[1:5]
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    portal = Portal(bus, control, log_path, node_name, size)
    name = dbus.service.BusName(PORTAL, bus, do_not_queue=True)
    loop = GLib.MainLoop()
    # Ended by the test's stack: the sessions' sources go with it.
    GLib.unix_signal_add(GLib.PRIORITY_HIGH, signal.SIGTERM, loop.quit)
    portal.record(call="ready")
    loop.run()
    portal.end_streams()
    del name


if __name__ == "__main__":
    main()

"""Shared by the end-to-end scripts: the demo service and the real program as processes, the program's
accessible tree, and a person's mouse and keyboard (xdotool)."""
import atexit
import ctypes
import glob
import json
import os
import re
import select
import shutil
import signal
import subprocess
import tempfile
import time
import urllib.request

import pyatspi

STARTED = time.monotonic()


def log(message):
    print(f"[{time.monotonic() - STARTED:6.1f}s] {message}", flush=True)


def wait_for(what, condition, timeout=30.0, interval=0.25):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(interval)
    raise AssertionError(f"timed out after {timeout:.0f}s waiting for {what}")


def private_bus(folder, environment, activatable=()):
    """A session bus for the folder's processes; only the named services of the system's service folder can
    be started on demand, in the environment given (which should name no X display: the accessibility bus
    announces itself on the display's root window, where it would take the place of another test's). Its
    process and its address."""
    services = os.path.join(folder, "bus-services")
    os.makedirs(services, exist_ok=True)
    for name in activatable:
        shutil.copy(os.path.join("/usr/share/dbus-1/services", name + ".service"), services)
    config = os.path.join(folder, "bus.conf")
    with open(config, "w") as text:
        text.write(f"""<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <keep_umask/>
  <listen>unix:tmpdir={folder}</listen>
  <auth>EXTERNAL</auth>
  <servicedir>{services}</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
""")
    # A process group of its own: what the bus starts on demand stays in it, and goes with it.
    bus = subprocess.Popen(["dbus-daemon", f"--config-file={config}", "--nofork", "--nopidfile",
                            "--print-address=1"], env=environment, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                           text=True, start_new_session=True)
    return bus, bus.stdout.readline().strip()


def stop_bus(bus):
    """Ends a bus of private_bus() with what it started on demand."""
    try:
        os.killpg(bus.pid, signal.SIGTERM)
    except ProcessLookupError:
        return
    try:
        bus.wait(10)
    except subprocess.TimeoutExpired:
        os.killpg(bus.pid, signal.SIGKILL)
    deadline = time.monotonic() + 5
    while time.monotonic() < deadline:
        try:
            os.killpg(bus.pid, 0)
        except ProcessLookupError:
            return
        time.sleep(0.1)


def pixels(png, points):
    """The colours at the points of a PNG, as #RRGGBB, read by ImageMagick."""
    formats = " ".join(f"%[hex:p{{{x},{y}}}]" for x, y in points)
    out = subprocess.run(["convert", png, "-format", formats, "info:"], capture_output=True, text=True,
                         check=True).stdout.split()
    return ["#" + value[:6].upper() for value in out]


def start_x_server(command, timeout=20.0):
    """Starts an X server (Xvfb, Xorg) on a display number that it picks itself (-displayfd): two tests
    that start one at the same moment never take the same number, as they did when each looked for a free
    one first. The process and its number once it accepts connections; the number is None when the server
    ended or said nothing in time."""
    reader, writer = os.pipe()
    process = subprocess.Popen(command + ["-displayfd", str(writer)], pass_fds=(writer,),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(writer)
    text = b""
    deadline = time.monotonic() + timeout
    with os.fdopen(reader, "rb") as pipe:
        # The server writes the number and a newline when it is ready, and closes its end when it ends.
        while not text.endswith(b"\n") and time.monotonic() < deadline:
            if select.select([pipe], [], [], max(0.0, deadline - time.monotonic()))[0]:
                chunk = os.read(pipe.fileno(), 16)
                if not chunk:
                    break
                text += chunk
    return process, int(text) if text.strip().isdigit() else None


class PrivateDisplay:
    """An Xvfb of its own, so that the screen has the size a test needs and no other test's window takes
    its clicks; DISPLAY points at it while it runs."""

    def __init__(self, size="2560x1440x24"):
        # -noreset: the backdrop below stays when the last client leaves.
        self.process, number = start_x_server(["Xvfb", "-screen", "0", size, "-nolisten", "tcp", "-noreset"])
        if number is None:
            self.process.kill()
            raise AssertionError("Xvfb did not start")
        self.previous = os.environ.get("DISPLAY")
        os.environ["DISPLAY"] = f":{number}"
        # A bare Xvfb is black, which the program holds back as a blank screen: a plaid backdrop makes the
        # screen a picture.
        subprocess.run(["xsetroot", "-mod", "24", "24", "-fg", "#3d7ea6", "-bg", "#16324f"], check=True)

    def stop(self):
        self.process.terminate()
        self.process.wait(10)
        if self.previous is None:
            os.environ.pop("DISPLAY", None)
        else:
            os.environ["DISPLAY"] = self.previous


class Service:
    def __init__(self, executable, folder, arguments=()):
        self.env_file = os.path.join(folder, "service.env")
        self.output = open(os.path.join(folder, "service.log"), "w")
        self.process = subprocess.Popen(
            [executable, "--data-dir", os.path.join(folder, "demo"), "--env-file", self.env_file, "--keep-alive", "2",
             *arguments],
            stdout=self.output, stderr=subprocess.STDOUT)
        wait_for("the demo service", lambda: os.path.exists(self.env_file) and os.path.getsize(self.env_file) > 0, 15)
        with open(self.env_file) as lines:
            self.settings = dict(line.rstrip("\n").split("=", 1) for line in lines if "=" in line)
        self.url = self.settings["BREVALO_SERVER_URL"]

    def state(self):
        with urllib.request.urlopen(self.url + "demo/api/assets", timeout=5) as answer:
            return json.load(answer)

    def asset(self, asset_id):
        return next((a for a in self.state()["assets"] if a["id"] == asset_id), None)

    def save_upload(self, asset_id, path):
        """Writes the asset's latest uploaded picture to the path."""
        with urllib.request.urlopen(f"{self.url}demo/uploads/{asset_id}.png", timeout=10) as answer, \
                open(path, "wb") as file:
            file.write(answer.read())
        return path

    def uploads(self, asset_id):
        asset = self.asset(asset_id)
        return asset["upload"]["count"] if asset and asset["upload"] else 0

    def change(self, asset_id, body, method="POST"):
        request = urllib.request.Request(self.url + "demo/api/assets/" + asset_id, method=method,
                                         data=json.dumps(body).encode() if body is not None else None,
                                         headers={"Content-Type": "application/json"})
        with urllib.request.urlopen(request, timeout=5) as answer:
            assert answer.status == 200, answer.status

    def pause_faults(self):
        request = urllib.request.Request(self.url + "demo/api/faults", method="POST", data=b'{"paused": true}',
                                         headers={"Content-Type": "application/json"})
        with urllib.request.urlopen(request, timeout=5) as answer:
            assert answer.status == 200, answer.status

    def stop(self):
        self.process.terminate()
        self.process.wait(10)
        self.output.close()


def program_environment(folder, service, extra_environment=None):
    """A home of its own under the folder, pointed at the demo service."""
    environment = dict(os.environ)
    for name in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"):
        environment[name] = os.path.join(folder, name)
        os.makedirs(environment[name], mode=0o700, exist_ok=True)
    environment["HOME"] = folder
    environment.update({k: v for k, v in service.settings.items() if not k.startswith("BREVALO_DEMO_")})
    environment["QT_QPA_PLATFORM"] = "xcb"
    environment["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    environment["BREVALO_NULL_SERVICES"] = "wake_lock,launch_at_startup"
    environment.update(extra_environment or {})
    return environment


# The program on a Wayland compositor, its capture's timings in its diagnostic lines.
WAYLAND_PROGRAM = {"QT_QPA_PLATFORM": "wayland", "QT_QUICK_BACKEND": "software",
                   "QT_LOGGING_RULES": "brevalo.capture.debug=true"}


def set_up_from_shell(executable, environment, service, resolution=None, period=None):
    """Signs in, chooses the team and the first asset of the resolution and the period (in minutes), where
    given, with the program's verbs, as an administrator sets up a computer; the asset."""
    chosen = next(a for a in service.state()["assets"]
                  if resolution in (None, a["snapshotResolution"]) and period in (None, a["snapshotDuration"]))
    for verb in (["--sign-in", service.settings["BREVALO_DEMO_USER"]], ["--team", "Lobby Screens"],
                 ["--asset", chosen["id"]]):
        code, _, errors = run_verb(executable, environment, *verb, password=service.settings["BREVALO_DEMO_PASSWORD"])
        assert code == 0, (verb, code, errors)
    return chosen


def run_inside(stack, command, environment):
    """Runs a command inside a started stack (its logs printed when it fails), then stops the stack; the
    command's exit code."""
    try:
        code = subprocess.run(command, env=environment).returncode
        if code != 0:
            print(stack.logs())
        return code
    finally:
        stack.stop()


def portal_capture_steps(folder):
    """The program's portal captures from its diagnostic lines: (session ms, whole capture ms) each."""
    with open(os.path.join(folder, "program.log")) as output:
        return [(int(session), int(total)) for session, total in
                re.findall(r"portal capture: session (\d+) ms, in all (\d+) ms", output.read())]


def idle_cpu_seconds(program, seconds=10):
    """The program's CPU time over a while without captures: nothing streams and nothing is decoded."""
    idle_from = program.cpu_seconds()
    time.sleep(seconds)
    idle = program.cpu_seconds() - idle_from
    assert idle < 1.0, f"{idle:.2f} s of CPU in {seconds} s idle"
    return idle


def wait_for_permission_body(executable, environment, program, launch):
    """Waits for the status to say that the screen is not given, shows the window of the program started in
    the background with a second launch (launch() starts it) and finds "Grant Access" on it."""
    wait_for("the status to say the screen is not given",
             lambda: json.loads(run_verb(executable, environment, "--status")[1])["screenAccess"] is False, 30)
    assert launch().process.wait(30) == 0
    screen = Screen(program.process.pid)
    screen.button("Grant Access", timeout=30)
    return screen


def end_process(process):
    """Asks a process to end, and kills it when it does not within 10 s."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait(5)


class ProcessStack:
    """Programs started for a test, each writing to a log file of its own in a folder that goes with them;
    ended in the reverse order of their start, then the bus of private_bus() that they share (self.bus),
    if any. A stack starts its programs in _start(); one that fails to start is taken down again."""

    prefix = "brevalo-stack-"

    def __init__(self):
        self.processes = {}
        self.outputs = []
        self.bus = None
        self.folder = tempfile.mkdtemp(prefix=self.prefix)
        try:
            self._start()
        except Exception:
            self.stop()
            raise

    def _start(self):
        raise NotImplementedError

    def _spawn(self, name, command, environment, **options):
        # Appended: a program started again keeps its earlier lines.
        output = open(os.path.join(self.folder, name + ".log"), "a")
        self.outputs.append(output)
        process = subprocess.Popen(command, env=environment, stdout=output, stderr=subprocess.STDOUT, **options)
        self.processes[name] = process
        return process

    def logs(self):
        """The ends of the programs' logs, for a failure's report."""
        text = ""
        for name in self.processes:
            with open(os.path.join(self.folder, name + ".log")) as output:
                text += f"--- {name}.log\n{output.read()[-3000:]}\n"
        return text

    def stop(self):
        for name in reversed(list(self.processes)):
            end_process(self.processes[name])
        self.processes = {}
        if self.bus:
            stop_bus(self.bus)
            self.bus = None
        for output in self.outputs:
            output.close()
        self.outputs = []
        shutil.rmtree(self.folder, ignore_errors=True)


def run_verb(executable, environment, *arguments, password=None):
    """Runs the program's command line as an administrator over SSH would: the same user and home, no
    display and no session bus. Returns the exit code, standard output and standard error."""
    environment = {k: v for k, v in environment.items()
                   if k not in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "QT_QPA_PLATFORM")}
    done = subprocess.run([executable, *arguments], env=environment, capture_output=True, text=True, timeout=60,
                          input=password + "\n" if password is not None else "")
    return done.returncode, done.stdout, done.stderr


def read_status(executable, environment):
    """What the program's --status says, as an object."""
    code, output, errors = run_verb(executable, environment, "--status")
    assert code == 0, (code, errors)
    return json.loads(output)


class Program:
    def __init__(self, executable, folder, service, extra_environment=None, arguments=()):
        environment = program_environment(folder, service, extra_environment)
        self.executable = executable
        self.environment = environment
        self.folder = folder
        self.output = open(os.path.join(folder, "program.log"), "a")
        self.process = subprocess.Popen([executable, *arguments], env=environment, stdout=self.output,
                                        stderr=subprocess.STDOUT)

    def verb(self, *arguments, password=None):
        return run_verb(self.executable, self.environment, *arguments, password=password)

    def status(self):
        return read_status(self.executable, self.environment)

    def cpu_seconds(self):
        """User and system CPU time the program has used so far."""
        with open(f"/proc/{self.process.pid}/stat") as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def resident_kib(self):
        with open(f"/proc/{self.process.pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
        return 0

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(15)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(5)
        self.output.close()
        return self.process.returncode


class Screen:
    """The program's accessible tree, and a person's mouse and keyboard."""

    def __init__(self, pid):
        self.pid = pid
        self.app = wait_for("the program on the accessibility bus", self._find_app, 45)

    def _find_app(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            app = desktop.getChildAtIndex(index)
            try:
                if app is not None and app.get_process_id() == self.pid:
                    return app
            except Exception:
                continue
        return None

    def _visible(self, node):
        states = node.getState()
        return states.contains(pyatspi.STATE_SHOWING) and states.contains(pyatspi.STATE_VISIBLE)

    def _nodes(self):
        """The program's accessible nodes, breadth first (the application itself left out); a node that goes
        away while it is read is skipped."""
        queue = [self.app]
        while queue:
            node = queue.pop(0)
            if node is None:
                continue
            try:
                children = [node.getChildAtIndex(i) for i in range(node.childCount)]
            except Exception:
                continue
            if node is not self.app:
                yield node
            queue.extend(children)

    def find(self, name, contains=False, roles=None):
        """The first showing control whose accessible name is (or contains) the text, of one of the roles when
        given ("push button", "text", "password text", ...), or None. A name of None matches any name."""
        for node in self._nodes():
            try:
                label = node.name or ""
                named = name is None or label == name or (contains and name in label)
                if named and (roles is None or node.getRoleName() in roles) and self._visible(node):
                    return node
            except Exception:
                continue
        return None

    def wait(self, name, contains=False, timeout=30.0, roles=None):
        return wait_for(f'"{name}" on the screen', lambda: self.find(name, contains, roles), timeout)

    def button(self, name, timeout=30.0):
        return self.wait(name, timeout=timeout, roles=("push button",))

    def field(self, name, timeout=30.0):
        return self.wait(name, timeout=timeout, roles=("text", "entry"))

    def password_field(self, timeout=30.0):
        # A password field does not tell its name on the bus; the sign-in page has one.
        return self.wait(None, timeout=timeout, roles=("password text",))

    def gone(self, name, timeout=30.0):
        wait_for(f'"{name}" to leave the screen', lambda: self.find(name) is None, timeout)

    def click(self, node):
        extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        x, y = extents.x + extents.width // 2, extents.y + extents.height // 2
        subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", "1"], check=True)
        time.sleep(0.2)

    @staticmethod
    def keys(*names):
        """Presses keys on the real keyboard, one after the other ("Tab", "Return", "space")."""
        subprocess.run(["xdotool", "key", "--delay", "120", *names], check=True)
        time.sleep(0.2)

    def focused(self):
        """The accessible name of the control that has the keyboard, or None. Focus scopes around it (the
        page stack, a drawer) say they are focused too: the deepest focused node is the control."""
        focused = None
        for node in self._nodes():
            try:
                if node.getState().contains(pyatspi.STATE_FOCUSED) and self._visible(node):
                    focused = node.name
            except Exception:
                continue
        return focused

    def tab_to(self, name, limit=15):
        """Presses Tab until the control of that name has the keyboard."""
        seen = []
        for _ in range(limit):
            now = self.focused()
            if now == name:
                return
            seen.append(now)
            self.keys("Tab")
        raise AssertionError(f'Tab never reached "{name}"; it went through {seen}')

    def wheel(self, node, steps, below=0):
        """Turns the mouse wheel down (negative steps: up) over the node, or `below` pixels under it."""
        extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        x, y = extents.x + extents.width // 2, extents.y + extents.height + below
        button = "5" if steps > 0 else "4"
        subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y),
                        "click", "--repeat", str(abs(steps)), "--delay", "40", button], check=True)
        time.sleep(0.2)

    def type_into(self, node, text):
        self.click(node)
        subprocess.run(["xdotool", "key", "ctrl+a", "BackSpace"], check=True)
        subprocess.run(["xdotool", "type", "--delay", "15", "--", text], check=True)
        time.sleep(0.2)

    @staticmethod
    def visible_windows(title):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title], capture_output=True,
                               text=True)
        return [int(line) for line in found.stdout.split()]

    def close_window(self, title):
        """Asks the window to close as its title bar's close button does (WM_DELETE_WINDOW): there is no
        window manager on the private display to do it."""

        class ClientMessage(ctypes.Structure):
            _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                        ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                        ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

        class Event(ctypes.Union):
            _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

        x11 = ctypes.CDLL("libX11.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XInternAtom.restype = ctypes.c_ulong
        x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
        x11.XFlush.argtypes = [ctypes.c_void_p]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        display = x11.XOpenDisplay(None)
        assert display, "no X display"
        try:
            for window in self.visible_windows(title):
                event = Event()
                event.xclient.type = 33  # ClientMessage
                event.xclient.window = window
                event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
                event.xclient.format = 32
                event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
                x11.XSendEvent(display, window, 0, 0, ctypes.byref(event))
            x11.XFlush(display)
        finally:
            x11.XCloseDisplay(display)
        wait_for("the window to close", lambda: not self.visible_windows(title), 10)


def print_logs(folder):
    """The end of what the program and the service wrote, and of the program's own log file (what the
    categories turned on and the HTTP exchanges), so that a failed run can be read after the fact."""
    logs = [os.path.join(folder, name) for name in ("program.log", "service.log")]
    logs += sorted(glob.glob(os.path.join(folder, "XDG_DATA_HOME", "Brevalo", "brevalo-screen-capture", "logs",
                                          "*.log")))
    for path in logs:
        if os.path.exists(path):
            with open(path, errors="replace") as output:
                print(f"--- {os.path.relpath(path, folder)}\n{output.read()[-6000:]}")


def ensure_session_bus():
    """A session bus for the rest of this process where none is set, as under a bare xvfb-run: the program's
    accessible tree is reached through the accessibility bus, which the session bus starts on demand. One for
    the process, not one per run: the accessibility library keeps its first connection."""
    if os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        return
    folder = tempfile.mkdtemp(prefix="brevalo-bus-")
    bus, os.environ["DBUS_SESSION_BUS_ADDRESS"] = private_bus(folder, dict(os.environ), ["org.a11y.Bus"])

    def stop():
        stop_bus(bus)
        shutil.rmtree(folder, ignore_errors=True)

    atexit.register(stop)


class Run:
    """A display of its own (or, with private_display=False, the one DISPLAY names), a session bus where none
    is set (ensure_session_bus), a temporary home, the demo service and the program. On leaving, all of them
    but the bus are stopped and removed; when the body failed, the end of both logs is printed first."""

    def __init__(self, service_executable, program_executable, prefix, service_arguments=(), start=True,
                 private_display=True):
        self.program_executable = program_executable
        self.display = PrivateDisplay() if private_display else None
        ensure_session_bus()
        self.folder = tempfile.mkdtemp(prefix=prefix)
        try:
            self.service = Service(service_executable, self.folder, service_arguments)
        except Exception:
            shutil.rmtree(self.folder, ignore_errors=True)
            if self.display:
                self.display.stop()
            raise
        self.program = self.start_program() if start else None
        self.exit_code = None

    def start_program(self, arguments=(), extra_environment=None):
        return Program(self.program_executable, self.folder, self.service, extra_environment, arguments)

    def __enter__(self):
        return self

    def __exit__(self, kind, value, traceback):
        self.exit_code = self.program.stop() if self.program else None
        self.service.stop()
        if kind is not None:
            print_logs(self.folder)
        shutil.rmtree(self.folder, ignore_errors=True)
        if self.display:
            self.display.stop()
        return False


def sign_in_and_pick(screen, service, asset_name):
    """Signs in with the demo account and picks the asset of that name in the picker."""
    screen.type_into(screen.field("Email or Username", timeout=45), service.settings["BREVALO_DEMO_USER"])
    screen.type_into(screen.password_field(), service.settings["BREVALO_DEMO_PASSWORD"])
    screen.click(screen.button("Login"))
    open_picker(screen)
    pick(screen, asset_name)


def open_picker(screen):
    # With nothing chosen, home sends the user to the picker.
    wait_for("home or the picker", lambda: screen.find("Search", roles=("text", "entry"))
             or screen.find("Select Asset", roles=("push button",)), 30)
    if screen.find("Search", roles=("text", "entry")) is None:
        screen.click(screen.button("Select Asset"))


def pick(screen, asset_name):
    screen.type_into(screen.field("Search"), asset_name)
    screen.click(screen.wait(asset_name, timeout=20))

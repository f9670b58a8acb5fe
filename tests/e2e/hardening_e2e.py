#!/usr/bin/python3
"""What runs unattended, tried as another local user and as an administrator over SSH would try it: the
command channel and its folder, a running instance that does not answer, a reply that is not understood, the
service's names on a terminal, Ctrl-C at the password prompt, launch at login from the command line, a
program that cannot start, and standard output when nobody reads it.

Usage: hardening_e2e.py <brevalo-demo-service> <brevalo-screen-capture>
"""
import fcntl
import json
import os
import pty
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import termios
import threading
import time

from brevalo_e2e import Run, log, program_environment, run_verb, wait_for

NOBODY = 65534
SOCKET = "brevalo-screen-capture.socket"
LOCK = "brevalo-screen-capture.lock"


def main():
    with Run(sys.argv[1], sys.argv[2], "brevalo-hardening-", start=False) as run:
        service, program = run.service, sys.argv[2]
        environment = program_environment(run.folder, service)
        user, password = service.settings["BREVALO_DEMO_USER"], service.settings["BREVALO_DEMO_PASSWORD"]
        assets = [a for a in service.state()["assets"] if a["snapshotDuration"] == 1]

        def verb(*arguments, password=None, env=None):
            return run_verb(program, env or environment, *arguments, password=password)

        runtime_folder(run, program, environment)
        password_prompt(program, environment, user)

        # Set up from the command line: the first sign-in turns launch at login on, as the window's first
        # start does; --autostart switches it.
        with_autostart = {k: v for k, v in environment.items() if k != "BREVALO_NULL_SERVICES"}
        entry = os.path.join(environment["XDG_CONFIG_HOME"], "autostart", "brevalo-screen-capture.desktop")
        code, output, errors = verb("--sign-in", user, password=password, env=with_autostart)
        assert code == 0 and password not in output + errors, (code, errors)
        assert os.path.exists(entry), "launch at login after a sign-in over SSH"
        with open(entry) as text:
            assert f'Exec="{program}" --background' in text.read()
        assert verb("--autostart", "off", env=with_autostart)[0] == 0 and not os.path.exists(entry)
        assert verb("--autostart", "on", env=with_autostart)[0] == 0 and os.path.exists(entry)
        assert verb("--autostart", "maybe")[0] == 1
        log("a sign-in over SSH turned launch at login on; --autostart turns it off and on")

        # The service's names reach the terminal escaped.
        # Sorted first, so that the list of names in the refusal shows it.
        hostile = "Aardvark\x1b]0;owned\x07\x1b[2J\u009b31m"
        service.change(assets[2]["id"], {"name": hostile})
        code, _, errors = verb("--asset", "No Such Asset")
        assert code == 1 and "\x1b" not in errors and "\u009b" not in errors, repr(errors)
        assert "\\u001b]0;owned\\u0007\\u001b[2J\\u009b31m" in errors, repr(errors)
        assert verb("--asset", assets[0]["name"])[0] == 0

        # On the stored state, standard output is the verbs' answers alone: the HTTP exchanges go to the
        # log file.
        code, output, errors = verb("--team", "Lobby Screens", "--status")
        assert code == 0, (code, errors)
        lines = output.splitlines()
        assert json.loads(lines[0])["ok"] is True, output
        assert json.loads("\n".join(lines[1:]))["signedIn"] is True, output
        assert "*** Request ***" not in output
        log("the service's names are escaped; --status prints JSON alone")

        # Without a display the program cannot start: --capture-now says so instead of {"started": true}.
        headless = {k: v for k, v in environment.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        headless["QT_QPA_PLATFORM"] = "xcb"
        code, output, errors = verb("--capture-now", env=headless)
        assert code == 1 and "could not start" in errors and "display" in errors, (code, output, errors)
        log(f"--capture-now without a display: {errors.strip()}")

        # Started at log-in, standard output stays quiet: the HTTP exchanges and the schedule's lines go to
        # the rotated log file.
        run.program = run.start_program(["--background"])
        wait_for("the first upload", lambda: service.uploads(assets[0]["id"]) >= 1, 60)
        wait_for("the status", lambda: (json.loads(verb("--status")[1]).get("lastCapture") or {}).get("status")
                 == "uploaded", 30)
        run.program.output.flush()
        with open(os.path.join(run.folder, "program.log"), errors="replace") as printed:
            text = printed.read()
        assert "*** Request ***" not in text and "CaptureSession:" not in text, text[-2000:]
        logs = os.path.join(environment["XDG_DATA_HOME"], "Brevalo", "brevalo-screen-capture", "logs",
                            "brevalo-screen-capture.log")
        with open(logs, errors="replace") as written:
            kept = written.read()
        assert "*** Request ***" in kept and "CaptureSession:" in kept
        log(f"in the background: {len(text)} bytes on standard output, the exchanges in the log file")

        running_instance(run, program, environment, user, password)
        deaf_instance(run, program, environment)


def runtime_folder(run, program, environment):
    """The lock and the socket live only in a folder of the user's own: without XDG_RUNTIME_DIR (sudo, cron)
    the one in the temporary folder that another user made first is refused, with its own exit code."""
    if os.geteuid() != 0:
        log("skipped the foreign runtime folder: needs root to make a folder of another user's")
        return
    scratch = tempfile.mkdtemp(prefix="brevalo-tmp-")
    try:
        foreign = os.path.join(scratch, "runtime-root")
        os.mkdir(foreign, 0o700)
        os.chown(foreign, NOBODY, NOBODY)
        exposed = {k: v for k, v in environment.items() if k != "XDG_RUNTIME_DIR"}
        exposed["TMPDIR"] = scratch
        for arguments in (["--status"], []):
            done = subprocess.run([program, *arguments], env=exposed, capture_output=True, text=True, timeout=30)
            assert done.returncode == 5, (arguments, done.returncode, done.stderr)
            assert "private folder" in done.stderr and "XDG_RUNTIME_DIR" in done.stderr, done.stderr
            assert not os.listdir(foreign), "nothing was made in the other user's folder"
        log("a runtime folder of another user's is refused (exit code 5)")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


def password_prompt(program, environment, user):
    """Ctrl-C at the password prompt leaves the terminal as it was: echo on."""
    controller, terminal = pty.openpty()
    env = {k: v for k, v in environment.items() if k not in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS")}
    process = subprocess.Popen([program, "--sign-in", user], stdin=terminal, stdout=terminal, stderr=terminal,
                               env=env, start_new_session=True,
                               preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
    seen = b""
    deadline = time.monotonic() + 20
    while b"Password:" not in seen and time.monotonic() < deadline:
        try:
            seen += os.read(controller, 1024)
        except OSError:
            break
    assert b"Password:" in seen, seen
    assert not termios.tcgetattr(terminal)[3] & termios.ECHO, "no echo while the password is typed"
    os.write(controller, b"\x03")
    assert process.wait(10) == -signal.SIGINT, process.returncode
    assert termios.tcgetattr(terminal)[3] & termios.ECHO, "echo is back after Ctrl-C"
    os.close(controller)
    os.close(terminal)
    log("Ctrl-C at the password prompt: the terminal echoes again")


def running_instance(run, program, environment, user, password):
    """A running instance that does not answer is not a missing one; the channel takes no password; a reply
    of the wrong shape is a failure, not a crash."""
    runtime = environment["XDG_RUNTIME_DIR"]
    channel = os.path.join(runtime, SOCKET)

    # A password over the channel is refused by the running instance; the verb signs in itself and hands
    # over the token.
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as client:
        client.connect(channel)
        deadline = int(time.time() * 1000) + 10000
        client.sendall(f"command {deadline} ".encode()
                       + json.dumps({"verb": "sign-in", "user": user, "password": password}).encode() + b"\n")
        reply = json.loads(client.makefile().readline())
    assert reply == {"ok": False, "error": "a sign-in comes with a token"}, reply
    before = run.service.state().get("tokenRequests")
    code, output, errors = run_verb(program, environment, "--sign-in", user, password=password)
    assert code == 0 and json.loads(output)["ok"], (code, output, errors)
    wait_for("signed in again", lambda: json.loads(run_verb(program, environment, "--status")[1])["signedIn"], 30)
    if before is not None:
        assert run.service.state()["tokenRequests"] == before + 1, "one password grant, in the verb's process"
    log("the channel refuses a password; --sign-in hands the running program a token")

    # Stopped (hung, or busy for longer than a verb waits): --pause fails with its own code and writes
    # nothing behind the program's back.
    preferences = os.path.join(environment["XDG_CONFIG_HOME"], "Brevalo", "brevalo_screen_capture.json")
    with open(preferences) as stored:
        kept = stored.read()
    run.program.process.send_signal(signal.SIGSTOP)
    try:
        started = time.monotonic()
        code, output, errors = run_verb(program, environment, "--pause")
        assert code == 6 and "did not answer" in errors and "nothing was changed" in errors, (code, errors)
        with open(preferences) as stored:
            assert stored.read() == kept, "the stored state was not written behind the running program's back"
        log(f"a stopped instance: --pause exit 6 after {time.monotonic() - started:.0f} s, nothing written")
    finally:
        run.program.process.send_signal(signal.SIGCONT)
    time.sleep(1)
    assert not json.loads(run_verb(program, environment, "--status")[1])["paused"], "nor run when it came late"

    # A listener whose answers are of the wrong shape (played here after the program has ended, holding
    # its lock as it does): the verb fails with a message instead of aborting.
    assert run.program.stop() in (0, None) or "detect_leaks=1" in os.environ.get("ASAN_OPTIONS", "")
    run.program = None
    with open(os.path.join(runtime, LOCK), "w") as lock:
        lock.write(f"{os.getpid()}\n{os.path.basename(os.readlink('/proc/self/exe'))}\n{socket.gethostname()}\n")
    os.unlink(channel) if os.path.exists(channel) else None
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(channel)
    server.listen(4)

    def answer_wrongly():
        for _ in range(2):
            connection, _ = server.accept()
            with connection:
                connection.makefile().readline()
                connection.sendall(b'{"ok":"yes","error":42}\n')

    answering = threading.Thread(target=answer_wrongly, daemon=True)
    answering.start()
    code, output, errors = run_verb(program, environment, "--pause")
    assert code == 1 and "failed" in errors and "terminate" not in errors, (code, errors)
    code, output, errors = run_verb(program, environment, "--resume")
    assert code == 1, (code, errors)
    server.close()
    os.unlink(channel)
    os.unlink(os.path.join(runtime, LOCK))
    log("a reply of the wrong shape: exit 1 with a message")


def deaf_instance(run, program, environment):
    """An instance that cannot listen (its socket's path is longer than the system takes) says so when it
    starts, and --status says so too, instead of taking it for "not running"."""
    deep = os.path.join(run.folder, "r" * 120)
    os.makedirs(deep, mode=0o700)
    run.program = run.start_program(["--background"], {"XDG_RUNTIME_DIR": deep})
    said = os.path.join(run.folder, "program.log")

    def complaint():
        run.program.output.flush()
        with open(said, errors="replace") as printed:
            return "the command line cannot reach this instance" in printed.read()

    wait_for("the complaint at start", complaint, 30)
    code, output, errors = run_verb(program, dict(environment, XDG_RUNTIME_DIR=deep), "--status")
    state = json.loads(output)
    assert code == 6 and state["running"] and state["answering"] is False, (code, output, errors)
    assert "cannot take commands" in state["problem"], state
    log(f"an instance that cannot listen: --status exit 6, {state['problem']}")


if __name__ == "__main__":
    main()

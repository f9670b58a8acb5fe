#!/usr/bin/python3
"""One program, one word: the verbs, the managed file and the running instance end in the one state the
running program has, tried as a new user and as an administrator would.

- The README's example beside `bash scripts/run.sh`: the program runs against the demo service (its settings
  in the program's environment, as the run script starts it); a second shell, with none of them, signs in,
  chooses the team and the asset with the verbs, and --status says which service the program talks to.
- A runtime folder that is not the user's own (another user's, as `su` leaves XDG_RUNTIME_DIR, or one's own
  with mode 0755): the program and the verbs stop with exit code 5, and nothing is made in it.
- The managed file's team and asset: the verbs refuse them ("set in <file>"); a misspelt asset is named with
  its file and key on standard error, in --status and on the home screen.
- A flood of a thousand connections that send nothing, with the program's descriptor limit lowered: the
  verbs keep working during and after it; a socket file that is deleted is made again.
- A managed file that is a FIFO stops the start and the verbs at once (exit code 2); a read-only preferences
  file is the computer's problem (exit code 7), not the service's; a capture on a full disk says so.

Usage: one_program_e2e.py <brevalo-demo-service> <brevalo-screen-capture>
"""
import json
import os
import resource
import shutil
import socket
import stat
import subprocess
import sys
import tempfile
import time

from brevalo_e2e import Run, Screen, log, program_environment, read_status, run_verb, set_up_from_shell, wait_for

NOBODY = 65534
SOCKET = "brevalo-screen-capture.socket"
LOCAL_FILES = 7


def second_shell(environment):
    """The environment of another shell of the same user: the service's settings are not in it."""
    return {k: v for k, v in environment.items()
            if not k.startswith("BREVALO_") or k == "BREVALO_NULL_SERVICES"}


def answering(program, environment):
    """Whether the running program answers the command line (a verb alone answers --status too)."""
    code, output, _ = run_verb(program, environment, "--status")
    return code == 0 and json.loads(output).get("running") is True


def beside_the_run_command(run, program):
    service = run.service
    environment = program_environment(run.folder, service)
    run.program = run.start_program()
    shell = second_shell(environment)
    wait_for("the program answering", lambda: answering(program, shell), 30)
    user, password = service.settings["BREVALO_DEMO_USER"], service.settings["BREVALO_DEMO_PASSWORD"]
    code, output, errors = run_verb(program, shell, "--sign-in", user, password=password)
    assert code == 0, (code, output, errors)
    wait_for("signed in", lambda: read_status(program, shell)["signedIn"], 30)
    chosen = next(a for a in service.state()["assets"] if a["snapshotDuration"] == 1)
    for verb in (["--team", "Lobby Screens"], ["--asset", chosen["name"]]):
        code, _, errors = run_verb(program, shell, *verb)
        assert code == 0, (verb, code, errors)
    wait_for("the asset's upload", lambda: service.uploads(chosen["id"]) >= 1, 60)
    state = read_status(program, shell)
    assert state["service"]["serverUrl"] == service.url, state["service"]
    assert state["service"]["graphqlUrl"] == service.settings["BREVALO_GRAPHQL_URL"], state["service"]
    log(f"a second shell without the service's settings signed in and chose; --status: {state['service']}")
    code = run.program.stop()
    run.program = None
    return code


def foreign_runtime_folder(run, program):
    environment = program_environment(run.folder, run.service)
    scratch = tempfile.mkdtemp(prefix="brevalo-runtime-")
    try:
        cases = []
        open_folder = os.path.join(scratch, "open")
        os.mkdir(open_folder)
        os.chmod(open_folder, 0o755)
        cases.append(("the user's own with mode 0755", open_folder))
        if os.geteuid() == 0:
            foreign = os.path.join(scratch, "foreign")
            os.mkdir(foreign, 0o700)
            os.chown(foreign, NOBODY, NOBODY)
            cases.append(("another user's", foreign))
        else:
            log("the foreign runtime folder needs root to make a folder of another user's: only mode 0755 tried")
        for what, folder in cases:
            env = dict(environment, XDG_RUNTIME_DIR=folder)
            for arguments in (["--status"], ["--pause"], ["--background"]):
                done = subprocess.run([program, *arguments], env=env, capture_output=True, text=True, timeout=30)
                assert done.returncode == 5, (what, arguments, done.returncode, done.stderr)
                assert folder in done.stderr and "XDG_RUNTIME_DIR" in done.stderr, done.stderr
            assert not os.listdir(folder), f"something was made in {what} folder: {os.listdir(folder)}"
            log(f"XDG_RUNTIME_DIR {what}: the program and the verbs exit 5, nothing made there")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


def managed_locks(run, program):
    service = run.service
    system = os.path.join(run.folder, "managed-config")
    os.makedirs(os.path.join(system, "Brevalo"))
    managed = os.path.join(system, "Brevalo", "brevalo_screen_capture.json")
    with open(managed, "w") as file:
        json.dump({"team": "Lobby Screens", "asset": "Lobby Screne"}, file)
    extra = {"XDG_CONFIG_DIRS": system}
    environment = program_environment(run.folder, service, extra)
    run.program = run.start_program([], extra)
    wait_for("the program answering", lambda: answering(program, environment), 30)
    code, _, errors = run_verb(program, environment, "--sign-in", service.settings["BREVALO_DEMO_USER"],
                               password=service.settings["BREVALO_DEMO_PASSWORD"])
    assert code == 0, (code, errors)
    for verb in (["--team", "Office"], ["--asset", "Boardroom KPI Wall"]):
        code, _, errors = run_verb(program, environment, *verb)
        assert code == 1 and f"set in {managed}" in errors, (verb, code, errors)

    def problems():
        return read_status(program, environment)["managedProblems"]

    wait_for("the misspelt asset in --status", problems, 30)
    problem = problems()[0]
    assert problem.startswith(f'{managed}: "asset": no screen-capture asset "Lobby Screne"'), problem
    run.program.output.flush()
    with open(os.path.join(run.folder, "program.log"), errors="replace") as said:
        assert problem in said.read(), "the problem on the program's standard error"
    screen = Screen(run.program.process.pid)
    screen.wait(f'{managed}: "asset": no screen-capture asset', contains=True, timeout=30)
    log(f"the managed team and asset locked for the verbs; the misspelt one named: {problem[:90]}...")
    run.program.stop()
    run.program = None


def open_socket_flood(run, program):
    service = run.service
    environment = program_environment(run.folder, service)
    set_up_from_shell(program, environment, service, period=60)
    # The program with a descriptor limit far under the flood's size; this side needs a thousand of its own.
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (min(hard, 4096), hard))
    limited = subprocess.Popen(["prlimit", "--nofile=256:256", "--", program, "--background"],
                               env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        wait_for("the program answering", lambda: answering(program, environment), 30)
        channel = os.path.join(environment["XDG_RUNTIME_DIR"], SOCKET)
        flood = []
        for _ in range(1000):
            client = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            client.setblocking(False)
            try:
                client.connect(channel)
            except (BlockingIOError, ConnectionRefusedError, OSError):
                pass
            flood.append(client)
        started = time.monotonic()
        code, _, errors = run_verb(program, environment, "--status")
        assert code == 0, ("during the flood", code, errors)
        log(f"--status during a flood of 1000 silent connections: answered in {time.monotonic() - started:.1f} s")
        time.sleep(7)
        assert run_verb(program, environment, "--status")[0] == 0
        for client in flood:
            client.close()
        time.sleep(1)
        code, _, errors = run_verb(program, environment, "--status")
        assert code == 0 and os.path.exists(channel), ("after the flood", code, errors)
        os.unlink(channel)
        wait_for("the socket made again", lambda: os.path.exists(channel), 10, 0.1)
        assert run_verb(program, environment, "--pause")[0] == 0
        assert read_status(program, environment)["paused"]
        log("after the flood, and after its socket file was deleted, the program answers")
    finally:
        resource.setrlimit(resource.RLIMIT_NOFILE, (soft, hard))
        limited.terminate()
        limited.wait(15)


def whose_fault(run, program):
    service = run.service
    # A FIFO where the managed file would be: refused at once, never waited on.
    system = os.path.join(run.folder, "fifo-config")
    os.makedirs(os.path.join(system, "Brevalo"))
    fifo = os.path.join(system, "Brevalo", "brevalo_screen_capture.json")
    os.mkfifo(fifo, 0o644)
    environment = program_environment(run.folder, service, {"XDG_CONFIG_DIRS": system})
    for arguments in (["--status"], ["--background"]):
        started = time.monotonic()
        done = subprocess.run([program, *arguments], env=environment, capture_output=True, text=True, timeout=30)
        assert done.returncode == 2 and f"{fifo} is not a regular file" in done.stderr, (arguments, done.returncode,
                                                                                          done.stderr)
        assert time.monotonic() - started < 10, "waited on the FIFO"
    log("a FIFO as the managed file: exit 2 at once")

    # A preferences file that cannot be written: the computer's problem, not the service's.
    environment = program_environment(run.folder, service)
    preferences = os.path.join(environment["XDG_CONFIG_HOME"], "Brevalo", "brevalo_screen_capture.json")
    os.makedirs(os.path.dirname(preferences), exist_ok=True)
    with open(preferences, "a"):
        pass
    os.chmod(preferences, stat.S_IRUSR)
    folder_mode = os.stat(os.path.dirname(preferences)).st_mode
    os.chmod(os.path.dirname(preferences), stat.S_IRUSR | stat.S_IXUSR)
    try:
        if os.geteuid() == 0:
            # Root writes through file modes: a file that is read-only for root too.
            subprocess.run(["chattr", "+i", preferences], check=False, capture_output=True)
        code, _, errors = run_verb(program, environment, "--sign-in", service.settings["BREVALO_DEMO_USER"],
                                   password=service.settings["BREVALO_DEMO_PASSWORD"])
        assert code == LOCAL_FILES and preferences in errors and "could not be reached" not in errors, (code, errors)
        log(f"a preferences file that cannot be written: exit {code}: {errors.strip()[-120:]}")
    finally:
        subprocess.run(["chattr", "-i", preferences], check=False, capture_output=True)
        os.chmod(os.path.dirname(preferences), folder_mode)
        os.chmod(preferences, stat.S_IRUSR | stat.S_IWUSR)

    # A full disk under the capture folder: the capture fails and says why.
    if os.geteuid() != 0:
        log("the full disk needs root to mount a small file system: skipped")
        return
    set_up_from_shell(program, environment, service, period=60)
    documents = os.path.join(run.folder, "Documents")
    os.makedirs(documents, exist_ok=True)
    subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs", documents], check=True)
    try:
        subprocess.run(["dd", "if=/dev/zero", f"of={documents}/filler", "bs=1k", "count=128"],
                       capture_output=True)
        run.program = run.start_program(["--background"])
        wait_for("the failed capture", lambda: (read_status(program, environment)["lastCapture"] or {})
                 .get("status") == "captureFailed", 30)
        failure = read_status(program, environment)["lastCapture"]["failure"]
        assert failure and "No space left on device" in failure, failure
        log(f"a full disk: {failure}")
        run.program.stop()
        run.program = None
    finally:
        subprocess.run(["umount", documents], check=False)


def main():
    for name, step in (("beside", beside_the_run_command), ("runtime", foreign_runtime_folder),
                       ("managed", managed_locks), ("flood", open_socket_flood), ("fault", whose_fault)):
        with Run(sys.argv[1], sys.argv[2], f"brevalo-one-{name}-", start=False) as run:
            step(run, sys.argv[2])


if __name__ == "__main__":
    main()

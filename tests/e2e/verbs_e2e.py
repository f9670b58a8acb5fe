#!/usr/bin/python3
"""The command line's verbs against the running program, without a display or a session bus (as over SSH),
then against the stored state once it has ended: status, pause, resume, capture now, sign out.

Usage: verbs_e2e.py <brevalo-demo-service> <brevalo-screen-capture>
"""
import json
import sys

from brevalo_e2e import Run, Screen, log, sign_in_and_pick, wait_for


def status(program):
    code, output, errors = program.verb("--status")
    assert code == 0, (code, errors)
    return json.loads(output)


def main():
    with Run(sys.argv[1], sys.argv[2], "brevalo-verbs-") as run:
        service, program = run.service, run.program
        chosen = next(a for a in service.state()["assets"] if a["snapshotDuration"] == 1)
        sign_in_and_pick(Screen(program.process.pid), service, chosen["name"])
        wait_for("the first upload", lambda: service.uploads(chosen["id"]) >= 1, 60)
        wait_for("the status to show it", lambda: (status(program)["lastCapture"] or {}).get("status") == "uploaded",
                 20)

        state = status(program)
        log(f"status: {json.dumps(state)}")
        assert state["running"] and state["signedIn"] and not state["paused"], state
        assert state["user"]["email"] == service.settings["BREVALO_DEMO_USER"], state
        assert state["asset"] == {"id": chosen["id"], "name": chosen["name"], "period": 1,
                                  "resolution": chosen["snapshotResolution"]}, state
        assert state["team"]["id"] and state["nextCaptureDue"] and state["version"], state

        assert program.verb("--pause")[0] == 0
        # The schedule stops once the change has stood for a second.
        wait_for("paused, nothing due", lambda: status(program)["paused"] and status(program)["nextCaptureDue"] is None,
                 10)
        assert program.verb("--resume")[0] == 0
        wait_for("resumed", lambda: not status(program)["paused"], 10)
        before = service.uploads(chosen["id"])
        wait_for("an upload after resuming", lambda: service.uploads(chosen["id"]) > before, 30)
        before = service.uploads(chosen["id"])
        assert program.verb("--capture-now")[0] == 0
        wait_for("the capture asked for", lambda: service.uploads(chosen["id"]) > before, 30)
        log("pause, resume and capture-now acted on the running program")

        code, _, errors = program.verb("--status", "--pause")
        assert code == 1 and "give one of" in errors, (code, errors)

        assert program.verb("--sign-out")[0] == 0
        wait_for("signed out", lambda: not status(program)["signedIn"], 10)
        code, _, errors = program.verb("--pause")
        assert code == 1 and "not signed in" in errors, (code, errors)

        assert run.program.stop() == 0
        state = status(program)
        assert not state["running"] and not state["signedIn"], state
        assert state["asset"]["id"] == chosen["id"], "the choice stays after a sign-out"
        log(f"stored state, nothing running: {json.dumps(state)}")


if __name__ == "__main__":
    main()

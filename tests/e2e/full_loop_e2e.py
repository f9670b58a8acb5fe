#!/usr/bin/python3
"""The whole loop as a person goes through it: the demo service and the real program on an X display of
its own, driven through the accessibility bus (controls found by their accessible names) and X input
(clicks, the wheel, the keyboard). Sign in with a wrong password, then the right one; scroll the picker
with the wheel and pick an asset; see its captures arrive; change it on the service; pause and resume; see
it deleted; leave the picker and sign out with the keyboard.

Usage: full_loop_e2e.py <brevalo-demo-service> <brevalo-screen-capture>
"""
import sys
import time

from brevalo_e2e import STARTED, Run, Screen, log, open_picker, pick, wait_for


def main():
    with Run(sys.argv[1], sys.argv[2], "brevalo-e2e-") as run:
        service, program = run.service, run.program
        user = service.settings["BREVALO_DEMO_USER"]
        password = service.settings["BREVALO_DEMO_PASSWORD"]
        screen = Screen(program.process.pid)
        log("the program is on the accessibility bus")

        # A wrong password shows the error bar; the right one signs in.
        screen.type_into(screen.field("Email or Username", timeout=45), user)
        screen.type_into(screen.password_field(), password + "-wrong")
        screen.click(screen.button("Login"))
        screen.wait("Wrong email or password")
        log("a wrong password shows the error bar")
        screen.type_into(screen.password_field(), password)
        screen.click(screen.button("Login"))

        open_picker(screen)
        log("signed in; the picker is open")
        # The wheel scrolls the list down to its end, which loads the later pages (20, 20 and 11 assets).
        search = screen.field("Search")
        wait_for("the first page", lambda: screen.find("Live Feed", contains=True) or
                 any(screen.find(a["name"]) for a in service.state()["assets"][:3]), 20)
        screen.wheel(search, 40, below=150)
        wait_for("the later pages", lambda: service.state()["laterAssetPages"] >= 2, 20)
        log("the wheel scrolled the picker through its pages")

        # Narrower than the display (2560 pixels), so the stored picture shows the scaling.
        chosen = next(a for a in service.state()["assets"]
                      if a["snapshotDuration"] == 1 and a["snapshotResolution"] == "720p")
        pick(screen, chosen["name"])
        log(f'picked "{chosen["name"]}" (every minute, 720p)')

        wait_for("the first upload", lambda: service.uploads(chosen["id"]) >= 1, 60)
        upload = service.asset(chosen["id"])["upload"]
        assert (upload["width"], upload["height"]) == (1280, 720), upload
        log(f'the first capture arrived: {upload["width"]}x{upload["height"]}, {upload["bytes"]} bytes')

        # A new period restarts the schedule, which captures at once.
        before = service.uploads(chosen["id"])
        service.change(chosen["id"], {"snapshotDuration": 5})
        screen.wait("every 5 minutes", contains=True, timeout=30)
        wait_for("a capture of the restarted schedule", lambda: service.uploads(chosen["id"]) > before, 45)
        log("a new period restarted the schedule")

        screen.click(screen.button("Pause"))
        screen.button("Resume")
        before = service.uploads(chosen["id"])
        screen.click(screen.button("Resume"))
        screen.button("Pause")
        wait_for("a capture after resuming", lambda: service.uploads(chosen["id"]) > before, 45)
        log("paused and resumed")

        service.change(chosen["id"], None, method="DELETE")
        # The body asks for a choice again (the app bar's own "Select Asset" is there all along).
        screen.wait("Select the Panomira app to map to", timeout=30)
        assert screen.find("Pause", roles=("push button",)) is None
        log("the deleted asset left home for the select-asset body")

        # The picker left with the keyboard: Tab to its back button, Return.
        screen.click(screen.button("Select Asset"))
        screen.field("Search")
        screen.tab_to("Back")
        screen.keys("Return")
        screen.gone("Search", timeout=10)
        log("Return on the picker's back button left it")

        # Signing out with the keyboard alone: Space on the menu button, Tab to "Log out", Return.
        screen.tab_to("Menu")
        screen.keys("space")
        screen.wait("Log out", roles=("push button", "list item", "menu item", "check box"))
        screen.tab_to("Log out")
        screen.keys("Return")
        screen.field("Email or Username", timeout=30)
        log("signed out from the drawer with the keyboard")
    log(f"done in {time.monotonic() - STARTED:.0f}s (program exit code {run.exit_code})")


if __name__ == "__main__":
    main()

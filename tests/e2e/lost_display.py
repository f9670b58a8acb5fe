#!/usr/bin/python3
"""A lost display: the X server under the running program goes away. The program must end by itself with
exit code 3 and say why, without a crash while it ends (its window and controls cannot be torn down without
the display).

Usage: lost_display.py <brevalo-demo-service> <brevalo-screen-capture>
"""
import os
import sys

from brevalo_e2e import Run, Screen, log

DISPLAY_LOST = 3


def main():
    with Run(sys.argv[1], sys.argv[2], "brevalo-lost-display-") as run:
        program = run.program
        Screen(program.process.pid).field("Email or Username", timeout=45)
        run.display.stop()
        code = program.process.wait(30)
        program.output.flush()
        with open(os.path.join(run.folder, "program.log"), errors="replace") as output:
            printed = output.read()
        assert code == DISPLAY_LOST, f"the program ended with {code}:\n{printed[-2000:]}"
        assert "the connection to the display was lost" in printed, printed[-2000:]
        log(f"the display went away: the program ended with {code} and said why")


if __name__ == "__main__":
    main()

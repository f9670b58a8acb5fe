#!/usr/bin/python3
"""An X server with two monitors side by side, for the tests of the display choice: Xorg with the dummy
video driver, one 3200x1080 framebuffer, and two RandR 1.5 monitors over it, "HDMI-1" (1920x1080 at 0,0, the
primary one, on the driver's output) and "DP-2" (1280x1024 at 1920,0). Xvfb cannot do this: its RandR has one
output and refuses new monitors, and its Xinerama heads all sit at 0,0. Qt's xcb platform shows the two
monitors as two screens, and a test adds and removes "DP-2" with xrandr as a hot-plug.

Usage: two_monitor_x.py [--scaled] -- command [arguments]   (runs it with DISPLAY set; exit code 77 without
Xorg's dummy driver). --scaled: Qt scales the monitors to 200 % and 150 %, a desktop of mixed scales.
"""
import os
import shutil
import subprocess
import sys
import tempfile

from brevalo_e2e import start_x_server

SKIPPED = 77

CONFIG = """
Section "ServerFlags"
  Option "AutoAddDevices" "false"
  Option "AutoAddGPU" "false"
  Option "DontVTSwitch" "true"
EndSection
Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 65536
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
  Modeline "3200x1080" 300.0 3200 3248 3280 3360 1080 1083 1088 1100
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Virtual 3200 1080
    Modes "3200x1080"
  EndSubSection
EndSection
"""

MONITORS = [("HDMI-1", "1920/508x1080/286+0+0", "DUMMY0"), ("DP-2", "1280/338x1024/270+1920+0", "none")]


def main():
    command = sys.argv[sys.argv.index("--") + 1:]
    if (shutil.which("Xorg") is None or shutil.which("xrandr") is None
            or not os.path.exists("/usr/lib/xorg/modules/drivers/dummy_drv.so")):
        print("needs Xorg's dummy driver and xrandr (scripts/setup.sh installs them)")
        sys.exit(SKIPPED)
    folder = tempfile.mkdtemp(prefix="brevalo-monitors-")
    config = os.path.join(folder, "dummy.conf")
    with open(config, "w") as file:
        file.write(CONFIG)
    log = os.path.join(folder, "xorg.log")
    server, number = start_x_server(["Xorg", "-config", config, "-noreset", "-nolisten", "tcp", "-logfile", log])
    try:
        if number is None:
            # With the driver installed, a server that does not start is a failure, not a skip.
            print(open(log).read()[-3000:] if os.path.exists(log) else "Xorg ended before writing its log")
            sys.exit(1)
        environment = dict(os.environ, DISPLAY=f":{number}", QT_QPA_PLATFORM="xcb")
        environment.pop("WAYLAND_DISPLAY", None)
        if "--scaled" in sys.argv[:sys.argv.index("--")]:
            environment["QT_SCREEN_SCALE_FACTORS"] = "HDMI-1=2;DP-2=1.5"

        def xrandr(*arguments):
            subprocess.run(["xrandr", *arguments], env=environment, check=True, capture_output=True)

        xrandr("--newmode", "3200x1080", "300.0", "3200", "3248", "3280", "3360", "1080", "1083", "1088", "1100")
        xrandr("--addmode", "DUMMY0", "3200x1080")
        xrandr("--output", "DUMMY0", "--mode", "3200x1080", "--primary")
        for name, geometry, output in MONITORS:
            xrandr("--setmonitor", name, geometry, output)
        sys.exit(subprocess.run(command, env=environment).returncode)
    finally:
        server.terminate()
        server.wait(10)
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()

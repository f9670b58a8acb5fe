#!/usr/bin/python3
"""A full-screen window of vertical stripes in known colours, for a compositor's screen to show something
that a capture can be checked against (one colour alone would be held back as a blank screen).

Usage: stripes_window.py <#RRGGBB> [<#RRGGBB> ...]
"""
import sys

import gi

gi.require_version("Gtk", "4.0")
from gi.repository import Gtk  # noqa: E402


def activate(application):
    css = "".join(f".stripe{index} {{ background-color: {colour}; }}\n" for index, colour in enumerate(sys.argv[1:]))
    provider = Gtk.CssProvider()
    provider.load_from_data(css.encode())
    window = Gtk.ApplicationWindow(application=application, title="Stripes")
    window.set_decorated(False)
    Gtk.StyleContext.add_provider_for_display(window.get_display(), provider, Gtk.STYLE_PROVIDER_PRIORITY_USER)
    row = Gtk.Box(orientation=Gtk.Orientation.HORIZONTAL, homogeneous=True)
    for index in range(len(sys.argv) - 1):
        stripe = Gtk.Box(hexpand=True, vexpand=True)
        stripe.add_css_class(f"stripe{index}")
        row.append(stripe)
    window.set_child(row)
    window.fullscreen()
    window.present()


application = Gtk.Application(application_id="com.brevalo.test.Stripes")
application.connect("activate", activate)
sys.exit(application.run([sys.argv[0]]))

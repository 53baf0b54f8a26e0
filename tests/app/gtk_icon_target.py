#!/usr/bin/python3
# A GTK 3 window that publishes an application icon and is minimised once shown,
# for the end-to-end picker tests. Arguments: its title, then the icon: a name of
# the icon theme ("accessories-calculator") or a colour "#RRGGBB" for a tile of
# that colour. Prints "ICONIFIED" once the window manager has minimised it.
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
from gi.repository import Gdk, GdkPixbuf, GLib, Gtk  # noqa: E402


def tile(colour, side=64):
    pixbuf = GdkPixbuf.Pixbuf.new(GdkPixbuf.Colorspace.RGB, True, 8, side, side)
    pixbuf.fill((int(colour[1:], 16) << 8) | 0xFF)
    return pixbuf


def main():
    title = sys.argv[1] if len(sys.argv) > 1 else "GTK Icon Target"
    icon = sys.argv[2] if len(sys.argv) > 2 else "#2a9d8f"
    window = Gtk.Window(title=title)
    window.set_default_size(420, 280)
    window.move(700, 120)
    window.connect("destroy", Gtk.main_quit)
    if icon.startswith("#"):
        window.set_icon(tile(icon))
    else:
        window.set_icon_name(icon)
    window.add(Gtk.Label(label=title))

    def minimised(_w, event):
        if event.new_window_state & Gdk.WindowState.ICONIFIED:
            print("ICONIFIED", flush=True)
        return False

    window.connect("window-state-event", minimised)
    window.connect("map-event", lambda *_: GLib.timeout_add(300, lambda: window.iconify() and False) and False)
    window.show_all()
    Gtk.main()


if __name__ == "__main__":
    main()

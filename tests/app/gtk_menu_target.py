#!/usr/bin/python3
# A GTK 3 window with a menu bar for the end-to-end recording tests, titled by
# its first argument. Its File menu hangs below the window. It prints where to
# click: "TITLE x y" for the menu's title once shown, "MENU x y w h" and
# "ITEM <text> x y" (global centres) each time the menu has opened, and
# "ACTIVATED <text>" when an item is chosen.
import sys

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import GLib, Gtk  # noqa: E402

ITEMS = ["New", "Open", "Export PDF", "Print", "Share", "Close"]


def say(line):
    print(line, flush=True)


def centre(widget, x0, y0):
    alloc = widget.get_allocation()
    return x0 + alloc.x + alloc.width // 2, y0 + alloc.y + alloc.height // 2


def main():
    title = sys.argv[1] if len(sys.argv) > 1 else "GTK Menu Target"
    window = Gtk.Window(title=title)
    window.set_default_size(360, 70)
    window.move(420, 260)
    window.connect("destroy", Gtk.main_quit)
    box = Gtk.Box(orientation=Gtk.Orientation.VERTICAL)
    window.add(box)
    bar = Gtk.MenuBar()
    box.pack_start(bar, False, False, 0)
    box.pack_start(Gtk.Label(label=" "), True, True, 0)
    file_item = Gtk.MenuItem(label="File")
    bar.append(file_item)
    menu = Gtk.Menu()
    file_item.set_submenu(menu)
    for text in ITEMS:
        item = Gtk.MenuItem(label=text)
        item.connect("activate", lambda _w, t=text: say("ACTIVATED " + t))
        menu.append(item)

    def report_menu():
        top = menu.get_toplevel().get_window()
        if top is None or not top.is_visible():
            return False
        _, x0, y0 = top.get_origin()
        say("MENU %d %d %d %d" % (x0, y0, top.get_width(), top.get_height()))
        for item in menu.get_children():
            x, y = centre(item, x0, y0)
            say("ITEM %s %d %d" % (item.get_label(), x, y))
        return False

    menu.connect("show", lambda _m: GLib.timeout_add(150, report_menu))

    def report_title():
        own = window.get_window()
        if own is None:
            return True
        _, x0, y0 = file_item.get_window().get_origin()
        alloc = file_item.get_allocation()
        say("TITLE %d %d" % (x0 + alloc.x + alloc.width // 2, y0 + alloc.y + alloc.height // 2))
        return False

    window.connect("map-event", lambda *_: GLib.timeout_add(300, report_title) and False)
    window.show_all()
    Gtk.main()


if __name__ == "__main__":
    main()

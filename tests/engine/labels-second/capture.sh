#!/usr/bin/env bash
# Captures the screenshots of the second labelled click set (held out when it
# was made, tuned on since): applications of toolkits the first set in
# ../labels does not use (GTK 4, Qt 6, Motif, GTK 2, FLTK, and a GTK dialog
# tool), light and dark, window captures (the client area) and screen captures
# of several overlapping windows and open menus. For a screen capture it writes
# the windows at the moment of the capture to windows.tsv (see
# ../label-stack.py). Run inside scripts/xsession.sh; writes next to this
# script, or into the folder given as $1. The click points and texts in
# clicks.tsv were read off these images: check them after a new capture.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here}
apps=(xdotool imagemagick x11-utils dbus-daemon gnome-calculator gtk-4-examples designer-qt6 qt6ct nedit lxappearance
  gtk2.0-examples fluid zenity)
source "$here/../label-capture.sh"
printf 'Meeting notes\n\nAgenda for Tuesday\nBudget review\nNext steps\n' >"$work/notes.txt"

# Window captures.
for mode in light dark; do
  $mode
  start gnome-calculator gnome-calculator
  window_shot "gnome-calculator-$mode"
  stop_all
  start gtk4-widget-factory gtk4-widget-factory
  place 0 0 1400 820
  window_shot "widget-factory-$mode"
  stop_all
  start zenity zenity --forms --title="New contact" --text="Contact details" --add-entry="First name" \
    --add-entry="Last name" --add-entry="Email" --add-combo="Group" --combo-values="Family|Work|Friends"
  keys Tab
  type_text "Mara"
  window_shot "zenity-forms-$mode"
  stop_all
done

light
start designer /usr/lib/qt6/bin/designer
win=$(xdotool search --onlyvisible --name "New Form" | tail -1)
window_shot designer-newform-light
stop_all
dark
start designer /usr/lib/qt6/bin/designer
keys Escape
keys alt+s
keys Return
sleep 1
win=$(xdotool search --onlyvisible --name "Preferences" | tail -1)
window_shot designer-preferences-dark
stop_all

light
start NEdit nedit "$work/notes.txt"
keys ctrl+f
win=$(xdotool search --onlyvisible --name "Find" | tail -1)
type_text "budget"
window_shot nedit-find-light
stop_all
dark
start NEdit nedit "$work/notes.txt"
keys ctrl+r
win=$(xdotool search --onlyvisible --name "Replace" | tail -1)
window_shot nedit-replace-dark
stop_all

light
start Lxappearance lxappearance
window_shot lxappearance-light
stop_all
dark
start Gtk-demo gtk-demo
place 100 100 700 500
window_shot gtk2-demo-dark
stop_all

for mode in light dark; do
  $mode
  start name:Untitled.fl fluid "${fltk[@]}"
  keys alt+shift+p
  win=$(xdotool search --onlyvisible --name "GUI Settings" | tail -1)
  window_shot "fluid-settings-$mode"
  stop_all
done

# Screen captures: overlapping windows, then open menus.
light
start gnome-calculator gnome-calculator
place 60 60
start NEdit nedit "$work/notes.txt"
place 330 200 700 420
start Lxappearance lxappearance
place 900 380
screen_shot screen-desk-light
stop_all
dark
# Qt Designer opens maximised, beneath the others.
start designer /usr/lib/qt6/bin/designer
keys Escape
start NEdit nedit "$work/notes.txt"
place 120 120 760 480
start gnome-calculator gnome-calculator
place 700 80
screen_shot screen-desk-dark
stop_all

light
start NEdit nedit "$work/notes.txt"
place 200 150 700 420
front
click 20 12
screen_shot screen-menu-nedit-light
stop_all
start designer /usr/lib/qt6/bin/designer
keys Escape
win=$(xdotool search --onlyvisible --name "^Qt Designer$" | tail -1)
front
keys alt+f
screen_shot screen-menu-designer-light
stop_all
dark
start gnome-calculator gnome-calculator
place 300 200
start name:Untitled.fl fluid "${fltk[@]}"
place 800 200
front
keys alt+e
screen_shot screen-menu-fluid-dark
stop_all
start gtk4-widget-factory gtk4-widget-factory
place 0 0 1400 820
front
click 1245 26
screen_shot screen-menu-factory-dark
stop_all

mv "$out/windows.tsv.new" "$out/windows.tsv"

#!/usr/bin/env bash
# Captures the screenshots of the fourth labelled click set (tuned on):
# applications that no other set shows, of GTK 3 (Geany, YAD), GTK 4
# (libadwaita), Motif (mgdiff), Qt 6 and Qt 5, light and dark, window captures
# (the client area) and screen captures of overlapping windows and open menus.
# For a screen capture it writes the windows at the moment of the capture to
# windows.tsv (see ../label-stack.py). Run inside scripts/xsession.sh; writes
# next to this script, or into the folder given as $1. The click points and
# texts in clicks.tsv were read off these images: check them after a new
# capture.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here}
apps=(xdotool imagemagick x11-utils dbus-daemon geany yad gnome-text-editor mgdiff xfonts-base linguist-qt6 qps qt5ct)
source "$here/../label-capture.sh"
# mgdiff wants the misc bitmap fonts, which may arrive after the server started.
xset +fp /usr/share/fonts/X11/misc 2>/dev/null || true
xset fp rehash
mkdir -p "$XDG_CONFIG_HOME/qt5ct" "$work/docs"
printf 'Shopping list\n- milk\n- bread\n' >"$work/docs/notes.txt"
printf 'Shopping list\n- milk\n- eggs\n- bread\n- tea\n' >"$work/docs/notes-new.txt"

yad_form() {
  start Yad yad --title "New account" --form --field "Full name" --field "Email" --field "Password:H" \
    --field "Account type:CB" --field "Send me the newsletter:CHK" --field "Start at login:CHK" \
    "Ada Lovelace" "ada@example.org" "secret" "Personal!Work!Family" TRUE FALSE \
    --button "Help:2" --button "Cancel:1" --button "Create:0"
}
mgdiff() { start name:mgdiff /usr/bin/mgdiff "$work/docs/notes.txt" "$work/docs/notes-new.txt"; }
linguist() { start name:'Qt Linguist' /usr/lib/qt6/bin/linguist; }
# Window captures.
for mode in light dark; do
  $mode
  qt5 $mode
  start Geany geany -i -c "$work/geany" "$work/docs/notes.txt"
  place 0 0 900 600
  window_shot "geany-$mode"
  open_with Preferences ctrl+alt+p
  window_shot "geany-preferences-$mode"
  stop_all
  start gnome-text-editor gnome-text-editor -s "$work/docs/notes.txt"
  place 0 0 800 560
  window_shot "text-editor-$mode"
  stop_all
  yad_form
  window_shot "yad-form-$mode"
  stop_all
  mgdiff
  place 0 0 800 500
  window_shot "mgdiff-$mode"
  stop_all
  linguist
  place 0 0 900 600
  window_shot "linguist-$mode"
  stop_all
  start qps qps
  place 0 0 800 560
  window_shot "qps-$mode"
  stop_all
done

# Screen captures: overlapping windows, then open menus.
dark
qt5 dark
mgdiff
place 0 0 800 500
linguist
place 500 150 900 600
yad_form
place 1200 500
screen_shot screen-desk-dark
stop_all
light
start Geany geany -i -c "$work/geany" "$work/docs/notes.txt"
place 200 100 900 600
keys alt+e
screen_shot screen-menu-geany-light
stop_all
dark
linguist
place 300 150 900 600
keys alt+f
screen_shot screen-menu-linguist-dark
stop_all

mv "$out/windows.tsv.new" "$out/windows.tsv"

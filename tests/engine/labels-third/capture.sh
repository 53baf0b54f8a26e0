#!/usr/bin/env bash
# Captures the screenshots of the third labelled click set (tuned on):
# applications that no other set shows, of FOX, Xaw3d, Tk (ttk), GTK 3, GTK 4
# (libadwaita), Qt 5 and a GTK dialog tool, light and dark, window captures
# (the client area) and screen captures of overlapping windows and open menus.
# For a screen capture it writes the windows at the moment of the capture to
# windows.tsv (see ../label-stack.py). Run inside scripts/xsession.sh; writes
# next to this script, or into the folder given as $1. The click points and
# texts in clicks.tsv were read off these images: check them after a new
# capture.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here}
apps=(xdotool imagemagick x11-utils dbus-daemon xfe xfig idle3 transmission-gtk qpdfview qt5ct ghex gxmessage)
source "$here/../label-capture.sh"
mkdir -p "$XDG_CONFIG_HOME/xfe" "$XDG_CONFIG_HOME/qt5ct" "$work/docs/Projects" "$work/docs/Invoices"
for f in report.txt budget.ods notes.md photo.png; do echo "draft" >"$work/docs/$f"; done

# FOX takes its palette from its own settings file.
fox() {
  if [ "$1" = dark ]; then
    printf '[SETTINGS]\nbasecolor=#2b2b2b\nbordercolor=#101010\nbackcolor=#1e1e1e\nforecolor=#e6e6e6\nhilitecolor=#4a4a4a\nshadowcolor=#151515\nselforecolor=#ffffff\nselbackcolor=#4a6984\nlistbackcolor=#1e1e1e\nlistforecolor=#e6e6e6\n'
  else
    printf '[SETTINGS]\n'
  fi >"$XDG_CONFIG_HOME/xfe/xferc"
}
# Xfe warns first when it runs as root.
xfe_main() {
  start Xfe xfe "$work/docs"
  keys Return
  win=$(xdotool search --onlyvisible --class Xfe | tail -1)
}
# Started without its wrapper script, which would outlive it.
xfig_main() {
  start name:Xfig.3 env LC_CTYPE=C /usr/libexec/xfig/xfig
}
# Transmission asks for consent first; with a name, that notice is shot.
transmission_main() {
  rm -rf "$XDG_CONFIG_HOME/transmission"
  start Transmission-gtk transmission-gtk
  local w
  for w in $(xdotool search --onlyvisible --class Transmission-gtk); do
    [ -n "$(xdotool getwindowname "$w")" ] || win=$w
  done
  [ $# -eq 0 ] || window_shot "$1"
  keys Return
  win=$(xdotool search --onlyvisible --name '^Transmission$' | tail -1)
}
# ghex with its main menu open (a button in the header bar).
ghex_menu() {
  start ghex ghex
  place 0 0 800 600
  front
  xdotool mousemove 640 26 click 1
  sleep 1
}

# Window captures.
for mode in light dark; do
  $mode
  fox $mode
  qt5 $mode
  xfe_main
  place 0 0 900 600
  window_shot "xfe-$mode"
  open_with Preferences alt+e Up Return
  window_shot "xfe-preferences-$mode"
  stop_all
  # Xfig keeps its own colours whatever the resources say.
  if [ $mode = light ]; then
    xfig_main
    window_shot xfig-light
    stop_all
  fi
  start name:IDLE /usr/bin/idle
  open_with Settings alt+o Return
  window_shot "idle-settings-$mode"
  stop_all
  transmission_main "transmission-notice-$mode"
  window_shot "transmission-$mode"
  open_with Preferences alt+e Up Return
  window_shot "transmission-preferences-$mode"
  stop_all
  start qpdfview qpdfview
  open_with Settings alt+e Up Return
  window_shot "qpdfview-settings-$mode"
  stop_all
  ghex_menu
  xdotool mousemove 603 460 click 1
  sleep 1.5
  win=$(xdotool search --onlyvisible --name Preferences | tail -1)
  window_shot "ghex-preferences-$mode"
  stop_all
  start Gxmessage gxmessage -title "Rename" -buttons "Rename:0,Keep both:1,Cancel:2" -entrytext "report-final.txt" \
    "A file named report.txt already exists in Documents."
  window_shot "gxmessage-rename-$mode"
  stop_all
done

# Screen captures: overlapping windows, then open menus.
light
fox light
qt5 light
xfig_main
place 0 0
transmission_main
place 700 160
start Gxmessage gxmessage -title "Rename" -buttons "Rename:0,Keep both:1,Cancel:2" -entrytext "report-final.txt" \
  "A file named report.txt already exists in Documents."
place 1100 500
screen_shot screen-desk-light
stop_all
dark
fox dark
qt5 dark
start qpdfview qpdfview
place 500 100 900 700
xfe_main
place 60 60 800 560
start ghex ghex
place 1000 400 800 600
screen_shot screen-desk-dark
stop_all

xfe_main
place 200 150 800 560
keys alt+e
screen_shot screen-menu-xfe-dark
stop_all
light
start name:IDLE /usr/bin/idle
place 300 120
keys alt+o
screen_shot screen-menu-idle-light
stop_all
dark
qt5 dark
start qpdfview qpdfview
place 250 100 700 600
keys alt+e
screen_shot screen-menu-qpdfview-dark
stop_all
transmission_main
place 300 200
keys alt+t
screen_shot screen-menu-transmission-dark
stop_all
ghex_menu
screen_shot screen-menu-ghex-dark
stop_all

mv "$out/windows.tsv.new" "$out/windows.tsv"

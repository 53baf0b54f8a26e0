#!/usr/bin/env bash
# Captures the screenshots of the held-out labelled click set: applications
# that neither tuning set (../labels, ../labels-second) shows, of GTK 3, Qt 6,
# GTK 2, Motif and wxWidgets and a GTK dialog tool, light and dark, window
# captures (the client area) and screen captures of overlapping windows and open
# menus. For a screen capture it writes the windows at the moment of the
# capture to windows.tsv (see ../label-stack.py). Run inside
# scripts/xsession.sh; writes next to this script, or into the folder given as
# $1. The click points and texts in clicks.tsv were read off these images:
# check them after a new capture.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here}
apps=(xdotool imagemagick x11-utils dbus-daemon gtk-3-examples yad qt6ct hexchat grace wxhexeditor)
source "$here/../label-capture.sh"
# HexChat warns first when it runs as root, then lists its networks.
hexchat_networks() {
  start Hexchat hexchat
  keys Return
  sleep 1
  win=$(xdotool search --onlyvisible --name "Network List" | tail -1)
}

yad_form() {
  start Yad yad --form --title="Connect" --text="Server account" --field="Server" --field="Port:NUM" \
    --field="User name" --field="Password:H" --field="Protocol:CB" --field="Remember password:CHK" \
    --field="Use secure connection:CHK" "" "21" "" "" "FTP!SFTP!WebDAV" FALSE TRUE
}

# Window captures.
for mode in light dark; do
  $mode
  start Gtk3-widget-factory gtk3-widget-factory
  place 0 0 1300 800
  window_shot "gtk3-factory-$mode"
  stop_all
  yad_form
  keys Tab Tab Tab
  type_text "jo.hansen"
  window_shot "yad-connect-$mode"
  stop_all
  start qt6ct qt6ct
  window_shot "qt6ct-appearance-$mode"
  stop_all
  hexchat_networks
  window_shot "hexchat-networks-$mode"
  stop_all
done

light
start XmGrace xmgrace
window_shot grace-main-light
stop_all
start XmGrace xmgrace
front
click 137 15
click 180 73
win=$(xdotool search --onlyvisible --name "Grace: Graph" | tail -1)
window_shot grace-graph-light
stop_all

# Screen captures: overlapping windows, then open menus.
light
start XmGrace xmgrace
place 40 40
start qt6ct qt6ct
place 700 120
hexchat_networks
place 420 300
screen_shot screen-desk-light
stop_all
dark
start Gtk3-widget-factory gtk3-widget-factory
place 0 0 1300 800
yad_form
place 900 300
screen_shot screen-desk-dark
stop_all

light
start XmGrace xmgrace
place 100 100
front
click 21 15
screen_shot screen-menu-grace-light
stop_all
dark
start wxHexEditor wxHexEditor
place 200 120 900 600
front
keys alt+f
screen_shot screen-menu-hexeditor-dark
stop_all
light
start wxHexEditor wxHexEditor
place 200 120 900 600
screen_shot screen-hexeditor-light
stop_all

mv "$out/windows.tsv.new" "$out/windows.tsv"

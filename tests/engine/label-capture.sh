# Shared by the capture.sh scripts of the labelled click sets: a session of
# their own (home, settings, session bus), helpers that start, place, drive and
# shoot windows, and light and dark themes for GTK 2/3/4, Qt 6 (qt6ct), Motif,
# Xaw and FLTK. Source it with $out (the folder written) and $apps (the Debian
# packages needed, installed when missing) set; it writes $out/windows.tsv.new,
# which the script moves into place at its end.
source "$(dirname "${BASH_SOURCE[0]}")/label-apps.sh"

work=$(mktemp -d)
pids=()
stop_all() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  pids=()
  sleep 0.3
}
bus_pid=""
cleanup() {
  stop_all
  [ -z "$bus_pid" ] || kill "$bus_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export HOME=$work XDG_CONFIG_HOME=$work/config NO_AT_BRIDGE=1 GTK_A11Y=none GSETTINGS_BACKEND=memory
mkdir -p "$XDG_CONFIG_HOME"
# GTK 4 applications want a session bus.
bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1)
export DBUS_SESSION_BUS_ADDRESS=$(echo "$bus" | head -1)
bus_pid=$(echo "$bus" | tail -1)
printf '%s\n' '# The windows of each screen capture, topmost first: image, client area (x, y, width, height in' \
  '# image pixels), and the decoration around it (left, right, top, bottom). Written by capture.sh.' \
  >"$out/windows.tsv.new"

# start WHICH COMMAND...: starts the command and sets $win to its newest
# visible window of WM_CLASS WHICH, or titled TITLE when WHICH is name:TITLE.
start() {
  local by=(--class "$1")
  [[ $1 != name:* ]] || by=(--name "${1#name:}")
  shift
  xdotool mousemove 1919 1079
  local before
  before=$(xdotool search --onlyvisible "${by[@]}" 2>/dev/null || true)
  "$@" >/dev/null 2>&1 &
  pids+=($!)
  win=""
  for _ in $(seq 150); do
    win=$(xdotool search --onlyvisible "${by[@]}" 2>/dev/null | grep -vxF "${before:-none}" | tail -1 || true)
    [ -n "$win" ] && break
    sleep 0.1
  done
  if [ -z "$win" ]; then
    echo "no window for ${by[*]}" >&2
    return 1
  fi
  sleep 1.5
}
# place X Y [W H]: moves (and sizes) $win.
place() {
  xdotool windowmove "$win" "$1" "$2"
  [ $# -lt 4 ] || xdotool windowsize "$win" "$3" "$4"
  sleep 1
}
front() {
  xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
  sleep 0.5
}
# keys KEY...: types the keys into $win.
keys() {
  front
  xdotool key --delay 80 "$@"
  sleep 1
}
# qt5 light|dark: the palette Qt 5 applications take from qt5ct (the caller
# installs qt5ct and makes $XDG_CONFIG_HOME/qt5ct).
qt5() {
  export QT_QPA_PLATFORMTHEME=qt5ct
  if [ "$1" = dark ]; then
    printf '[Appearance]\ncolor_scheme_path=/usr/share/qt5ct/colors/darker.conf\ncustom_palette=true\nstyle=Fusion\n'
  else
    printf '[Appearance]\ncustom_palette=false\nstyle=Fusion\n'
  fi >"$XDG_CONFIG_HOME/qt5ct/qt5ct.conf"
}
# open_with NAME KEYS...: types the keys (a menu's item) into $win and takes
# the window named NAME that they open.
open_with() {
  local name=$1
  shift
  keys "$@"
  sleep 1
  win=$(xdotool search --onlyvisible --name "$name" | tail -1)
}
type_text() {
  xdotool type --delay 40 "$1"
  sleep 0.5
}
# window_shot NAME: the client area of $win.
window_shot() {
  xdotool mousemove 1919 1079
  sleep 1
  import -window "$win" -strip "PNG24:$out/$1.png"
  echo "$1: $(identify -format '%wx%h' "$out/$1.png")"
}
# screen_shot NAME: the whole screen, and its windows in windows.tsv.
screen_shot() {
  sleep 1
  import -window root -strip "PNG24:$out/$1.png"
  "$(dirname "${BASH_SOURCE[0]}")/label-stack.py" "$1.png" >>"$out/windows.tsv.new"
  echo "$1: $(identify -format '%wx%h' "$out/$1.png")"
}
# click X Y: a left click at a position in $win.
click() {
  xdotool mousemove --window "$win" "$1" "$2" click 1
  sleep 1
}

light() {
  echo "" | xrdb -load -
  export GTK_THEME=Adwaita ADW_DEBUG_COLOR_SCHEME=prefer-light GTK2_RC_FILES=$work/light.gtkrc
  export QT_QPA_PLATFORMTHEME=qt6ct QT_STYLE_OVERRIDE=Fusion
  printf '[Appearance]\ncustom_palette=false\nstyle=Fusion\n' >"$XDG_CONFIG_HOME/qt6ct/qt6ct.conf"
  fltk=()
}
dark() {
  printf '%s\n' '*background: #2b2b2b' '*foreground: #e6e6e6' '*selectBackground: #4a6984' \
    '*activeBackground: #3c3c3c' '*activeForeground: #ffffff' '*troughColor: #1e1e1e' \
    '*XmText*background: #1e1e1e' '*XmTextField*background: #1e1e1e' '*topShadowColor: #4a4a4a' \
    '*bottomShadowColor: #151515' | xrdb -load -
  export GTK_THEME=Adwaita:dark ADW_DEBUG_COLOR_SCHEME=prefer-dark GTK2_RC_FILES=$work/dark.gtkrc
  export QT_QPA_PLATFORMTHEME=qt6ct QT_STYLE_OVERRIDE=Fusion
  printf '[Appearance]\ncolor_scheme_path=/usr/share/qt6ct/colors/darker.conf\ncustom_palette=true\nstyle=Fusion\n' \
    >"$XDG_CONFIG_HOME/qt6ct/qt6ct.conf"
  fltk=(-bg '#2b2b2b' -bg2 '#1e1e1e' -fg '#e6e6e6')
}
mkdir -p "$XDG_CONFIG_HOME/qt6ct"
: >"$work/light.gtkrc"
cat >"$work/dark.gtkrc" <<'GTKRC'
style "dark" {
  bg[NORMAL] = "#2b2b2b"  bg[PRELIGHT] = "#3c3c3c"  bg[ACTIVE] = "#353535"  bg[SELECTED] = "#4a6984"
  fg[NORMAL] = "#e6e6e6"  fg[PRELIGHT] = "#ffffff"  fg[ACTIVE] = "#e6e6e6"  fg[SELECTED] = "#ffffff"
  base[NORMAL] = "#1e1e1e"  text[NORMAL] = "#e6e6e6"  base[SELECTED] = "#4a6984"  text[SELECTED] = "#ffffff"
}
class "GtkWidget" style "dark"
GTKRC

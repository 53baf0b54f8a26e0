#!/usr/bin/env bash
# Runs a command inside a fresh Xvfb display with openbox as window manager.
# Usage: xsession.sh COMMAND [ARGS...]
# Fails (status 125, before running the command) when Xvfb or openbox does not
# come up, with the end of its log.
set -euo pipefail
xvfb_log=$(mktemp /tmp/zova-xvfb-XXXXXX.log)
wm_log=${xvfb_log/zova-xvfb/zova-openbox}
display_file=$(mktemp)
wm_pid=
cleanup() {
  kill $wm_pid "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -f "$display_file" "$xvfb_log" "$wm_log"
}
# Waits up to 10 s for the check to pass while the process lives.
come_up() {
  local pid=$1
  shift
  for _ in $(seq 200); do
    "$@" && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}
give_up() {
  echo "xsession.sh: $1 did not come up${display_num:+ on :$display_num}; the end of its log:" >&2
  tail -n 20 "$2" >&2 || true
  cleanup
  exit 125
}

# Xvfb picks a free display itself and writes its number once it accepts
# connections, so sessions started at the same moment never share a display.
# ZOVA_TEST_DISPLAY asks for one display number instead.
display_arg=(-displayfd 3)
[ -n "${ZOVA_TEST_DISPLAY:-}" ] && display_arg=(":$ZOVA_TEST_DISPLAY")
Xvfb "${display_arg[@]}" -screen 0 1920x1080x24 -nolisten tcp +extension Composite +extension RANDR \
  3>"$display_file" >"$xvfb_log" 2>&1 &
xvfb_pid=$!
trap cleanup EXIT
display_num=${ZOVA_TEST_DISPLAY:-}
display_ready() {
  [ -n "$display_num" ] || display_num=$(sed -n 1p "$display_file")
  [ -n "$display_num" ] && DISPLAY=":$display_num" xdpyinfo >/dev/null 2>&1
}
come_up "$xvfb_pid" display_ready || give_up Xvfb "$xvfb_log"
export DISPLAY=":$display_num"

openbox --sm-disable >"$wm_log" 2>&1 &
wm_pid=$!
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
come_up "$wm_pid" wm_ready || give_up openbox "$wm_log"

set +e
"$@"
status=$?
set -e
exit $status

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
  kill $wm_pid $xvfb_pid 2>/dev/null || true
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
  if [ "$2" != "$xvfb_log" ]; then
    echo "xsession.sh: the end of Xvfb's log:" >&2
    tail -n 20 "$xvfb_log" >&2 || true
  fi
  cleanup
  exit 125
}

# Each try takes a random display number far from the usual low ones, since
# another session (possibly with its own /tmp) may hold a low one; Xvfb writes
# the number once it accepts connections. A try whose server dies (its display
# was taken after all) is given up for another number. ZOVA_TEST_DISPLAY asks
# for one display number instead.
trap cleanup EXIT
xvfb_pid=
display_num=
display_ready() { [ -s "$display_file" ] && DISPLAY=":$display_num" xdpyinfo >/dev/null 2>&1; }
for _ in $(seq 8); do
  display_num=${ZOVA_TEST_DISPLAY:-$((1000 + (RANDOM * 32768 + RANDOM) % 30000))}
  if [ -z "${ZOVA_TEST_DISPLAY:-}" ] &&
    { [ -e "/tmp/.X11-unix/X$display_num" ] || [ -e "/tmp/.X$display_num-lock" ]; }; then
    continue
  fi
  : >"$display_file"
  Xvfb ":$display_num" -displayfd 3 -noreset -screen 0 1920x1080x24 -nolisten tcp \
    +extension Composite +extension RANDR 3>"$display_file" >"$xvfb_log" 2>&1 &
  xvfb_pid=$!
  if come_up "$xvfb_pid" display_ready && kill -0 "$xvfb_pid" 2>/dev/null; then
    break
  fi
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
  [ -z "${ZOVA_TEST_DISPLAY:-}" ] || break
done
[ -n "$xvfb_pid" ] || give_up Xvfb "$xvfb_log"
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

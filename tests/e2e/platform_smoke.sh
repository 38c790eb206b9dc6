#!/usr/bin/env bash
# Runs the probe in a real X server: finds its window, sends keys and a click
# with xdotool, checks the bytes and the mouse state that arrived and a pixel
# of a screenshot. Every wait is bounded.
# Usage: platform_smoke.sh PROBE WORKDIR [PLATFORM_DEMO]
set -euo pipefail
probe=$1
work=$2
demo=${3:-}
mkdir -p "$work"
log=$work/probe.log
rm -f "$log"

fail() { echo "FAIL: $*" >&2; [ -f "$log" ] && sed 's/^/  log: /' "$log" >&2; exit 1; }

# Polls until a whole line of the log matches the extended regular expression, at most 10 s.
wait_for() {
  for _ in $(seq 200); do
    grep -qxE -- "$1" "$log" 2>/dev/null && return 0
    sleep 0.05
  done
  fail "no '$1' in the log"
}

window_of() {
  timeout 10 xdotool search --sync --onlyvisible --name '^Zorblatt$' | head -1
}

# Ends a program still running before the X server goes away under it
# (a program that loses its display mid-run may hang in its exit).
pid=""
stop() {
  [ -n "$pid" ] || return 0
  kill "$pid" 2>/dev/null || return 0
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.05; done
  kill -9 "$pid" 2>/dev/null || true
}
trap stop EXIT

"$probe" "$log" &
pid=$!
id=$(window_of) || fail "no window"
[ -n "$id" ] || fail "no window"
xdotool windowfocus "$id"
wait_for ready
grep -qx "buttons 2" "$log" || fail "mouse reset did not report two buttons"

# Keys: a plain key, two grey keys, Pause; each press and release in order.
# (Modifier keys are left out: xdotool adds presses of its own around them.)
xdotool key a
wait_for "key 9E"
xdotool keydown Up
xdotool keyup Up
wait_for "key C8"
xdotool key KP_Enter
wait_for "key 9C"
xdotool key Pause
wait_for "key C5"
bytes=$(grep '^key' "$log" | awk '{print $2}' | tr '\n' ' ')
[ "$bytes" = "1E 9E E0 48 E0 C8 E0 1C E0 9C E1 1D 45 E1 9D C5 " ] || fail "key bytes were: $bytes"

# The mouse: the window's middle is the middle of the driver range.
eval "$(xdotool getwindowgeometry --shell "$id")"
# The program reads the buttons once a frame, as a menu does: hold the button
# until the press has been seen.
xdotool mousemove --window "$id" $((WIDTH / 4)) $((HEIGHT / 4))
wait_for "mouse 160 50 0"
xdotool mousemove --window "$id" $((WIDTH / 2)) $((HEIGHT / 2))
xdotool mousedown 1
wait_for "mouse [0-9]+ [0-9]+ 1"
xdotool mouseup 1
line=$(grep -E '^mouse [0-9]+ [0-9]+ 1$' "$log" | tail -1 || true)
[ -n "$line" ] || fail "no press of the left button"
read -r _ mx my _ <<<"$line"
[ "$mx" -ge 318 ] && [ "$mx" -le 322 ] && [ "$my" -ge 98 ] && [ "$my" -le 102 ] || fail "pointer at $mx,$my, not the middle"

# The picture: blue after the click, black bars beside a 4:3 picture are not sampled.
pixel=""
for _ in $(seq 100); do
  import -window "$id" "$work/shot.png"
  pixel=$(convert "$work/shot.png" -crop 1x1+$((WIDTH / 2))+$((HEIGHT / 2)) -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -1)
  [ "$pixel" = "#0000FF" ] && break
  sleep 0.05
done
[ "$pixel" = "#0000FF" ] || fail "the middle of the window is $pixel, not blue"

xdotool key Escape
for _ in $(seq 200); do kill -0 $pid 2>/dev/null || break; sleep 0.05; done
kill -0 $pid 2>/dev/null && fail "the probe did not end on Esc"
wait $pid || fail "the probe ended with status $?"
grep -qx "end" "$log" || fail "the probe did not end normally"

# Closing the window (SIGTERM is the same request) ends the program
# through its normal shutdown.
rm -f "$log"
"$probe" "$log" &
pid=$!
window_of >/dev/null || fail "no window for the close request"
wait_for ready
kill -TERM $pid
for _ in $(seq 200); do kill -0 $pid 2>/dev/null || break; sleep 0.05; done
kill -0 $pid 2>/dev/null && fail "the probe did not end on the close request"
status=0
wait $pid || status=$?
[ "$status" = 3 ] || fail "the close request ended the probe with status $status, not through its shutdown"
grep -qx "end" "$log" || fail "the probe did not reach its shutdown"

# The demonstration program: it opens its window and leaves on Esc.
if [ -n "$demo" ]; then
  "$demo" >"$work/demo.out" &
  pid=$!
  id=$(window_of) || fail "no demo window"
  xdotool windowfocus "$id"
  sleep 0.3
  xdotool key Escape
  for _ in $(seq 200); do kill -0 $pid 2>/dev/null || break; sleep 0.05; done
  kill -0 $pid 2>/dev/null && fail "the demo did not end on Esc"
  wait $pid || fail "the demo ended with status $?"
  grep -q "Platform demo ended." "$work/demo.out" || fail "the demo printed nothing"
fi
echo "platform smoke run passed"

#!/usr/bin/env bash
# The setup program's text at 960x720 (the default window here): the letters'
# strokes keep their full colour, one thin line of the font included, rather
# than being smoothed into the background. Checked against the program's own
# 640x400 picture, which Print Screen writes.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

start setup
find_window
[ "${W}x${H}" = 960x720 ] || fail "the window is ${W}x${H}, not 960x720"
tap Print
for _ in $(seq 100); do [ -s ZORB0000.PNG ] && break; sleep 0.05; done
[ -s ZORB0000.PNG ] || fail "Print Screen wrote no ZORB0000.PNG"
sleep 0.2
[ "$(identify -format '%wx%h' ZORB0000.PNG)" = 640x400 ] || fail "the text picture is not 640x400"
shot menu
# The menu: white title item and frame, grey items, the red "Exit", all inside the box.
for colour in '#FFFFFF' '#AAAAAA' '#AA0000'; do
  read -r n all <<<"$(python3 "$PIXELS" faded menu.png ZORB0000.PNG 220 90 419 250 "$colour")"
  [ "$all" -ge 100 ] || fail "the menu shows only $all pixels of $colour"
  [ "$n" = 0 ] || fail "$n of $all pixels of $colour show nowhere in full in the window"
done
tap Escape
wait_exit 20
[ "$RC" -eq 0 ] || fail "setup ended with $RC"
echo "ok: the setup text keeps its full colours at 960x720"

#!/usr/bin/env bash
# The menu's pointer starts at column 80, row 100, where the game puts it,
# though the system pointer rested elsewhere over the window when the game
# started: the system pointer is moved to that point of the picture once the
# window has the focus, so the two agree.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
write_hex ZORBLATT.CFG "$DEFAULT_CFG"

xdotool mousemove 900 700 # where the window will be, well away from that point
start zorblatt
menu_after_loading
cp poll.png menu.png

# The system pointer: the centre of driver unit (160, 100), within a pixel of
# the window point of game pixel (80, 100).
read -r wx wy <<<"$(xdotool getwindowgeometry "$WID" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')"
read -r px py <<<"$(xdotool getmouselocation | sed -n 's/x:\([0-9]*\) y:\([0-9]*\).*/\1 \2/p')"
read -r ex ey <<<"$(python3 "$PIXELS" window "$W" "$H" 80 100)"
dx=$((px - wx - ex)) dy=$((py - wy - ey))
[ "${dx#-}" -le 1 ] && [ "${dy#-}" -le 1 ] ||
  fail "the system pointer is at $((px - wx)),$((py - wy)) in the window, not at $ex,$ey"

# The menu's own pointer: its 5x5 shape at the hot spot (80, 100).
read -r -a p <<<"$(python3 "$PIXELS" at menu.png 80 100 83 100 81 101 80 103 83 103 84 104 84 100 82 101 81 102)"
for i in 1 2 3 4 5; do [ "${p[$i]}" = "${p[0]}" ] || fail "no pointer at 80,100 (${p[*]})"; done
for i in 6 7 8; do [ "${p[$i]}" != "${p[0]}" ] || fail "the pointer at 80,100 is not its shape (${p[*]})"; done

close_window
wait_exit 20
[ "$RC" -eq 0 ] || fail "zorblatt ended with $RC"
echo "ok: the menu's pointer and the system pointer start at column 80, row 100"

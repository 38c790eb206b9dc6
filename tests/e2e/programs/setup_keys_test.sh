#!/usr/bin/env bash
# Key bindings chosen in the setup program with real key presses (a letter,
# Right Shift, a grey arrow, and a cell of the second player) are what the file
# then holds, and what the game reads: the rebound key fly the UFOs.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

start setup
find_window
shot start
# Keyboard setup is the third entry.
after_change down1 tap Down
after_change down2 tap Down
after_change editor tap Return

# capture CELL_KEY: Enter opens the cell, then the key is held until it shows.
capture() {
  after_change "open" tap Return
  after_change "captured" tap "$1"
}
capture q                                  # player 1 up
after_change cell tap Down; capture Shift_R # player 1 down
after_change cell tap Down; capture Right   # player 1 left: the grey arrow
after_change cell tap Right; capture z      # player 2 left
after_change menu tap Escape
tap Escape
wait_exit 20
[ "$RC" -eq 0 ] || fail "setup ended with $RC"

# Offsets 67 + 5 * player + action (up, down, left, right, shoot).
keys=$(hex ZORBLATT.CFG | cut -c $((2 * 67 + 1))-$((2 * 82)))
expected="10364d4d36 111f2c200f 1725242630"
[ "$keys" = "${expected// /}" ] || fail "the keys in the file are $keys"
[ "$(stat -c %s ZORBLATT.CFG)" -eq 84 ] || fail "the file is not 84 bytes"

# The game reads them: Right Shift flies player 1 down from the top left
# corner, Z flies player 2 left from the bottom right one.
start zorblatt
menu_after_loading
click_at 261 60   # the first level
after_change started click_at 150 166
wait_until 20 "the arena after its fade" settled 0 9 319 199
cp poll.png still.png
# hold_moves KEY X0 Y0 X1 Y1: holding KEY changes the arena inside the box.
hold_moves() {
  shot still
  xdotool keydown "$1" sleep 0.5 keyup "$1"
  shot moved
  [ "$(diffbox still moved "${@:2}")" != none ] || fail "holding $1 moved nothing in $*"
}
hold_moves Shift_R 0 9 80 80
hold_moves z 200 120 319 199
tap Escape
wait_until 20 "the scoring table" settled 0 0 319 199
close_window
wait_exit 20
[ "$RC" -eq 0 ] || fail "zorblatt ended with $RC"
echo "ok: the keys chosen in setup are in the file and fly the UFOs"

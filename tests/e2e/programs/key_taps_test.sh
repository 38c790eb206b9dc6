#!/usr/bin/env bash
# Keys tapped so briefly that the press and the release reach the program
# together (xdotool without a delay): the setup program binds Pause (whose
# bytes always come at once) and Backspace, and in a round a tap of P pauses
# and a tap of Esc ends it.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

quick_tap() { xdotool key --delay 0 "$1"; }

# named ROW: the key cell of player 1 in that text row shows a name past its
# first character (a blank cell under capture shows none).
named() { [ "$(colours poll 96 $((8 * $1)) 139 $((8 * $1 + 7)) | wc -w)" -ge 3 ]; }

start setup
find_window
after_change down1 tap Down
after_change down2 tap Down
after_change editor tap Return
after_change open tap Return
quick_tap Pause # player 1 up
wait_until 10 "the name of the Pause key's code in its cell" named 18
after_change cell tap Down
after_change open2 tap Return
quick_tap BackSpace # player 1 down
wait_until 10 "the name of a quick tap's key in its cell" named 19
after_change menu tap Escape
tap Escape
wait_exit 20
[ "$RC" -eq 0 ] || fail "setup ended with $RC"
keys=$(hex ZORBLATT.CFG | cut -c $((2 * 67 + 1))-$((2 * 69)))
[ "$keys" = 450e ] || fail "the first two keys in the file are $keys, not Num Lock's 45 and Backspace's 0e"
echo "ok: Pause and a quick tap are bound"

start zorblatt
menu_after_loading
click_at 261 60
after_change started click_at 150 166
wait_until 20 "the arena after its fade" settled 0 9 319 199
cp poll.png still.png

# paused_shuffle: the pause has rolled strips of the picture about.
paused_shuffle() {
  local d
  read -r -a d <<<"$(diffbox still poll 0 0 319 199)"
  [ "${d[0]}" != none ] && [ "${d[4]}" -ge 2000 ]
}
# white: the explosion's fade has reached white.
white() { [ "$(convert poll.png -format '%[fx:int(100*mean)]' info:)" -ge 90 ]; }

quick_tap p
wait_until 10 "the pause after a tap of P" paused_shuffle
# The pause looks at P once per step of its shuffle: a hold ends it.
xdotool keydown p sleep 0.4 keyup p
wait_until 10 "the arena again after the pause" settled 0 9 319 199
# Keys are read again once the music has faded back in and the clock runs.
cp poll.png resumed.png
clock_runs() { [ "$(diffbox resumed poll 140 0 200 8)" != none ]; }
wait_until 10 "the clock to run again" clock_runs
quick_tap Escape
# A loaded machine runs the game clock slower than the wall clock: a wide bound.
wait_until 30 "the explosion after a tap of Esc" white
wait_until 20 "the scoring table" settled 0 0 319 199
close_window
wait_exit 20
[ "$RC" -eq 0 ] || fail "zorblatt ended with $RC"
echo "ok: a tap of P pauses a round and a tap of Esc ends it"

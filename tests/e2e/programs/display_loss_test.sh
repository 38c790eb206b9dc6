#!/usr/bin/env bash
# The X server ends under a running program: the program says so in one line on
# stderr and leaves through its normal shutdown at once (the game writes its
# options back and prints the credits, the setup program saves as Esc does).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

# lose_display PROGRAM: ends the program's X server; the program must end by itself.
lose_display() {
  kill "$XPID"
  wait_exit 3
  [ "$RC" -eq 0 ] || fail "$1 ended with $RC after losing its display"
  [ "$(wc -l <"$1.err")" -eq 1 ] || fail "$1 wrote $(wc -l <"$1.err") lines to stderr, not one"
  grep -q "^Zorblatt: lost the connection to the display :[0-9]*; " "$1.err" || fail "$1 did not report the loss"
}

# The game in a round, after three players were chosen in the menu.
own_xserver
write_hex ZORBLATT.CFG "$DEFAULT_CFG"
start zorblatt
menu_after_loading
after_change three click_at 54 45
click_at 261 60
after_change started click_at 150 166
lose_display zorblatt
grep -qF "Read README.TXT for more information and help." zorblatt.out || fail "no credits after losing the display"
[ "$(hex ZORBLATT.CFG)" = "03${DEFAULT_CFG:2}" ] || fail "the game wrote $(hex ZORBLATT.CFG)"

# The setup program in its menu.
own_xserver
rm ZORBLATT.CFG
start setup
find_window
lose_display setup
[ "$(hex ZORBLATT.CFG)" = "$DEFAULT_CFG" ] || fail "setup wrote $(hex ZORBLATT.CFG)"
echo "ok: both programs end through their shutdown when the display goes away"

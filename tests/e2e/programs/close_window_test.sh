#!/usr/bin/env bash
# Closing the window ends the game the normal way, in the menu and in a round:
# exit 0, the credits, the options written back. The setup program saves too.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

# ends_cleanly WHERE: after the close request, the program's normal shutdown.
ends_cleanly() {
  close_window
  wait_exit 20
  [ "$RC" -eq 0 ] || fail "closed $1: zorblatt ended with $RC"
  grep -qF "Read README.TXT for more information and help." zorblatt.out || fail "closed $1: no credits"
  [ "$(stat -c %s ZORBLATT.CFG)" -eq 84 ] || fail "closed $1: the configuration is not 84 bytes"
}

to_menu() {
  start zorblatt
  find_window
  wait_until 20 "the loading screen's prompt" loading_prompt
  tap space
  wait_until 20 "the menu" in_menu
}

# In the menu, after choosing three players: the choice is written back.
write_hex ZORBLATT.CFG "$DEFAULT_CFG"
to_menu
after_change three click_at 54 45
ends_cleanly "in the menu"
[ "$(hex ZORBLATT.CFG)" = "03${DEFAULT_CFG:2}" ] || fail "closed in the menu: ZORBLATT.CFG holds $(hex ZORBLATT.CFG)"

# In a round.
write_hex ZORBLATT.CFG "$DEFAULT_CFG"
to_menu
click_at 261 60
after_change started click_at 150 166
wait_until 20 "the arena after its fade" settled 0 9 319 199
ends_cleanly "in a round"
[ "$(hex ZORBLATT.CFG)" = "$DEFAULT_CFG" ] || fail "closed in a round: ZORBLATT.CFG holds $(hex ZORBLATT.CFG)"

# The setup program, closed in its menu, saves the way Esc does.
rm ZORBLATT.CFG
start setup
find_window
close_window
wait_exit 20
[ "$RC" -eq 0 ] || fail "closed setup ended with $RC"
[ "$(hex ZORBLATT.CFG)" = "$DEFAULT_CFG" ] || fail "closed setup wrote $(hex ZORBLATT.CFG)"
echo "ok: closing the window ends both programs cleanly"

#!/usr/bin/env bash
# One person against the computer: clicks on the labels "Player2" and
# "Player3" make them computer players (their name fields change; "Player3"
# cycles with two players too), a round on the open level ARENA starts, the
# person's held key flies player 1 while player 2 moves on its own, and the
# match ends at the final standings; "Exit game" then writes ZORBPREF.TXT with
# the choice. Two players: a person who sits still against two computers
# always has the bomb handed to them, and the 7, 7, 0 tie adds rounds for ever.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
write_hex ZORBLATT.CFG "$DEFAULT_CFG"

start zorblatt
menu_after_loading
cp poll.png menu.png

after_change cpu2 click_at 20 63
[ "$(diffbox menu cpu2 68 60 129 67)" != none ] || fail "player 2's name field did not change"
[ "$(diffbox menu cpu2 68 51 129 58)" = none ] || fail "player 1's name field changed"
after_change cpu3 click_at 20 72
[ "$(diffbox cpu2 cpu3 68 69 129 76)" != none ] || fail "player 3's name field did not change"
# ARENA, the first level of the list: open, no teleporters, so that only UFOs move in it at first.
after_change level click_at 261 60
after_change minutes click_at 80 99
type_keys 1 Return
wait_until 10 "the round length" settled 0 0 319 199

after_change started click_at 150 166
wait_until 20 "the arena" bash -c "[ \"\$(python3 '$PIXELS' count poll.png 0 9 319 199 '$MENU_FILL')\" -lt 100 ]"
sleep 1.2
shot early
# The right half, far from player 1's corner: the computer UFO starts there.
moved_alone() { [ "$(diffbox early poll 170 9 319 199)" != none ]; }
wait_until 10 "the computer UFO to move" moved_alone
shot still
xdotool keydown Down sleep 0.6 keyup Down
shot held
[ "$(diffbox still held 0 9 100 80)" != none ] || fail "holding Down did not fly player 1"

# Tables until the standings: a tie adds a round of its own minute.
# A table or the standings: many colours and not a pixel changed for longer
# than the round clock ever stands still (the arena may pause its UFOs).
table_shown() {
  shot still1
  sleep 1.3
  shot poll
  [ "$(diffbox still1 poll 0 0 319 199)" = none ] && [ "$(colours poll 0 0 319 199 | wc -w)" -ge 4 ]
}
next_screen() { table_shown && [ "$(diffbox table poll 0 0 319 199)" != none ]; }
wait_until 100 "the first scoring table" table_shown
cp poll.png table.png
for round in 1 2 3 4; do
  tap space
  wait_until 100 "the screen after table $round" next_screen
  read -r -a d <<<"$(diffbox table poll 0 0 319 199)"
  if [ "${d[4]}" -gt 8000 ]; then
    cp poll.png standings.png
    break
  fi
  cp poll.png table.png # the table of a tie round
done
[ -f standings.png ] || fail "no standings"
tap space
wait_until 20 "the menu after the standings" in_menu
click_at 150 154
wait_exit 20
[ "$RC" -eq 0 ] || fail "zorblatt ended with $RC"
grep -q '^player2 = easy$' ZORBPREF.TXT || fail "ZORBPREF.TXT does not keep player 2's choice"
grep -q '^player3 = easy$' ZORBPREF.TXT || fail "ZORBPREF.TXT does not keep player 3's choice"
grep -q '^player1 = person$' ZORBPREF.TXT || fail "ZORBPREF.TXT changed player 1"
cfg=$(hex ZORBLATT.CFG)
[ "${#cfg}" -eq 168 ] || fail "ZORBLATT.CFG is not 84 bytes"
[ "${cfg:74}" = "${DEFAULT_CFG:74}" ] || fail "the keys and volumes changed"
echo "ok: one person against a computer player"

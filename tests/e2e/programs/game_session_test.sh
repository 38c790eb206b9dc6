#!/usr/bin/env bash
# A whole session of the game: the loading screen, the menu (labels, pointer,
# level list, player count, round length), a three-player round in which a
# held key flies a UFO, Esc, the explosion, the tied table left with Esc; then
# a two-player round, its table, the standings, the menu again, "Exit game",
# the credits, exit 0 and the options written back.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
write_hex ZORBLATT.CFG "$DEFAULT_CFG"

start zorblatt
find_window
wait_until 20 "the loading screen's prompt" loading_prompt
[ "$(colours poll 0 0 319 60 | wc -w)" -ge 8 ] || fail "the loading picture is not shown"
tap space
wait_until 20 "the menu" in_menu
cp poll.png menu.png

# Labels: the first stroke of each, in the plain colour with its outline left of it.
for y in 54 63 72 81 90 99; do
  [ "$(at menu 5 "$y") $(at menu 4 "$y")" = "$MENU_FILL $MENU_OUTLINE" ] || fail "no label stroke at 5,$y"
done
# The level list: rows of names from 251,58 on, 7 pixels apart.
for row in 0 1 2; do
  y=$((61 + 7 * row))
  [ "$(count menu 251 $((y - 3)) 298 $((y + 3)) "$MENU_FILL")" -ge 10 ] || fail "no level name in row $row"
done

# The pointer: its 5x5 shape at the hot spot, gone again when it moves on.
move_to 100 120
wait_until 10 "the pointer" bash -c "[ \"\$(python3 '$PIXELS' at poll.png 100 120)\" != \"\$(python3 '$PIXELS' at '$WORK/menu.png' 100 120)\" ]"
cp poll.png pointer.png
read -r -a p <<<"$(python3 "$PIXELS" at pointer.png 100 120 103 120 101 121 100 123 103 123 104 124 104 120 102 121 101 122)"
for i in 1 2 3 4 5; do [ "${p[$i]}" = "${p[0]}" ] || fail "the pointer's shape is not drawn (${p[*]})"; done
for i in 6 7 8; do [ "${p[$i]}" != "${p[0]}" ] || fail "the pointer covers a pixel outside its shape"; done
move_to 30 130
wait_until 10 "the pointer to move" bash -c "[ \"\$(python3 '$PIXELS' at poll.png 100 120)\" = \"\$(python3 '$PIXELS' at '$WORK/menu.png' 100 120)\" ]"

# Players "3": the lit look moves from "2" to "3".
# The lit colour is the one in "2" (chosen at start) that "3" lacks.
three_before=" $(colours menu 52 42 58 49) "
lit=
for c in $(colours menu 43 42 49 49); do [[ "$three_before" == *" $c "* ]] || lit=$c; done
[ -n "$lit" ] || fail "\"2\" is not lit at the start"
after_change three click_at 54 45
[ "$(count three 52 42 58 49 "$lit")" -ge 3 ] || fail "\"3\" is not lit after its click"
[ "$(count three 43 42 49 49 "$lit")" -eq 0 ] || fail "\"2\" is still lit"

# The first level: its name turns to the selected colour and its preview shows.
after_change level click_at 261 60
[ "$(count level 251 58 298 64 "$MENU_FILL")" -eq 0 ] || fail "the first level is not marked selected"
[ "$(count level 251 65 298 71 "$MENU_FILL")" -ge 10 ] || fail "the second level changed too"
[ "$(diffbox menu level 203 56 242 80)" != none ] || fail "no preview of the level"

# Round length 1: typed into its field.
after_change minutes click_at 80 99
type_keys 1 Return
wait_until 10 "the round length" settled 0 0 319 199

# A three-player round.
after_change started click_at 150 166
wait_until 20 "the arena after its fade" settled 0 9 319 199
cp poll.png still.png
xdotool keydown Right sleep 0.5 keyup Right
shot moved
[ "$(diffbox still moved 0 9 80 80)" != none ] || fail "holding Right did not fly player 1"

# Esc: the explosion fades to white, then the scoring table.
arena_mean=$(convert moved.png -format '%[fx:int(100*mean)]' info:)
tap Escape
brightest=0
for i in $(seq 30); do
  shot "boom$i"
  m=$(convert "boom$i.png" -format '%[fx:int(100*mean)]' info:)
  [ "$m" -gt "$brightest" ] && brightest=$m
  [ "$m" -ge 90 ] && break
done
[ "$brightest" -ge $((arena_mean + 40)) ] || fail "no fade to white after Esc (mean $arena_mean, brightest $brightest)"
wait_until 20 "the scoring table" settled 0 0 319 199
cp poll.png table1.png
# Nobody held the bomb: a tie; Esc at the table ends the match.
tap Escape
wait_until 20 "the menu after the match" in_menu

# A two-player round played until the bomb has reached its first target.
after_change two click_at 46 45
after_change started2 click_at 150 166
wait_until 20 "the arena after its fade" settled 0 9 319 199
cp poll.png arena2.png
bomb_arrived() {
  [ "$(diffbox arena2 poll 0 8 48 32)" != none ] || [ "$(diffbox arena2 poll 272 168 319 199)" != none ]
}
wait_until 20 "the bomb at a UFO" bomb_arrived
tap Escape
wait_until 20 "the scoring table" settled 0 0 319 199
cp poll.png table2.png
after_change table_left tap space
wait_until 20 "the standings" settled 0 0 319 199
cp poll.png standings.png
read -r -a d <<<"$(diffbox table2 standings 0 0 319 199)"
[ "${d[0]}" != none ] && [ "${d[4]}" -gt 8000 ] || fail "the standings look like the table (${d[*]})"
tap space
wait_until 20 "the menu after the standings" in_menu

click_at 150 154
wait_exit 20
[ "$RC" -eq 0 ] || fail "zorblatt ended with $RC"
grep -qF "Zorblatt 2.1 by VKR" zorblatt.out || fail "no credits on standard output"
grep -qF "Read README.TXT for more information and help." zorblatt.out || fail "the credits are cut short"
cfg=$(hex ZORBLATT.CFG)
[ "${#cfg}" -eq 168 ] || fail "ZORBLATT.CFG is not 84 bytes"
[ "${cfg:0:2}" = 02 ] || fail "the player count was not written back (${cfg:0:2})"
[ "${cfg:72:2}" = 01 ] || fail "the round length was not written back (${cfg:72:2})"
[ "${cfg:74}" = "${DEFAULT_CFG:74}" ] || fail "the keys and volumes changed"
echo "ok: a whole session of the game"

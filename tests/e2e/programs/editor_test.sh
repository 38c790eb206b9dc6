#!/usr/bin/env bash
# The level editor: a new level, a wall drawn with the mouse, saved under a
# typed name (the wall and the creator's name in the file's bytes), one round
# of test play and back, leaving; then the game lists the level and its menu
# preview shows the wall.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
[ -x ./editor ] || fail "no editor in $1"
# The default record with "Tessa" as the creator's name (byte 37 on).
cfg="${DEFAULT_CFG:0:74}$(printf Tessa | od -An -tx1 | tr -d ' \n')${DEFAULT_CFG:84}"
write_hex ZORBLATT.CFG "$cfg"
cp ZORBLATT.CFG ZORBLATT.before

start editor
find_window
wait_until 20 "the open screen" settled 0 0 319 199
cp poll.png open.png
tap n
wait_until 10 "the new level" bash -c "[ \"\$(python3 '$PIXELS' diffbox '$WORK/open.png' poll.png 0 0 319 199)\" != none ]"
wait_until 10 "the editing screen to settle" settled 0 9 319 190
cp poll.png empty.png

# A wall along row 12 from column 7 to 17, drawn with the pencil (the tile in hand is 1).
move_to 60 100
xdotool mousedown 1
for x in 68 76 84 92 100 108 116 124 132 140; do
  move_to "$x" 100
  sleep 0.05
done
xdotool mouseup 1
wait_until 10 "the wall on the canvas" bash -c "[ \"\$(python3 '$PIXELS' diffbox '$WORK/empty.png' poll.png 56 96 143 103)\" != none ]"

tap s
wait_until 10 "the name dialog" settled 0 0 319 199
type_keys e 2 e w a l l Return
for _ in $(seq 100); do [ -e LEVELS/E2EWALL.LVL ] && break; sleep 0.1; done
[ -e LEVELS/E2EWALL.LVL ] || fail "no LEVELS/E2EWALL.LVL after saving"
bytes=$(hex LEVELS/E2EWALL.LVL)
[ "${bytes:0:2}" = 04 ] || fail "the level's version is ${bytes:0:2}, not 04"
for col in 7 12 17; do
  offset=$(((1 + 40 * 12 + col) * 2))
  [ "${bytes:$offset:2}" = 01 ] || fail "no wall at column $col of row 12 (${bytes:$offset:2})"
done
offset=$(((1 + 40 * 11 + 12) * 2))
[ "${bytes:$offset:2}" = 00 ] || fail "row 11 is not floor"
# No teleporters: the list's 0 byte, then the creator's name.
[ "${bytes:2002}" = "00055465737361" ] || fail "the file does not end with the creator's name: ${bytes:2002}"

# Test play: one round, Esc, its table, and back to the level as it was.
wait_until 10 "the editing screen after saving" settled 0 9 319 190
cp poll.png drawn.png
tap Return
wait_until 20 "the round's arena" bash -c "[ \"\$(python3 '$PIXELS' diffbox '$WORK/drawn.png' poll.png 0 9 319 190)\" != none ]"
wait_until 20 "the arena after its fade" settled 0 9 319 199
cp poll.png round.png
tap Escape
wait_until 20 "the scoring table" bash -c "[ \"\$(python3 '$PIXELS' diffbox '$WORK/round.png' poll.png 0 0 319 199)\" != none ]"
wait_until 20 "the scoring table to settle" settled 0 0 319 199
cp poll.png table.png
tap space
wait_until 20 "the editor after the round" bash -c "[ \"\$(python3 '$PIXELS' diffbox '$WORK/drawn.png' poll.png 0 9 319 190)\" = none ]"
[ "$(hex LEVELS/E2EWALL.LVL)" = "$bytes" ] || fail "test play changed the level file"

tap Escape
wait_exit 20
[ "$RC" -eq 0 ] || fail "the editor ended with $RC"
cmp -s ZORBLATT.CFG ZORBLATT.before || fail "the editor wrote ZORBLATT.CFG"

# The game lists the level (row 6 of its list: after ARENA ... DIAMOND) and previews the wall.
start zorblatt
menu_after_loading
row=$(($(ls LEVELS | sort -f | grep -n '^E2EWALL.LVL$' | cut -d: -f1) - 1))
after_change level click_at 261 $((58 + 7 * row + 3))
cp level.png menu_preview.png
read -r -a wall <<<"$(python3 "$PIXELS" at level.png 210 68 215 68 220 68)"
floor=$(python3 "$PIXELS" at level.png 215 67)
[ "${wall[0]}" = "${wall[1]}" ] && [ "${wall[1]}" = "${wall[2]}" ] || fail "the preview's row 12 is not one wall (${wall[*]})"
[ "${wall[1]}" != "$floor" ] || fail "the preview shows no wall in row 12"
click_at 150 154
wait_exit 20
[ "$RC" -eq 0 ] || fail "zorblatt ended with $RC"
if [ -n "${ZORB_E2E_SHOTS:-}" ]; then cp open.png drawn.png round.png table.png menu_preview.png "$ZORB_E2E_SHOTS/"; fi
echo "ok: a level drawn, saved, test-played and listed by the game"

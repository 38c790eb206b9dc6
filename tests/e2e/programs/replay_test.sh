#!/usr/bin/env bash
# A match played in the window leaves REPLAYS/LAST.ZRP (and a numbered copy);
# tools/replay verifies it; "zorblatt --replay" shows the same final standings
# and leaves ZORBLATT.CFG as it was.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
replay_tool=$(realpath "${2:-/nonexistent}" 2>/dev/null || true)
e2e_init "$1"
[ -x "$replay_tool" ] || fail "no replay tool given"
write_hex ZORBLATT.CFG "$DEFAULT_CFG"

start zorblatt
menu_after_loading
after_change level click_at 261 60
after_change started click_at 150 166
wait_until 20 "the arena after its fade" settled 0 9 319 199
cp poll.png arena.png
xdotool keydown Right sleep 0.4 keyup Right
xdotool keydown d sleep 0.3 keyup d
# The bomb reaches its first target 5 s of game time into the round; then one
# player has held it and the single round cannot tie. A loaded machine runs
# the game's clock slower than the wall's (late frames are not made up), so
# wait well past that.
sleep 12
tap Escape
wait_until 20 "the scoring table" settled 0 0 319 199
after_change table_left tap space
wait_until 20 "the standings" settled 0 0 319 199
cp poll.png standings_live.png
tap space
wait_until 20 "the menu after the standings" in_menu
click_at 150 154
wait_exit 20
[ "$RC" -eq 0 ] || fail "zorblatt ended with $RC"

[ -s REPLAYS/LAST.ZRP ] || fail "no REPLAYS/LAST.ZRP"
cmp -s REPLAYS/LAST.ZRP REPLAYS/ZRP00001.ZRP || fail "REPLAYS/ZRP00001.ZRP is not the same match"
"$replay_tool" REPLAYS/LAST.ZRP >verify.out 2>&1 || fail "the replay does not verify: $(cat verify.out)"
grep -q "1 rounds played the same" verify.out || fail "unexpected verification: $(cat verify.out)"

cfg_before=$(hex ZORBLATT.CFG)
start zorblatt --replay REPLAYS/LAST.ZRP hurry
find_window
same_standings() { settled 0 0 319 199 && [ "$(diffbox standings_live poll 0 0 319 199)" = none ]; }
wait_until 90 "the replay's final standings, as played" same_standings
wait_exit 30
[ "$RC" -eq 0 ] || fail "zorblatt --replay ended with $RC"
[ "$(hex ZORBLATT.CFG)" = "$cfg_before" ] || fail "the replay wrote ZORBLATT.CFG"
[ ! -e REPLAYS/ZRP00002.ZRP ] || fail "watching a replay recorded a new one"
echo "ok: a match recorded in the window, verified and watched again"

#!/usr/bin/env bash
# After a flood of clicks (50,000 in about a second) the game still answers:
# SIGTERM ends it through its normal shutdown within 2 s.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

write_hex ZORBLATT.CFG "$DEFAULT_CFG"
start zorblatt
find_window
wait_until 20 "the loading screen's prompt" loading_prompt
move_to 160 100
python3 "$here/click_flood.py" 50000 || fail "the clicks could not be sent"
kill -TERM "$PID"
wait_exit 2
[ "$RC" -eq 0 ] || fail "zorblatt ended with $RC after SIGTERM"
grep -qF "Read README.TXT for more information and help." zorblatt.out || fail "no credits after SIGTERM"
[ "$(hex ZORBLATT.CFG)" = "$DEFAULT_CFG" ] || fail "the game wrote $(hex ZORBLATT.CFG)"
echo "ok: SIGTERM after a flood of clicks ends the game at once"

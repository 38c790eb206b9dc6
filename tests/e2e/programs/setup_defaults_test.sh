#!/usr/bin/env bash
# The setup program started without a configuration and left at once with Esc
# writes the default record and ends with 0.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

start setup
find_window
shot menu
[ "$(colours menu 0 0 319 199 | wc -w)" -ge 3 ] || fail "the setup menu is not drawn"
tap Escape
wait_exit 20
[ "$RC" -eq 0 ] || fail "setup ended with $RC"
[ -f ZORBLATT.CFG ] || fail "no ZORBLATT.CFG written"
# 2 players, three empty names, weapons and boxes on, 3 minutes, no creator
# name, the keys of the three players, music 48, sound 64.
expected=02
expected+=000000000000000000000000000000000000000000000000000000000000000000
expected+=010103
expected+=000000000000000000000000000000000000000000000000000000000000
expected+=48504b4d36111f1e200f1725242630
expected+=3040
[ "$(hex ZORBLATT.CFG)" = "$expected" ] || fail "ZORBLATT.CFG holds $(hex ZORBLATT.CFG)"
echo "ok: setup wrote the default record"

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
[ "$(hex ZORBLATT.CFG)" = "$DEFAULT_CFG" ] || fail "ZORBLATT.CFG holds $(hex ZORBLATT.CFG)"
echo "ok: setup wrote the default record"

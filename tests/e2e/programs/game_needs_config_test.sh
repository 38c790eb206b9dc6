#!/usr/bin/env bash
# Without ZORBLATT.CFG the game prints its message and ends with 1, writing no file.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

start zorblatt
wait_exit 20
[ "$RC" -eq 1 ] || fail "zorblatt ended with $RC"
grep -qF "ZORBLATT.CFG not found - Run SETUP.EXE" zorblatt.out || fail "no message on standard output"
[ ! -e ZORBLATT.CFG ] || fail "a configuration file was written"
echo "ok: the game refuses to start without its configuration"

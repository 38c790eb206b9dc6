#!/usr/bin/env bash
# A ZORBLATT.CFG that cannot be written (a read-only bind mount, since root may
# write any file): setup names the file and the cause on standard error, ends
# with 2 and leaves the old file as it was.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

OLD_CFG="03${DEFAULT_CFG:2}"
write_hex ZORBLATT.CFG "$OLD_CFG"
if ! mount --bind ZORBLATT.CFG ZORBLATT.CFG 2>/dev/null; then
  echo "skipped: no read-only file without the right to mount"
  exit 0
fi
trap 'umount -l "$WORK/ZORBLATT.CFG" 2>/dev/null || true; e2e_cleanup' EXIT
mount -o remount,bind,ro ZORBLATT.CFG || fail "cannot make the bind mount read-only"

start setup
find_window
tap Escape
wait_exit 20
[ "$RC" -eq 2 ] || fail "setup ended with $RC"
[ "$(cat setup.err)" = "Zorblatt: cannot save ZORBLATT.CFG: Read-only file system" ] ||
  fail "setup's standard error: $(cat setup.err)"
[ "$(hex ZORBLATT.CFG)" = "$OLD_CFG" ] || fail "ZORBLATT.CFG holds $(hex ZORBLATT.CFG)"
[ -z "$(find . -maxdepth 1 -name '.ZORBLATT.CFG.*')" ] || fail "a temporary file was left"
echo "ok: setup reported the failed save"

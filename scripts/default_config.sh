#!/usr/bin/env bash
# Writes the 84-byte game configuration record that the setup program writes
# when it is left at once: 2 players, empty names, weapons and boxes on,
# 3 minutes, no creator name, the default keys, music 48 and sound 64.
# Usage: bash scripts/default_config.sh [path]   (default: ./ZORBLATT.CFG)
set -euo pipefail
out="${1:-ZORBLATT.CFG}"
zeros() { head -c "$1" /dev/zero; }
{
  printf '\002'     # players
  zeros 33          # three names of 11 bytes
  printf '\001\001\003' # weapons, boxes, round minutes
  zeros 30          # level creator name
  # keys per player: up, down, left, right, shoot
  printf '\110\120\113\115\066'
  printf '\021\037\036\040\017'
  printf '\027\045\044\046\060'
  printf '\060\100' # music 48, sound 64
} > "$out"

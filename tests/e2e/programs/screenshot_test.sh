#!/usr/bin/env bash
# Print Screen in the main menu writes ZORB0000.PNG: the exact 320x200 picture,
# its label pixels in the colours the menu draws there; a second press writes
# ZORB0001.PNG. The first start also writes the port's settings file.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
write_hex ZORBLATT.CFG "$DEFAULT_CFG"

start zorblatt
menu_after_loading
cp poll.png menu.png

tap Print
for _ in $(seq 100); do [ -s ZORB0000.PNG ] && break; sleep 0.05; done
[ -s ZORB0000.PNG ] || fail "Print Screen wrote no ZORB0000.PNG"
sleep 0.2 # the file is complete once written; give libpng's close a moment
size=$(identify -format '%wx%h' ZORB0000.PNG)
[ "$size" = 320x200 ] || fail "the screenshot is $size, not 320x200"

# The file holds the game's own pixels: read them one to one.
pixel() { convert "$1" -depth 8 -format "%[hex:p{$2,$3}]" info: | cut -c1-6 | sed 's/^/#/' | tr a-f A-F; }
for y in 45 54 63 72 81 90 99; do
  [ "$(pixel ZORB0000.PNG 5 "$y")" = "$MENU_FILL" ] || fail "label stroke at 5,$y is $(pixel ZORB0000.PNG 5 "$y")"
  [ "$(pixel ZORB0000.PNG 4 "$y")" = "$MENU_OUTLINE" ] || fail "label outline at 4,$y is $(pixel ZORB0000.PNG 4 "$y")"
done
# Elsewhere too it is what the window shows.
for p in "150 166" "261 60" "54 45" "300 190"; do
  read -r x y <<<"$p"
  [ "$(pixel ZORB0000.PNG "$x" "$y")" = "$(at menu "$x" "$y")" ] || fail "pixel $x,$y differs from the window"
done

tap Print
for _ in $(seq 100); do [ -s ZORB0001.PNG ] && break; sleep 0.05; done
[ -s ZORB0001.PNG ] || fail "a second Print Screen wrote no ZORB0001.PNG"

# Still in the menu: the key reached nothing else.
wait_until 10 "the menu after the screenshots" in_menu
close_window
wait_exit 20
[ "$RC" -eq 0 ] || fail "the game ended with $RC"
grep -q '^scale = 3$' ZORBPREF.TXT || fail "no settings file with its defaults"
echo "ok: Print Screen wrote the menu as ZORB0000.PNG and ZORB0001.PNG"

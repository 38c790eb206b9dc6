#!/usr/bin/env bash
# Two real windows over the loopback: one hosts (--host PORT), one joins
# (--join 127.0.0.1:PORT). The joiner's menu shows the host's; the host picks
# the open level ARENA and one minute, starts, and both windows play the same
# round: the joiner's keys fly its UFO on both screens. Both show
# the scoring table, the host's key moves both on, both show the standings and
# come back to their menus; the host's "Exit game" leaves the joiner in its own
# menu with "The host left", and both programs end with 0.
# scripts/net_delay_check.sh runs it between two network namespaces: then
# ZORB_NET_HOST_RUN / ZORB_NET_JOIN_RUN run each program in its namespace,
# ZORB_NET_HOST_ADDRESS is the host's address, ZORB_NET_PORT the port and
# ZORB_NET_INPUT_DELAY the host's netinputdelay.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
write_hex ZORBLATT.CFG "$DEFAULT_CFG"
# Two windows side by side on the one screen.
printf 'scale = 2\n' >ZORBPREF.TXT
mkdir joiner
cp -a DATA LEVELS SOUNDS zorblatt ZORBLATT.CFG ZORBPREF.TXT joiner/
rm -rf joiner/LEVELS/* # the joiner needs none of the host's levels
[ -z "${ZORB_NET_INPUT_DELAY:-}" ] || printf 'netinputdelay = %s\n' "$ZORB_NET_INPUT_DELAY" >>ZORBPREF.TXT
port=${ZORB_NET_PORT:-$((42000 + RANDOM % 2000))}

START_PREFIX=${ZORB_NET_HOST_RUN:-} start zorblatt --host "$port"
HPID=$PID
find_window
HWID=$WID HW=$W HH=$H
wait_until 20 "the host's loading prompt" loading_prompt
tap space
wait_until 20 "the host's menu" in_menu

cd joiner
START_PREFIX=${ZORB_NET_JOIN_RUN:-} start zorblatt --join "${ZORB_NET_HOST_ADDRESS:-127.0.0.1}:$port"
cd ..
JPID=$PID
JWID=""
for _ in $(seq 100); do
  JWID=$(xdotool search --onlyvisible --name '^Zorblatt$' 2>/dev/null | grep -v "^$HWID\$" | head -1) || true
  [ -n "$JWID" ] && break
  sleep 0.1
done
[ -n "$JWID" ] || fail "no joiner window"
xdotool windowmove "$HWID" 0 0
xdotool windowmove "$JWID" 640 0
sleep 0.5

host() { WID=$HWID W=$HW H=$HH PID=$HPID; xdotool windowfocus "$WID" 2>/dev/null || true; sleep 0.2; }
joiner() {
  WID=$JWID PID=$JPID
  read -r W H <<<"$(xdotool getwindowgeometry "$WID" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')"
  xdotool windowfocus "$WID" 2>/dev/null || true
  sleep 0.2
}
joiner
wait_until 20 "the joiner's loading prompt" loading_prompt
tap space
wait_until 20 "the joiner's menu" in_menu
# The joiner's bottom line: admitted and told its slot (text drawn over the picture).
wait_until 10 "the joiner's slot line" bash -c "[ \"\$(python3 '$PIXELS' colours poll.png 2 192 120 198 | wc -w)\" -ge 2 ]"
cp poll.png joiner_menu.png

host
after_change level click_at 261 60
after_change minutes click_at 80 99
type_keys 1 Return
wait_until 10 "the host's round length" settled 0 0 319 199
# The joiner's list shows the host's selection: its first row changed colour.
joiner
wait_until 10 "the host's selection on the joiner" bash -c "[ \"\$(python3 '$PIXELS' diffbox joiner_menu.png poll.png 250 57 298 64)\" != none ]"

host
click_at 150 166
in_arena() { [ "$(count poll 0 9 319 199 "$MENU_FILL")" -lt 100 ]; }
wait_until 20 "the host's arena" in_arena
joiner
wait_until 20 "the joiner's arena" in_arena
sleep 1
shot joiner_early
# The joiner flies its own slot (player 2, bottom right) with its player-1 keys.
xdotool keydown Up sleep 0.8 keyup Up
shot joiner_flown
[ "$(diffbox joiner_early joiner_flown 200 100 319 199)" != none ] || fail "the joiner's keys did not fly its UFO"
sleep 1
shot joiner_now
host
shot host_now
[ "$(diffbox joiner_early host_now 200 100 319 199)" != none ] || fail "the host's arena does not show the joiner's flight"

# A table or the standings: the box over the sky, where a round's arena is
# black (a round that waits for the other machine stands still too).
still_screen() {
  shot still1
  sleep 1.3
  shot poll
  [ "$(diffbox still1 poll 8 8 170 140)" = none ]
}
table_shown() { still_screen && [ "$(count poll 20 20 160 130 '#000000')" -lt 500 ]; }
wait_until 100 "the host's scoring table" table_shown
cp poll.png host_table.png
joiner
wait_until 20 "the joiner's scoring table" table_shown
cp poll.png joiner_table.png
# The table box (the sky behind it twinkles on its own).
[ "$(diffbox host_table joiner_table 8 8 170 140)" = none ] || fail "the two tables differ"

# The tables until the standings: the host's key moves both machines on.
standings=""
for round in 1 2 3 4; do
  host
  tap space
  next_screen() { still_screen && [ "$(diffbox host_table poll 0 0 319 199)" != none ]; }
  wait_until 100 "the host's screen after table $round" next_screen
  read -r -a d <<<"$(diffbox host_table poll 0 0 319 199)"
  if [ "${d[4]}" -gt 8000 ]; then
    cp poll.png host_standings.png
    standings=yes
    break
  fi
  cp poll.png host_table.png
done
[ -n "$standings" ] || fail "no standings on the host"
joiner
wait_until 20 "the joiner's standings" bash -c "[ \"\$(python3 '$PIXELS' diffbox '$WORK/host_standings.png' poll.png 8 8 170 140)\" = none ]"
host
tap space
wait_until 20 "the host's menu after the standings" in_menu
joiner
wait_until 20 "the joiner's menu after the standings" in_menu
cp poll.png joiner_menu2.png

host
click_at 150 154
wait_exit 20
[ "$RC" -eq 0 ] || fail "the host ended with $RC"
joiner
wait_until 20 "the joiner's word that the host left" bash -c "[ \"\$(python3 '$PIXELS' diffbox '$WORK/joiner_menu2.png' poll.png 0 190 240 199)\" != none ]"
click_at 150 154
wait_exit 20
[ "$RC" -eq 0 ] || fail "the joiner ended with $RC"
echo "ok: a match hosted and joined over ${ZORB_NET_HOST_ADDRESS:+the network to }${ZORB_NET_HOST_ADDRESS:-the loopback}, to the standings"

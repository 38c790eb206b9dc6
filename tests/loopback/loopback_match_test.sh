#!/usr/bin/env bash
# Three processes of the game's headless build play a whole match over ENet
# on 127.0.0.1, each in its own game folder with the setup program's default
# ZORBLATT.CFG (the joiners have no levels). The host starts once both joiners
# are in (three players, the level ARENA); the first joiner
# pauses the round and resumes it, the host ends it by Esc; the host takes the
# table's key, the second joiner the standings' key. Every machine must reach
# the standings, end with 0, and say the same checksum and totals of every
# round. The UDP payload bytes each machine sent per second of round are
# printed (the figure: under 8 KB per second per machine).
#
# Usage: loopback_match_test.sh HEADLESS_PEER GAME_DIR DEFAULT_CONFIG_SCRIPT
set -euo pipefail
peer="$(realpath "$1")" game="$(realpath "$2")" default_config="$(realpath "$3")"
work="$(mktemp -d "${TMPDIR:-/tmp}/zorb-loopback.XXXXXX")"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
machines=(host join1 join2)
fail() {
  echo "FAIL: $*"
  for m in "${machines[@]}"; do
    [ -f "$work/$m.log" ] && { echo "--- $m"; cat "$work/$m.log"; }
  done
  exit 1
}

for m in "${machines[@]}"; do
  mkdir -p "$work/$m/LEVELS"
  cp -R "$game/DATA" "$game/SOUNDS" "$work/$m/"
  bash "$default_config" "$work/$m/ZORBLATT.CFG"
done
cp "$game"/LEVELS/*.LVL "$work/host/LEVELS/"

# start NAME ARGS...: one peer in its folder; its own deadline ends a hang,
# and timeout ends the peer should that fail.
start() {
  local name=$1
  shift
  (cd "$work/$name" && exec timeout -k 5 170 "$peer" "$@" >"$work/$name.log" 2>&1) &
  pids+=($!)
}

# A random high port; one in use makes the host fail at once, then another.
port=""
for attempt in 1 2 3 4 5; do
  try=$((20000 + RANDOM % 40000))
  start host --host "$try" --seed 11 --esc-at 15000 --press-tables
  hpid=$!
  for _ in $(seq 300); do
    grep -q '^peer: hosting' "$work/host.log" 2>/dev/null && break
    kill -0 "$hpid" 2>/dev/null || break
    sleep 0.1
  done
  if grep -q '^peer: hosting' "$work/host.log"; then
    port=$try
    break
  fi
  wait "$hpid" || true
  grep -q 'Cannot host' "$work/host.log" || fail "the host did not start"
  echo "port $try: $(grep 'Cannot host' "$work/host.log"); another"
done
[ -n "$port" ] || fail "no free port in five tries"

start join1 --join "127.0.0.1:$port" --seed 22 --pause-at 3000
j1pid=$!
start join2 --join "127.0.0.1:$port" --seed 33 --press-standings
j2pid=$!

declare -A rc
for pair in "host:$hpid" "join1:$j1pid" "join2:$j2pid"; do
  code=0
  wait "${pair#*:}" || code=$?
  rc[${pair%%:*}]=$code
done
for m in "${machines[@]}"; do
  [ "${rc[$m]}" -eq 0 ] || fail "$m ended with ${rc[$m]}"
  grep -q '^peer: standings' "$work/$m.log" || fail "$m did not reach the standings"
done

# The same rounds everywhere: checksums and totals of each table, the standings.
results() { grep -E '^peer: (round [0-9]+ checksum|standings)' "$work/$1.log"; }
[ -n "$(results host | grep checksum)" ] || fail "the host reported no round"
for m in join1 join2; do
  [ "$(results host)" = "$(results "$m")" ] || fail "$m's rounds differ from the host's"
done
results host | sed 's/^peer: /every machine: /'

echo "UDP payload bytes sent per second of round, per machine (the figure: under 8192):"
for m in "${machines[@]}"; do
  grep '^peer: round [0-9]* traffic' "$work/$m.log" | sed "s/^peer: /  $m: /"
done
echo "ok: three headless processes played a match over the loopback (port $port)"

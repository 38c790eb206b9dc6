#!/usr/bin/env bash
# An online match across a real network delay: two network namespaces, each
# with a tap device on a VDE switch of its own, the switches joined by
# wirefilter, which holds every frame DELAY_MS in each direction (and can
# lose LOSS percent of them). The kernel here has no netem, so the delay is
# made in user space. The round trip is measured with UDP echoes, then the
# end-to-end online match (two real windows under Xvfb, host in one
# namespace, joiner in the other) plays a match to the standings across it.
#
# Usage (as root, with vde2, xvfb, xdotool, ImageMagick and python3):
#   sudo scripts/net_delay_check.sh [GAME_DIR] [DELAY_MS] [LOSS_PERCENT] [INPUT_DELAY]
# GAME_DIR defaults to build/game, DELAY_MS to 50 (100 ms round trip),
# LOSS_PERCENT to 0, INPUT_DELAY (the host's netinputdelay) to the default.
# Exit 0: the match played; 1: it failed; 77: root or a tool is missing.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
game="$(realpath "${1:-$root/build/game}")"
delay_ms=${2:-50}
loss=${3:-0}
input_delay=${4:-}

skip() {
  echo "SKIP: $*" >&2
  exit 77
}
[ "$(id -u)" -eq 0 ] || skip "network namespaces need root"
for tool in ip vde_switch wirefilter xvfb-run xdotool import python3; do
  command -v "$tool" >/dev/null || skip "no $tool (vde2: apt-get install vde2)"
done
[ -x "$game/zorblatt" ] || { echo "FAIL: no zorblatt in $game" >&2; exit 1; }

tag="zd$$"
hostns="${tag}h" joinns="${tag}j"
dir="$(mktemp -d "${TMPDIR:-/tmp}/zorb-netdelay.XXXXXX")"
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  ip netns del "$hostns" 2>/dev/null || true
  ip netns del "$joinns" 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT
# The switches and the filter read commands on standard input and stop at its
# end: a pipe this script holds open keeps them running until they are ended.
mkfifo "$dir/console"
exec 8<>"$dir/console"

# One namespace: loopback up, a tap device with ADDRESS, and the VDE switch
# that carries it (the switch's unix sockets are reachable from anywhere).
make_side() {
  local ns=$1 address=$2 switch=$3
  ip netns add "$ns"
  ip netns exec "$ns" ip link set lo up
  ip netns exec "$ns" ip tuntap add dev tap0 mode tap
  ip netns exec "$ns" vde_switch -s "$switch" -t tap0 <&8 >"$switch.log" 2>&1 &
  pids+=($!)
  ip netns exec "$ns" ip addr add "$address/24" dev tap0
  ip netns exec "$ns" ip link set tap0 up
}
make_side "$hostns" 10.77.0.1 "$dir/host_switch"
make_side "$joinns" 10.77.0.2 "$dir/join_switch"
for _ in $(seq 50); do
  [ -S "$dir/host_switch/ctl" ] && [ -S "$dir/join_switch/ctl" ] && break
  sleep 0.1
done
wirefilter -v "$dir/host_switch:$dir/join_switch" -d "$delay_ms" -l "$loss" <&8 >"$dir/wirefilter.log" 2>&1 &
pids+=($!)

# The round trip as the game's UDP sees it: echoes host <- joiner.
probe="$(cat <<'EOF'
import socket, sys, time
role = sys.argv[1]
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
if role == "echo":
    s.bind(("10.77.0.1", 41999))
    s.settimeout(20)
    try:
        while True:
            data, peer = s.recvfrom(64)
            s.sendto(data, peer)
    except socket.timeout:
        pass
else:
    s.settimeout(1)
    times = []
    deadline = time.time() + 15
    while len(times) < 20 and time.time() < deadline:
        sent = time.time()
        s.sendto(b"probe", ("10.77.0.1", 41999))
        try:
            s.recvfrom(64)
            times.append((time.time() - sent) * 1000)
        except socket.timeout:
            pass
        time.sleep(0.05)
    if len(times) < 5:
        sys.exit("no UDP round trip between the namespaces")
    times = sorted(times[1:])  # the first waits for ARP
    print("round trip over %d echoes: min %.1f ms, median %.1f ms, max %.1f ms"
          % (len(times), times[0], times[len(times) // 2], times[-1]))
EOF
)"
ip netns exec "$hostns" python3 -c "$probe" echo &
echo_pid=$!
pids+=("$echo_pid")
sleep 0.3
ip netns exec "$joinns" python3 -c "$probe" ask || { echo "FAIL: the namespaces do not reach each other" >&2; exit 1; }
kill "$echo_pid" 2>/dev/null || true

started=$SECONDS
set +e
ZORB_NET_HOST_RUN="ip netns exec $hostns" ZORB_NET_JOIN_RUN="ip netns exec $joinns" \
  ZORB_NET_HOST_ADDRESS=10.77.0.1 ZORB_NET_PORT=41170 ZORB_NET_INPUT_DELAY="$input_delay" \
  timeout 600 xvfb-run -a -s '-screen 0 1280x1024x24 -r -noreset' \
  bash "$root/tests/e2e/programs/online_match_test.sh" "$game"
rc=$?
set -e
echo "the match across ${delay_ms} ms each way (loss ${loss} %) took $((SECONDS - started)) s: exit $rc"
[ "$rc" -eq 0 ] || exit 1

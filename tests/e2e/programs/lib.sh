# Shared steps of the program runs: a fresh copy of the game directory, the
# window, keys and clicks in game pixels, screenshots, bounded waits.
# Sourced by the test scripts, which run under xvfb-run with GAME_DIR as $1.

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
PIXELS="$here/pixels.py"
E2E_PIDS=()
E2E_SERVERS=()

fail() {
  echo "FAIL: $*" >&2
  if [ -n "${WORK:-}" ]; then
    for f in "$WORK"/*.out "$WORK"/*.err; do
      [ -s "$f" ] && sed "s|^|  $(basename "$f"): |" "$f" | head -n 20 >&2
    done
    echo "  screenshots kept in $WORK" >&2
    KEEP_WORK=1
  fi
  exit 1
}

e2e_cleanup() {
  local pid
  # A program still running here has failed its test; it may no longer answer SIGTERM.
  for pid in "${E2E_PIDS[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
  for pid in "${E2E_SERVERS[@]}"; do kill "$pid" 2>/dev/null || true; done
  if [ -z "${KEEP_WORK:-}" ] && [ -n "${WORK:-}" ]; then rm -rf "$WORK"; fi
}

# e2e_init GAME_DIR: a scratch copy of the programs and their data, made current.
e2e_init() {
  local game=$1
  [ -x "$game/zorblatt" ] && [ -x "$game/setup" ] || fail "no programs in $game"
  WORK="$(mktemp -d "${TMPDIR:-/tmp}/zorb-e2e.XXXXXX")"
  trap e2e_cleanup EXIT
  cp -a "$game/DATA" "$game/LEVELS" "$game/SOUNDS" "$game/zorblatt" "$game/setup" "$WORK/"
  if [ -x "$game/editor" ]; then cp -a "$game/editor" "$WORK/"; fi
  cd "$WORK"
  export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 ASAN_OPTIONS=detect_leaks=0
}

# own_xserver: an X server of this script's own, which a test may end; DISPLAY
# names it from now on and XPID is its process id.
own_xserver() {
  local numberFile="$WORK/display.$RANDOM"
  Xvfb -displayfd 7 -screen 0 1280x1024x24 -nolisten tcp -noreset 7>"$numberFile" 2>/dev/null &
  XPID=$!
  E2E_SERVERS+=("$XPID")
  for _ in $(seq 100); do
    [ -s "$numberFile" ] && break
    sleep 0.05
  done
  [ -s "$numberFile" ] || fail "no X server of our own within 5 s"
  export DISPLAY=":$(cat "$numberFile")"
}

# start PROGRAM ARGS...: runs it in the background; PID holds its process id.
# START_PREFIX, when set, is a command that runs it (one that execs, such as
# "ip netns exec NAME", so that PID stays the program's).
start() {
  local name=$1
  shift
  # shellcheck disable=SC2086 # the prefix is words
  ${START_PREFIX:-} "./$name" "$@" >"$name.out" 2>"$name.err" &
  PID=$!
  E2E_PIDS+=("$PID")
}

# wait_exit SECONDS: waits for PID to end, then RC holds its exit code.
wait_exit() {
  local limit=$(($1 * 20))
  for _ in $(seq "$limit"); do
    if ! kill -0 "$PID" 2>/dev/null; then
      set +e
      wait "$PID"
      RC=$?
      set -e
      return 0
    fi
    sleep 0.05
  done
  fail "the program did not end within $1 s"
}

# find_window: WID is the program's window, shown and focused; W and H its size.
find_window() {
  WID=$(timeout 20 xdotool search --sync --onlyvisible --name '^Zorblatt$' | head -1) || true
  [ -n "$WID" ] || fail "no window within 20 s"
  # Without a window manager nothing gives the new window the keyboard: ask
  # until the server reports it focused.
  local tries
  for tries in $(seq 100); do
    timeout 5 xdotool windowfocus "$WID" 2>/dev/null || true
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$WID" ] && break
    [ "$tries" -lt 100 ] || fail "the window does not take the keyboard focus"
    sleep 0.1
  done
  local geometry
  geometry=$(xdotool getwindowgeometry "$WID" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')
  read -r W H <<<"$geometry"
  [ -n "$W" ] || fail "no window geometry"
}

shot() { import -window "$WID" "$1.png" || fail "no screenshot $1"; }

# at SHOT X Y: the colour of game pixel (X, Y) in SHOT.png.
at() { python3 "$PIXELS" at "$1.png" "$2" "$3"; }
colours() { python3 "$PIXELS" colours "$1.png" "$2" "$3" "$4" "$5"; }
count() { python3 "$PIXELS" count "$1.png" "$2" "$3" "$4" "$5" "$6"; }
diffbox() { python3 "$PIXELS" diffbox "$1.png" "$2.png" "$3" "$4" "$5" "$6"; }

# wait_until SECONDS DESCRIPTION COMMAND...: screenshots into "poll.png" until
# COMMAND succeeds (it may look at poll.png), at most SECONDS.
wait_until() {
  local seconds=$1 what=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  while [ "$SECONDS" -lt "$deadline" ]; do
    if kill -0 "$PID" 2>/dev/null; then shot poll; else fail "the program ended while waiting for $what"; fi
    if "$@"; then return 0; fi
    sleep 0.1
  done
  fail "no $what within $seconds s"
}

# Mouse and keys in game terms. A press is held for a few frames so that a
# program that looks once per frame sees it.
move_to() {
  local point
  point=$(python3 "$PIXELS" window "$W" "$H" "$1" "$2")
  xdotool mousemove --window "$WID" $point
}
click_at() {
  move_to "$1" "$2"
  xdotool mousedown 1 sleep 0.08 mouseup 1 sleep 0.1
}
tap() { xdotool keydown "$1" sleep 0.08 keyup "$1" sleep 0.05; }
type_keys() { xdotool key --delay 60 "$@"; }

# hex FILE: the file's bytes as one lower-case hex string.
hex() { od -An -v -tx1 "$1" | tr -d ' \n'; }

# Asks the window to close (the protocol message a window manager sends).
close_window() { python3 "$here/close_window.py" "$WID" || fail "cannot send the close request"; }

# changed A B: the two screenshots differ somewhere.
changed() { [ "$(compare -metric AE "$1.png" "$2.png" null: 2>&1 || true)" != "0" ]; }

# after_change STEP COMMAND...: runs COMMAND, then waits (at most 10 s) until the
# window shows something else than before it; the new picture is STEP.png.
after_change() {
  local step=$1
  shift
  shot before
  "$@"
  wait_until 10 "a change after $step" changed before poll
  cp poll.png "$step.png"
}

# settled X0 Y0 X1 Y1: two pictures a few frames apart agree inside the box
# (a fade has ended); the later one is poll.png.
settled() {
  shot settle
  sleep 0.1
  shot poll
  [ "$(diffbox settle poll "$@")" = none ]
}

# The record the setup program writes when it is left at once: 2 players, three
# empty names, weapons and boxes on, 3 minutes, no creator name, the keys of
# the three players, music 48, sound 64.
DEFAULT_CFG=02
DEFAULT_CFG+=000000000000000000000000000000000000000000000000000000000000000000
DEFAULT_CFG+=010103
DEFAULT_CFG+=000000000000000000000000000000000000000000000000000000000000
DEFAULT_CFG+=48504b4d36111f1e200f1725242630
DEFAULT_CFG+=3040

# write_hex FILE HEX
write_hex() { python3 -c 'import sys; open(sys.argv[1], "wb").write(bytes.fromhex(sys.argv[2]))' "$1" "$2"; }

# Screens of the game, told apart by what they show.
# The loading screen's prompt is drawn over its box once everything is loaded.
loading_prompt() { [ "$(colours poll 40 181 150 185 | wc -w)" -ge 2 ]; }
# The menu: the label "Players" (its first stroke in the plain colour, outlined).
MENU_FILL='#F3F3D3'
MENU_OUTLINE='#0C0C28'
in_menu() { [ "$(at poll 5 45)" = "$MENU_FILL" ] && [ "$(at poll 4 45)" = "$MENU_OUTLINE" ] && settled 0 0 319 199; }

# The game just started: its window, the loading picture's prompt, a key, the menu.
menu_after_loading() {
  find_window
  wait_until 20 "the loading screen's prompt" loading_prompt
  tap space
  wait_until 20 "the menu" in_menu
}

#!/usr/bin/env bash
# An install into a scratch prefix, moved elsewhere afterwards and started from
# outside it under SDL's dummy drivers: the programs find their data under the
# prefix and write the player's files only into a scratch XDG data folder.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$1
work="$(mktemp -d "${TMPDIR:-/tmp}/zorb-install.XXXXXX")"
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  for f in "$work"/*.out "$work"/*.err; do [ -s "$f" ] && sed "s|^|  $(basename "$f"): |" "$f" | head -n 20 >&2; done
  exit 1
}

cmake --install "$build" --prefix "$work/prefix" >/dev/null
mv "$work/prefix" "$work/moved" # a moved prefix still works
bin="$work/moved/bin"
for f in bin/zorblatt bin/zorblatt-setup bin/zorblatt-editor share/zorblatt/INSTALLED share/zorblatt/DATA/GRAFFAS.VKR \
         share/applications/org.zorblatt.Zorblatt.desktop share/applications/org.zorblatt.ZorblattSetup.desktop \
         share/applications/org.zorblatt.ZorblattEditor.desktop share/man/man6/zorblatt-editor.6 \
         share/icons/hicolor/64x64/apps/zorblatt-editor.png \
         share/metainfo/org.zorblatt.Zorblatt.metainfo.xml share/man/man6/zorblatt.6 share/man/man6/zorblatt-setup.6 \
         share/icons/hicolor/64x64/apps/zorblatt.png share/icons/hicolor/128x128/apps/zorblatt-setup.png; do
  [ -e "$work/moved/$f" ] || fail "not installed: $f"
done
[ ! -e "$work/moved/share/zorblatt/ZORBLATT.CFG" ] || fail "a player's file was installed"

# --help and --version answer without a window: no display at all here.
for p in zorblatt zorblatt-setup zorblatt-editor; do
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$bin/$p" --version >"$work/version.out" 2>&1 ||
    fail "$p --version ended with $?"
  grep -qE "^$p [0-9]" "$work/version.out" || fail "$p --version said: $(cat "$work/version.out")"
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$bin/$p" --help >"$work/help.out" 2>&1 || fail "$p --help failed"
  grep -q "^Usage:" "$work/help.out" || fail "$p --help said: $(cat "$work/help.out")"
done

mkdir "$work/elsewhere"
cd "$work/elsewhere"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$work/xdg" ASAN_OPTIONS=detect_leaks=0

# run_until PROGRAM FILE: starts it, waits (bounded) for FILE, then ends it with
# SIGTERM, which the programs take as closing the window; RC is its exit code.
run_until() {
  local name=$1 file=$2
  "$bin/$name" >"$work/$name.out" 2>"$work/$name.err" &
  local pid=$!
  pids+=("$pid")
  for _ in $(seq 200); do
    [ -e "$file" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  [ -e "$file" ] || fail "$name wrote no $file within 10 s"
  sleep 0.2
  kill -TERM "$pid" 2>/dev/null || true
  for _ in $(seq 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  kill -0 "$pid" 2>/dev/null && fail "$name did not end within 10 s of SIGTERM"
  set +e
  wait "$pid"
  RC=$?
  set -e
}

# The game: no ZORBLATT.CFG yet, so it writes the setup program's defaults
# (after loading its data) and plays.
run_until zorblatt "$work/xdg/zorblatt/ZORBLATT.CFG"
[ "$RC" -eq 0 ] || fail "zorblatt ended with $RC"
grep -q "wrote the setup program's defaults into $work/xdg/zorblatt/ZORBLATT.CFG" "$work/zorblatt.err" ||
  fail "no line about the defaults"
grep -q "Read README.TXT" "$work/zorblatt.out" || fail "no credits: the game did not get through its start"
[ "$(stat -c %s "$work/xdg/zorblatt/ZORBLATT.CFG")" -eq 84 ] || fail "the default ZORBLATT.CFG is not 84 bytes"
[ -e "$work/xdg/zorblatt/ZORBPREF.TXT" ] || fail "no ZORBPREF.TXT in the XDG folder"
[ -z "$(ls -A "$work/elsewhere")" ] || fail "files written into the current directory: $(ls -A "$work/elsewhere")"
[ ! -e "$work/moved/share/zorblatt/ZORBLATT.CFG" ] || fail "a file was written into the data folder"

# The setup program saves where the game reads.
rm -f "$work/xdg/zorblatt/ZORBLATT.CFG"
run_until zorblatt-setup "$work/xdg/zorblatt/ZORBPREF.TXT"
[ "$RC" -eq 0 ] || fail "zorblatt-setup ended with $RC"
[ -e "$work/xdg/zorblatt/ZORBLATT.CFG" ] || fail "zorblatt-setup saved no ZORBLATT.CFG in the XDG folder"
[ -z "$(ls -A "$work/elsewhere")" ] || fail "setup wrote into the current directory: $(ls -A "$work/elsewhere")"
echo "ok: the installed programs find their data and keep the player's files in the XDG folder"

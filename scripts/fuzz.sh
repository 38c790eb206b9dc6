#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time on
# seeds made from the generated game data. A crash fails the run.
# Usage: scripts/fuzz.sh [seconds per target] (default 20)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-${FUZZ_SECONDS:-20}}"
jobs="$(nproc 2>/dev/null || echo 2)"
game="build/game"
[ -d "$game/DATA" ] || { echo "fuzz: $game has no data; build first (scripts/build.sh)"; exit 1; }

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZORB_FUZZ=ON -DZORB_TESTS=OFF -DZORB_BENCH=OFF >/dev/null
cmake --build build-fuzz --target fuzzers -j "$jobs"

seeds="build-fuzz/seeds"
rm -rf "$seeds"
mkdir -p "$seeds"
seed() { # seed TARGET FILE...
  mkdir -p "$seeds/$1"
  shift_target="$1"; shift
  for f in "$@"; do [ -f "$f" ] && cp "$f" "$seeds/$shift_target/"; done
  return 0
}
seed archive_fuzz "$game/DATA/GRAFFAS.VKR"
seed palette_fuzz "$game/DATA/PALETTES.DAT"
seed font_fuzz "$game/DATA/FONT5.FNT"
# A 12-row font (every code a 3-column glyph at offset 516), so taller glyphs
# than the game's own are fuzzed from the start.
{ printf '\000\004\000\014'; for _ in $(seq 256); do printf '\002\004'; done
  printf '\003'; head -c 36 /dev/zero | tr '\0' '\1'; } > "$seeds/tall.fnt"
seed font_fuzz "$seeds/tall.fnt"
seed level_fuzz "$game"/LEVELS/*.LVL
seed replay_fuzz tests/replays/*.zrp
# Session packets: a hello, a challenge, a welcome with its proof, the first piece of a level.
printf '\001\001\000\014Zorblatt 2.1\003Ann' > "$seeds/hello.pkt"
{ printf '\002'; head -c 16 /dev/zero; } > "$seeds/challenge.pkt"
{ printf '\004\001\001'; head -c 32 /dev/zero | tr '\0' '\7'; } > "$seeds/welcome.pkt"
{ printf '\010\003\000\000\000\020\000\000\000\000\000\000\000'; head -c 8 /dev/zero; } > "$seeds/level.pkt"
seed session_packets_fuzz "$seeds"/*.pkt
printf '\377\377\377\377\377\377\377\377\377\377\377\377\377\377\377\377\377\377\377\377\104\254\000\000\000\000\000\000' > "$seeds/sound_cfg.bin"
seed sound_cfg_fuzz "$seeds/sound_cfg.bin"
bash scripts/default_config.sh "$seeds/default.cfg" >/dev/null
seed game_config_fuzz "$seeds/default.cfg"
[ -f "$game/ZORBPREF.TXT" ] && seed preferences_fuzz "$game/ZORBPREF.TXT"
font=/usr/share/consolefonts/default8x16.psf.gz
if [ -f "$font" ]; then
  gzip -dc "$font" > "$seeds/console.psf"
  seed console_font_fuzz "$seeds/console.psf"
fi

status=0
for bin in build-fuzz/fuzz/*_fuzz; do
  name="$(basename "$bin")"
  # Absolute paths: some targets work in a scratch directory of their own.
  corpus="$PWD/build-fuzz/corpus/$name"
  log="$PWD/build-fuzz/corpus/$name.log"
  mkdir -p "$corpus" "$seeds/$name"
  # A font can reach 65535 + 1 + 255 x 255 bytes with its tallest, widest glyph.
  max_len=70000
  [ "$name" = font_fuzz ] && max_len=131072
  echo "fuzz: $name for ${seconds}s"
  if ! "$bin" -max_total_time="$seconds" -rss_limit_mb=2048 -max_len="$max_len" \
        -artifact_prefix="$corpus-" "$corpus" "$PWD/$seeds/$name" >"$log" 2>&1; then
    echo "fuzz: $name FAILED"; tail -n 40 "$log"; status=1
  fi
done
exit $status

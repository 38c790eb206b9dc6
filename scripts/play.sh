#!/usr/bin/env bash
# Installs what is missing, builds the programs (game, setup, level editor) and their data (no tests,
# no benchmarks), lays out build/game/ and starts the game there. The first
# start writes the default ZORBLATT.CFG, which the game needs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
if [ ! -x build/game/zorblatt ]; then
  echo "Building the game; the first build takes a few minutes (later ones only rebuild what changed)."
else
  echo "Building what changed since the last build."
fi
jobs="$(nproc 2>/dev/null || echo 2)"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# Only what playing needs; Ninja shows its progress as [done/total].
cmake --build build -j "$jobs" --target zorblatt setup editor gamedata
cd build/game
if [ ! -e ZORBLATT.CFG ]; then
  bash ../../scripts/default_config.sh ZORBLATT.CFG
  echo "Wrote the default ZORBLATT.CFG (what ./setup writes when left at once); run ./setup in build/game to choose keys, volumes and the sound device."
fi
exec ./zorblatt "$@"

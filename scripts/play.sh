#!/usr/bin/env bash
# Installs what is missing, builds, lays out build/game/ and starts the game there.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build
cd build/game
if [ ! -e ZORBLATT.CFG ]; then
  bash ../../scripts/default_config.sh ZORBLATT.CFG
  echo "Wrote the default ZORBLATT.CFG; run ./setup in build/game to choose keys and volumes."
fi
exec ./zorblatt "$@"

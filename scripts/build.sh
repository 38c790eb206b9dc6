#!/usr/bin/env bash
# Configures and builds into build/ (or the folder given as $1, with extra cmake options after it).
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-build}"
shift || true
# ZORB_JOBS caps the parallel compiles (shared machines run out of memory).
jobs="${ZORB_JOBS:-$(nproc 2>/dev/null || echo 2)}"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$dir" -j "$jobs"

#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --test
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
bash scripts/build.sh build -DZORB_WERROR="$werror"
jobs="$(nproc 2>/dev/null || echo 2)"
ctest --test-dir build --output-on-failure -j "$jobs"

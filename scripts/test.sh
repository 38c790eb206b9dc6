#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the suite, the suite
# again under AddressSanitizer and UndefinedBehaviorSanitizer, and each fuzz
# target for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --test
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
jobs="$(nproc 2>/dev/null || echo 2)"

echo "== build and test"
bash scripts/build.sh build -DZORB_WERROR="$werror"
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 600

echo "== sanitizers"
bash scripts/build.sh build-asan -DZORB_WERROR="$werror" -DZORB_SANITIZE=ON -DZORB_BENCH=OFF
ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 1200

echo "== fuzzing"
bash scripts/fuzz.sh "${FUZZ_SECONDS:-15}"

#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the suite, the suite
# again under AddressSanitizer and UndefinedBehaviorSanitizer, and each fuzz
# target for a bounded time. Every stage runs even when one before it failed;
# the last line counts what passed and failed over all of them.
set -uo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --test || exit 1
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
jobs="$(nproc 2>/dev/null || echo 2)"
logs="$(mktemp -d "${TMPDIR:-/tmp}/zorb-test.XXXXXX")"
trap 'rm -rf "$logs"' EXIT
passed=0
failed=0

# count_ctest LOG: adds ctest's "N% tests passed, F tests failed out of T".
count_ctest() {
  local line total bad
  line="$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$1" | tail -n 1)"
  if [ -z "$line" ]; then
    failed=$((failed + 1)) # ctest did not get as far as its summary
    return
  fi
  bad="$(sed -E 's/.* ([0-9]+) tests? failed.*/\1/' <<<"$line")"
  total="$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$line")"
  passed=$((passed + total - bad))
  failed=$((failed + bad))
}

# suite DIR TIMEOUT CMAKE-OPTIONS...: builds DIR and runs its tests; a failed
# build counts as one failure.
suite() {
  local dir=$1 timeout=$2
  shift 2
  if ! bash scripts/build.sh "$dir" "$@"; then
    echo "== the build in $dir failed"
    failed=$((failed + 1))
    return
  fi
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout "$timeout" | tee "$logs/$dir.log"
  count_ctest "$logs/$dir.log"
}

echo "== build and test"
suite build 600 -DZORB_WERROR="$werror"

echo "== sanitizers"
suite build-asan 1200 -DZORB_WERROR="$werror" -DZORB_SANITIZE=ON -DZORB_BENCH=OFF

echo "== fuzzing"
bash scripts/fuzz.sh "${FUZZ_SECONDS:-15}" | tee "$logs/fuzz.log"
fuzz_status=${PIPESTATUS[0]}
fuzz_run="$(grep -c '^fuzz: .* for ' "$logs/fuzz.log")"
fuzz_bad="$(grep -c '^fuzz: .* FAILED$' "$logs/fuzz.log")"
if [ "$fuzz_status" -ne 0 ] && [ "$fuzz_bad" -eq 0 ]; then fuzz_bad=1; fi # failed before fuzzing
passed=$((passed + fuzz_run - (fuzz_bad < fuzz_run ? fuzz_bad : fuzz_run)))
failed=$((failed + fuzz_bad))

# The one closing line: everything passed when it says "0 failed".
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]

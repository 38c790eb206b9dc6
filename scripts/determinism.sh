#!/usr/bin/env bash
# Plays the same seeded rounds and matches in another build of the rules and
# compares every checksum with a reference build; fails on any difference.
#
#   scripts/determinism.sh aarch64|clang REFERENCE_BUILD [WORK_DIR]
#
# aarch64: the rules-only build cross-compiled with g++-aarch64-linux-gnu, run
# under qemu-user. clang: the rules-only build with clang, native.
# REFERENCE_BUILD is a built folder of the normal (or the sanitizer) build: its
# roundcheck and soak give the reference, its game/ the data both play on.
# The variant is built in WORK_DIR (REFERENCE_BUILD/determinism/VARIANT), only
# the targets needed. Exit status 77 (a skip in ctest) when the variant's
# compiler or emulator is not installed (scripts/install-deps.sh --test).
set -euo pipefail
variant="${1:?usage: determinism.sh aarch64|clang REFERENCE_BUILD [WORK_DIR]}"
reference="$(cd "${2:?usage: determinism.sh aarch64|clang REFERENCE_BUILD [WORK_DIR]}" && pwd)"
work="${3:-$reference/determinism/$variant}"
src="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc 2>/dev/null || echo 2)"

skip() {
  echo "determinism ($variant): skipped, $1 (scripts/install-deps.sh --test installs it)"
  exit 77
}

sysroot=/usr/aarch64-linux-gnu
run=()
configure=(-DZORB_RULES_ONLY=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo)
case "$variant" in
aarch64)
  command -v aarch64-linux-gnu-g++ >/dev/null || skip "no aarch64-linux-gnu-g++"
  command -v qemu-aarch64 >/dev/null || skip "no qemu-aarch64"
  configure+=(-DCMAKE_TOOLCHAIN_FILE="$src/cmake/aarch64-linux-gnu.cmake")
  run=(qemu-aarch64 -L "$sysroot")
  ;;
clang)
  command -v clang++ >/dev/null || skip "no clang++"
  configure+=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
  ;;
*)
  echo "determinism: unknown variant $variant (aarch64 or clang)" >&2
  exit 2
  ;;
esac

game="$reference/game"
for f in "$reference/tools/roundcheck/roundcheck" "$reference/tools/soak/soak" "$game/LEVELS"; do
  [ -e "$f" ] || { echo "determinism: $f missing; build $reference first" >&2; exit 2; }
done

# Every tool the comparison runs; the replay tool once it is in the tree.
targets=(roundcheck soak)
[ -f "$src/tools/replay/CMakeLists.txt" ] && targets+=(replay)

mkdir -p "$work"
echo "== building the rules-only build for $variant in $work"
cmake -S "$src" -B "$work" -G Ninja "${configure[@]}" >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log"; exit 1; }
cmake --build "$work" -j "$jobs" --target "${targets[@]}" >"$work/build.log" 2>&1 ||
  { tail -50 "$work/build.log"; exit 1; }

out="$(mktemp -d "${TMPDIR:-/tmp}/zorb-determinism.XXXXXX")"
trap 'rm -rf "$out"' EXIT
failed=0

# compare NAME COMMAND...: the reference tool's output against the variant's.
compare() {
  local name="$1" tool="$2"
  shift 2
  "$reference/tools/$tool/$tool" "$@" >"$out/$name.reference"
  "${run[@]}" "$work/tools/$tool/$tool" "$@" >"$out/$name.$variant"
  # The soak's last line ends with its wall-clock time.
  sed -i -E 's/, [0-9.]+ s\)$/)/' "$out/$name.reference" "$out/$name.$variant"
  if cmp -s "$out/$name.reference" "$out/$name.$variant"; then
    echo "$name: same ($(wc -l <"$out/$name.reference") lines)"
  else
    echo "$name: DIFFERS in $variant (< reference, > $variant):"
    diff "$out/$name.reference" "$out/$name.$variant" | head -20 || true
    failed=1
  fi
}

echo "== comparing with $reference"
# Every level twice over (3 and 2 players, each hidden mode), on two seeds.
compare "roundcheck seed 1" roundcheck --rounds 32 --seed 1 --game "$game"
compare "roundcheck seed 2" roundcheck --rounds 32 --seed 2 --game "$game"
# Whole matches through the program: menus, random or tie rounds, pauses, tables.
compare "soak seed 3" soak --matches 2 --seed 3 --game "$game"

# The golden replays, verified by the replay tool of the variant itself: it
# compares every round's checksum and scores with the recorded ones.
verify_replays() {
  [ -x "$work/tools/replay/replay" ] || return 0
  local file
  while IFS= read -r -d '' file; do
    if "${run[@]}" "$work/tools/replay/replay" "$file" >"$out/replay.log" 2>&1; then
      echo "replay $(basename "$file"): verified"
    else
      echo "replay $(basename "$file"): FAILED in $variant:"
      head -20 "$out/replay.log"
      failed=1
    fi
  done < <(find "$src/tests" -iname '*.zrp' -print0 | sort -z)
}
verify_replays

if [ "$failed" -ne 0 ]; then
  echo "determinism ($variant): FAILED"
  exit 1
fi
echo "determinism ($variant): every checksum is the same"

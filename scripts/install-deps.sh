#!/usr/bin/env bash
# Installs every Debian package that building, testing and playing need.
# Works as root or through sudo; installs only what is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libopenmpt-dev libpng-dev zlib1g-dev libenet-dev libsodium-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  console-data
)
if [ "${1:-}" = "--test" ]; then
  packages+=(xvfb xauth xdotool imagemagick x11-utils python3 desktop-file-utils appstream)
  # The determinism check: the rules built for aarch64 and run under qemu-user.
  packages+=(g++-aarch64-linux-gnu qemu-user)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"

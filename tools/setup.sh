#!/bin/sh
# Installs what the demo needs on Debian 12 and builds it into build/.
set -e
cd "$(dirname "$0")/.."
PACKAGES="build-essential cmake pkg-config libsdl1.2-dev libmikmod-dev libgtest-dev libbenchmark-dev
gcc-arm-none-eabi libunicorn-dev xvfb xauth xdotool openmpt123 sox"
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y $missing
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"

#!/bin/sh
# cross_arm.sh -- the console program built for ARM Linux with Debian's arm-linux-gnueabi toolchain:
# every console source compiled (the real console back end, no simulation), the program
# Zyla_Korvalune.gpe linked when the armel SDL 1.2 and libmikmod libraries are installed, and the
# tests that need no console hardware run under qemu-arm when the armel GoogleTest is installed.
# Whatever a step lacks is reported and skipped; the script fails only when something it could
# build does not build.
#
#   tools/cross_arm.sh [--install]    (from the repository's top; output in build-arm/)
#
# --install (as root) gets what Debian offers: the cross compiler, qemu-user, and the armel
# development packages of SDL 1.2, libmikmod and GoogleTest (dpkg --add-architecture armel).
set -eu
cd "$(dirname "$0")/.."
SRC=$(pwd)
OUT=$SRC/build-arm
CXX=arm-linux-gnueabi-g++
ARMLIB=/usr/lib/arm-linux-gnueabi

if [ "${1:-}" = "--install" ]; then
    dpkg --add-architecture armel
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends g++-arm-linux-gnueabi qemu-user
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
        libsdl1.2-dev:armel libmikmod-dev:armel libgtest-dev:armel ||
        echo "cross_arm: the armel libraries could not be installed; compiling only"
fi
command -v $CXX >/dev/null || { echo "cross_arm: $CXX missing (tools/cross_arm.sh --install)"; exit 1; }

# The embedded data and the second processor's image come from the host build's generators.
mkdir -p "$OUT"
{ cmake -S "$SRC" -B "$OUT/host" -DKOR_BUILD_TESTS=OFF -DKOR_BUILD_BENCH=OFF &&
  cmake --build "$OUT/host" -j4 --target kor_generate; } >"$OUT/host.log" 2>&1 ||
    { cat "$OUT/host.log"; exit 1; }

# The cross compiler must not see the host's own headers: only SDL's and libmikmod's, which
# Debian installs for every architecture alike.
mkdir -p "$OUT/include" "$OUT/obj"
ln -sfn /usr/include/SDL "$OUT/include/SDL"
ln -sf /usr/include/mikmod.h "$OUT/include/mikmod.h"

# The console's main processor is an ARM920T (ARMv4T); its floating point is in software.
FLAGS="-std=c++20 -O2 -Wall -Wextra -march=armv4t -marm -mfloat-abi=soft -DKOR_GP2X=1 -D_GNU_SOURCE=1 -D_REENTRANT"
INC="-I$SRC/hwlib -I$SRC/overlay -I$SRC/player -I$SRC/core2 -I$SRC/parts -I$SRC/data -isystem $OUT/include -isystem $OUT/include/SDL"

# The console program's sources: the common hardware library and its console back end, the overlay,
# the player, the parts and the embedded data (the desktop back end and the simulation stay out).
SOURCES=$(ls "$SRC"/hwlib/*.cpp "$SRC"/overlay/*.cpp "$SRC"/player/*.cpp "$SRC"/parts/*.cpp \
    "$SRC"/data/*.cpp "$OUT"/host/generated/*.cpp | grep -v -e kor_lowLevelWin -e entry_sdl)
OBJS=""
ENTRY=""
for f in $SOURCES; do
    o="$OUT/obj/$(basename "$f" .cpp).o"
    $CXX $FLAGS $INC -c "$f" -o "$o"
    case "$f" in
    */entry_gpe.cpp) ENTRY=$o ;;
    *) OBJS="$OBJS $o" ;;
    esac
done
echo "cross_arm: $(echo $SOURCES | wc -w) console sources compiled for ARM"

if [ ! -e $ARMLIB/libSDL.so ] || [ ! -e $ARMLIB/libmikmod.so ]; then
    # Linked against the cross C and C++ libraries alone: the symbols left open (those without a
    # library version) must all be the two missing libraries' own.
    $CXX $FLAGS $ENTRY $OBJS -lpthread -lm -Wl,--warn-unresolved-symbols -o "$OUT/unlinked.gpe" 2>&1 |
        sed -n "s/.*undefined reference to \`\([^']*\)'.*/\1/p" | sort -u >"$OUT/unlinked.txt"
    if grep -v -E '^(SDL_|MikMod_|Player_|md_|drv_|load_it$)' "$OUT/unlinked.txt"; then
        echo "cross_arm: symbols of our own code left open (above)"
        exit 1
    fi
    echo "cross_arm: no armel SDL 1.2 or libmikmod in $ARMLIB: linked without them," \
        "$(wc -l <"$OUT/unlinked.txt") of their symbols left open (build-arm/unlinked.txt)"
    exit 0
fi
LIBS="-L$ARMLIB -Wl,-rpath-link,$ARMLIB -lSDL -lmikmod -lpthread -lm"
$CXX $FLAGS $ENTRY $OBJS $LIBS -o "$OUT/Zyla_Korvalune.gpe"
echo "cross_arm: linked $OUT/Zyla_Korvalune.gpe"

command -v qemu-arm >/dev/null || { echo "cross_arm: no qemu-arm: nothing run"; exit 0; }
QEMU="qemu-arm -L /usr/arm-linux-gnueabi -E LD_LIBRARY_PATH=$ARMLIB"
# Only the help path runs without the console's hardware behind "/dev/mem".
$QEMU "$OUT/Zyla_Korvalune.gpe" '/?' | grep -q '^Zyla_Korvalune.gpe \[/?\] \[/music\]$'
echo "cross_arm: the ARM program prints its usage and help under qemu-arm"

if [ ! -e $ARMLIB/libgtest.a ] && [ ! -e $ARMLIB/libgtest.so ]; then
    echo "cross_arm: no armel GoogleTest: no tests run"
    exit 0
fi
# The configuration tests need no hardware; the program's tests need the simulated console, whose
# second processor runs in an emulator library Debian has no armel build of here.
$CXX $FLAGS $INC -DKOR_SOURCE_DIR="\"$SRC\"" -DKOR_BINARY_DIR="\"$OUT\"" "$SRC/tests/gpe_test_config.cpp" $OBJS \
    -lgtest -lgtest_main $LIBS -o "$OUT/gpe_test_config"
$QEMU "$OUT/gpe_test_config"
echo "cross_arm: configuration tests passed under qemu-arm"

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
    # Each on its own: the armel SDL and libmikmod need every multi-arch library they pull in at
    # exactly the host's version, which a host behind on its updates cannot give.
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends libgtest-dev:armel ||
        echo "cross_arm: no armel GoogleTest"
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
        libsdl1.2-dev:armel libmikmod-dev:armel ||
        echo "cross_arm: no armel SDL 1.2 and libmikmod; linked without them"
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

# Without the armel SDL 1.2 and libmikmod the program is linked against the cross C and C++
# libraries alone (statically, so that nothing is left for the loader): the symbols left open must all be the two libraries' own, and a call of one
# would jump to address 0, so only paths that make none of them are run.
if [ -e $ARMLIB/libSDL.so ] && [ -e $ARMLIB/libmikmod.so ]; then
    LIBS="-L$ARMLIB -Wl,-rpath-link,$ARMLIB -lSDL -lmikmod -lpthread -lm"
    PROGRAM=$OUT/Zyla_Korvalune.gpe
else
    LIBS="-static -lpthread -lm -Wl,--warn-unresolved-symbols"
    PROGRAM=$OUT/unlinked.gpe
fi
# Links "$@" into $1 and lists the symbols left open in $1.open.
link() {
    out=$1
    shift
    $CXX $FLAGS "$@" $LIBS -o "$out" 2>&1 | sed -n "s/.*undefined reference to \`\([^']*\)'.*/\1/p" |
        sort -u >"$out.open"
    [ -x "$out" ] || { echo "cross_arm: $out not linked"; exit 1; }
    if grep -v -E '^(SDL_|MikMod_|Player_|md_|drv_|load_it$)' "$out.open"; then
        echo "cross_arm: symbols of our own code left open in $out (above)"
        exit 1
    fi
}
link "$PROGRAM" $ENTRY $OBJS
echo "cross_arm: linked $PROGRAM; $(wc -l <"$PROGRAM.open") symbols of SDL and libmikmod left open"

command -v qemu-arm >/dev/null || { echo "cross_arm: no qemu-arm: nothing run"; exit 0; }
QEMU="qemu-arm -L /usr/arm-linux-gnueabi -E LD_LIBRARY_PATH=$ARMLIB"
# Only the help path runs without the console's hardware behind "/dev/mem".
$QEMU "$PROGRAM" '/?' >"$OUT/help.txt"
printf 'Zyla_Korvalune.gpe [/?] [/music]\n  /?       HELP (this note)\n  /music   Extract music module to disk.\n\n' |
    cmp -s - "$OUT/help.txt" || { echo "cross_arm: wrong help text"; cat "$OUT/help.txt"; exit 1; }
echo "cross_arm: the ARM program prints its usage and help under qemu-arm"

if [ ! -e $ARMLIB/libgtest.a ]; then
    echo "cross_arm: no armel GoogleTest: no tests run"
    exit 0
fi
# The configuration tests need no hardware; the program's tests need the simulated console, whose
# second processor runs in the unicorn emulator, which Debian does not build for armel.
$CXX $FLAGS $INC -DKOR_SOURCE_DIR="\"$SRC\"" -DKOR_BINARY_DIR="\"$OUT\"" -c "$SRC/tests/gpe_test_config.cpp" \
    -o "$OUT/obj/gpe_test_config.o"
link "$OUT/gpe_test_config" "$OUT/obj/gpe_test_config.o" $OBJS $ARMLIB/libgtest_main.a $ARMLIB/libgtest.a
(cd "$OUT" && $QEMU "$OUT/gpe_test_config")
echo "cross_arm: configuration tests passed under qemu-arm"

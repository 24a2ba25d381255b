#!/bin/sh
# Plays the whole presentation in real time, once built with AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan) and once with ThreadSanitizer (build-tsan), each under a
# virtual X server of its own with SDL's disk audio driver capturing the sound. Each run must end by
# itself after 196.6 s with exit status 0 and no sanitizer report, and no 10-second stretch of its
# captured sound may be silent. Both runs go side by side and take a little over three minutes
# after the builds. Not part of the test suite, which plays the first 15 s (test_short_run).
set -e
cd "$(dirname "$0")/.."
ROOT=$(pwd)
JOBS=$(nproc)
# The build directories may be named otherwise, for instance to keep a developer's own.
ASAN_DIR=${ASAN_DIR:-build-asan}
TSAN_DIR=${TSAN_DIR:-build-tsan}

for tool in cmake xvfb-run sox; do
  command -v "$tool" >/dev/null || { echo "full_run: needs $tool (sh tools/setup.sh installs it)"; exit 2; }
done

cmake -S . -B "$ASAN_DIR" -DCMAKE_BUILD_TYPE=Debug -DKOR_SANITIZE=ON -DKOR_BUILD_BENCH=OFF >/dev/null
cmake --build "$ASAN_DIR" -j"$JOBS" --target Zyla_Korvalune
# ThreadSanitizer cannot share a program with the address sanitizer: a build of its own, the
# program alone.
cmake -S . -B "$TSAN_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOR_BUILD_TESTS=OFF -DKOR_BUILD_BENCH=OFF \
  -DCMAKE_C_FLAGS="-fsanitize=thread" -DCMAKE_CXX_FLAGS="-fsanitize=thread" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" >/dev/null
cmake --build "$TSAN_DIR" -j"$JOBS" --target Zyla_Korvalune

OUT=$(mktemp -d /tmp/kor_full_run_XXXXXX)
# What the X and SDL libraries keep for the life of the process is not the program's leak.
printf 'leak:libX11.so\nleak:libSDL-1.2.so\n' >"$OUT/lsan.supp"

# The disk driver writes a buffer (1024 frames, 23.2 ms) and then sleeps this long: so the
# capture, and the song with it, keep pace with the clock that the demo runs on.
DISK_DELAY=23

# run NAME BUILD: plays the presentation; leaves NAME.status, NAME.seconds, NAME.out, NAME.err
# and NAME.raw (16-bit stereo at 44,100 Hz) in $OUT.
run() {
  name=$1
  start=$(date +%s)
  set +e
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
  LSAN_OPTIONS=suppressions="$OUT/lsan.supp":print_suppressions=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  TSAN_OPTIONS=halt_on_error=0:exitcode=66 \
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$OUT/$name.raw" SDL_DISKAUDIODELAY=$DISK_DELAY \
    timeout -s TERM 300 xvfb-run -a -s "-screen 0 1024x768x24 -noreset" \
    "$ROOT/$2/Zyla_Korvalune" >"$OUT/$name.out" 2>"$OUT/$name.err"
  echo $? >"$OUT/$name.status"
  set -e
  echo $(($(date +%s) - start)) >"$OUT/$name.seconds"
}

echo "== playing the whole presentation twice (about 200 s); output in $OUT"
run asan "$ASAN_DIR" &
asan_pid=$!
run tsan "$TSAN_DIR" &
tsan_pid=$!
wait $asan_pid
wait $tsan_pid

failed=0
for name in asan tsan; do
  status=$(cat "$OUT/$name.status")
  seconds=$(cat "$OUT/$name.seconds")
  echo "== $name: exit status $status after $seconds s"
  if [ "$status" != 0 ]; then
    echo "$name: the program did not end with status 0"
    failed=1
  fi
  # 196.6 s of demo time: a run that ended much sooner did not play the presentation.
  if [ "$seconds" -lt 195 ]; then
    echo "$name: ended after $seconds s, before the end of the presentation"
    failed=1
  fi
  if grep -E -q "Sanitizer|runtime error" "$OUT/$name.err"; then
    echo "$name: sanitizer report:"
    cat "$OUT/$name.err"
    failed=1
  fi
  raw="$OUT/$name.raw"
  bytes=$(stat -c %s "$raw" 2>/dev/null || echo 0)
  length=$((bytes / 176400))
  echo "$name: $length s of sound captured"
  if [ "$length" -lt 10 ]; then
    echo "$name: too little sound captured"
    failed=1
  fi
  # Every 10-second stretch of the presentation, one a second, above -60 dB of full scale.
  if [ "$length" -gt 196 ]; then length=196; fi
  s=0
  while [ $((s + 10)) -le "$length" ]; do
    rms=$(sox -t raw -r 44100 -e signed -b 16 -c 2 "$raw" -n trim "$s" 10 stat 2>&1 |
      awk '/RMS +amplitude/ { print $3 }')
    if ! awk -v r="$rms" 'BEGIN { exit !(r > 0.001) }'; then
      echo "$name: silent from $s s (RMS amplitude $rms)"
      failed=1
    fi
    s=$((s + 1))
  done
done

if [ $failed = 0 ]; then
  echo "full run: both runs clean"
  rm -rf "$OUT"
else
  echo "full run: FAILED (output kept in $OUT)"
fi
exit $failed

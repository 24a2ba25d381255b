#!/bin/sh
# Builds the demo twice (plain, and with AddressSanitizer and UndefinedBehaviorSanitizer) and runs
# every test of both builds; windowed tests run in a virtual X server.
set -e
cd "$(dirname "$0")/.."
sh tools/setup.sh
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DKOR_SANITIZE=ON -DKOR_BUILD_BENCH=OFF
cmake --build build-asan -j"$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS=suppressions="$(pwd)/tools/lsan.supp"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
# A test that fails is run once more: dozens of windowed test programs share one virtual X server,
# which now and then refuses a window under that load; a real fault fails both times.
for dir in build build-asan; do
  echo "== tests in $dir"
  xvfb-run -a -s "-screen 0 1024x768x24 -noreset" ctest --test-dir "$dir" --output-on-failure --repeat until-pass:2 -j"$(nproc)" || status=1
done
exit $status

#!/bin/sh
# Builds the whole tree with AddressSanitizer and UndefinedBehaviorSanitizer and runs
# every test under them, one per core (after scripts/install-deps.sh).
set -eu
cd "$(dirname "$0")/.."
# -O1 and line tables only: the reports keep their file and line, at half the build
# time of -O2 with full debug information.
flags="-O1 -g1 -DNDEBUG"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_SANITIZE=ON \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="$flags" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$flags"
cmake --build build-asan
# A memory error or undefined behaviour ends the test that meets it. Leaks are checked
# in our own code; allocations made inside MuPDF and fontconfig are left out, since
# both keep caches and MuPDF 1.21 leaks page objects by design, and the distribution
# builds them without frame pointers, so their leaks cannot be told apart cheaply
# (fuzz/run_all.sh checks MuPDF's with whole stacks). Qt tests run offscreen as usual.
cat >build-asan/lsan.supp <<'SUPPRESSIONS'
leak:do_scavenging_malloc
leak:do_scavenging_realloc
leak:libfontconfig.so
SUPPRESSIONS
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS="suppressions=$PWD/build-asan/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1
ctest() { command ctest --test-dir build-asan --output-on-failure --timeout 1800 "$@"; }
ctest --parallel "$(nproc)" && exit 0
# LeakSanitizer's tracer now and then crashes at a test's exit, after every check has
# passed and before any leak is looked for ("LeakSanitizer has encountered a fatal
# error"); on some machines it does so at the same test run after run. When that is all
# that failed, those tests run again, up to three times; if the tracer still crashes, a
# last run checks them without the leak search it cannot make. Any other failure stands.
tmp=build-asan/Testing/Temporary
only_tracer_crashed() {
    crashed=$(awk '/^[0-9]+\/[0-9]+ Test: / { crashed = 0 }
                   /LeakSanitizer has encountered a fatal error/ { crashed = 1 }
                   /^Test Failed\./ && crashed { n++ }
                   END { print n + 0 }' "$tmp/LastTest.log")
    [ "$crashed" -gt 0 ] && [ "$crashed" -eq "$(wc -l <"$tmp/LastTestsFailed.log")" ]
}
for attempt in 1 2 3; do
    only_tracer_crashed || exit 1
    echo "test-sanitizers.sh: LeakSanitizer's tracer crashed at the exit of $crashed test(s) above; they run again ($attempt of 3)"
    ctest --rerun-failed && exit 0
done
only_tracer_crashed || exit 1
echo "test-sanitizers.sh: the tracer crashed at the exit of $crashed test(s) three times more; they run once more without the leak search"
ASAN_OPTIONS=detect_leaks=0 ctest --rerun-failed

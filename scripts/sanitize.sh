#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/ and runs
# the whole test suite there. Slower than ./run.sh test; run it before landing risky changes.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DQUORLITH_SANITIZE=ON -DQUORLITH_BENCH=OFF >/dev/null
cmake --build build-asan -j"$(nproc 2>/dev/null || echo 2)"
cd build-asan
# Qt keeps a few process-lifetime allocations; leaks are checked by the fuzz target instead.
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j"$(nproc 2>/dev/null || echo 2)"

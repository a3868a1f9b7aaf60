#!/usr/bin/env bash
# Builds the keyed-archive fuzz target with clang's libFuzzer in build-fuzz/ and runs it.
#   scripts/fuzz.sh [SECONDS]     (default 600; crash files land in build-fuzz/artifacts/)
# Installs clang and its sanitizer runtime first when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}

scripts/setup.sh
QUORLITH_EXTRA_PACKAGES="clang libclang-rt-14-dev" scripts/setup.sh

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DQUORLITH_FUZZ=ON -DQUORLITH_TESTS=OFF -DQUORLITH_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz --target fuzz_keyed_unarchiver -j"$(nproc 2>/dev/null || echo 2)"
mkdir -p build-fuzz/corpus build-fuzz/artifacts
exec build-fuzz/fuzz/fuzz_keyed_unarchiver build-fuzz/corpus tests/fixtures/keyed-archives \
  -dict=fuzz/keyed_archive.dict -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix=build-fuzz/artifacts/

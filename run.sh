#!/usr/bin/env bash
# ./run.sh        set up, build (Release) and open the app (the headless demo when there is no display)
# ./run.sh test   set up, build and run the whole test suite
set -euo pipefail
cd "$(dirname "$0")"

jobs=$(nproc 2>/dev/null || echo 2)
build_dir=${QUORLITH_BUILD_DIR:-build}

scripts/setup.sh

cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build_dir" -j"$jobs"

case "${1:-app}" in
  test)
    cd "$build_dir"
    exec ctest --output-on-failure -j"$jobs"
    ;;
  app)
    shift || true
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
      echo "No display is available, so here is the headless demo instead (quorlith demo)."
      exec "$build_dir/cli/quorlith" demo "$@"
    fi
    exec "$build_dir/cli/quorlith" "$@"
    ;;
  *)
    echo "usage: ./run.sh [test]" >&2
    exit 2
    ;;
esac

#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
#   ./test.sh             normal build (build/)
#   ./test.sh --sanitize  AddressSanitizer + UndefinedBehaviorSanitizer build (build-asan/)
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/install-deps.sh"
build="$root/build"
extra=()
if [ "${1:-}" = "--sanitize" ]; then
  build="$root/build-asan"
  extra=(-DCMAKE_BUILD_TYPE=Debug -DSOLVARENKO_SANITIZE=ON -DSOLVARENKO_BUILD_BENCHMARKS=OFF)
fi
"$root/scripts/build.sh" "$build" "${extra[@]}"
cd "$build"
ctest --output-on-failure -j"$(nproc)"

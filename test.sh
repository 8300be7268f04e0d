#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
#   ./test.sh             normal build (build/)
#   ./test.sh --sanitize  AddressSanitizer + UndefinedBehaviorSanitizer build (build-asan/)
#   --werror              compiler warnings fail the build (as in CI)
#   -L unit               any further arguments go to ctest (here: the quick tests only)
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/install-deps.sh"
build="$root/build"
extra=()
ctest_args=()
for arg in "$@"; do
  case "$arg" in
    --sanitize)
      build="$root/build-asan"
      extra+=(-DCMAKE_BUILD_TYPE=Debug -DSOLVARENKO_SANITIZE=ON -DSOLVARENKO_BUILD_BENCHMARKS=OFF)
      ;;
    --werror) extra+=(-DSOLVARENKO_WERROR=ON) ;;
    *) ctest_args+=("$arg") ;;
  esac
done
"$root/scripts/build.sh" "$build" "${extra[@]}"
cd "$build"
ctest --output-on-failure -j"$(nproc)" "${ctest_args[@]}"

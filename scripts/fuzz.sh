#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, ASan, UBSan) into fuzz-build/
# and runs each one briefly on a copy of its seeds.
#   scripts/fuzz.sh [SECONDS_PER_TARGET]   (default 20)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-20}
build="$root/fuzz-build"
cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -- -j"$(nproc)"

# Seeds: the file fixtures of the tests and the record lines in fuzz/seeds.
declare -A seeds=(
  [fuzz_reportfile]="$root/tests/fixtures/*.dat"
  [fuzz_tablefile]="$root/tests/fixtures/*.xls"
  [fuzz_recordline]="$root/fuzz/seeds/recordline/*"
)
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export QT_QPA_PLATFORM=offscreen
for target in fuzz_reportfile fuzz_tablefile fuzz_recordline; do
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  # shellcheck disable=SC2086
  cp -n ${seeds[$target]} "$corpus"/ 2>/dev/null || true
  echo "== $target (${seconds}s)"
  "$build/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=70000 \
    -artifact_prefix="$build/$target-" -print_final_stats=0 "$corpus" 2>&1 | tail -n 3
  test "${PIPESTATUS[0]}" -eq 0
done

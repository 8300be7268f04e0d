#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, ASan, UBSan) into fuzz-build/
# and runs each one briefly on a copy of its corpus (fuzz/corpus/<name>/):
# fuzz/fuzz_<name>.cpp (files and texts) and fuzz/device/fuzz_<name>.cpp (the
# welder's replies through a scripted link).
# An input that breaks a target is left as fuzz-build/<target>-crash-*: once
# the fault is mended, keep the input in fuzz/regressions/<name>/, where the
# normal test build replays it.
#   scripts/fuzz.sh [SECONDS_PER_TARGET]   (default 4; FUZZ_JOBS=n builds with n jobs)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-4}
build="$root/fuzz-build"
jobs=${FUZZ_JOBS:-$(nproc)}
cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -- -j"$jobs"

export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export QT_QPA_PLATFORM=offscreen
for source in "$root"/fuzz/fuzz_*.cpp "$root"/fuzz/device/fuzz_*.cpp; do
  target=$(basename "$source" .cpp)
  name=${target#fuzz_}
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  cp -n "$root/fuzz/corpus/$name"/* "$root/fuzz/regressions/$name"/* "$corpus"/ 2>/dev/null || true
  echo "== $target (${seconds}s)"
  "$build/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=70000 \
    -artifact_prefix="$build/$target-" -print_final_stats=0 "$corpus" 2>&1 | tail -n 3
  test "${PIPESTATUS[0]}" -eq 0
done

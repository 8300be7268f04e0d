#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, ASan, UBSan) into fuzz-build/
# and runs each one briefly on a fresh copy of its corpus (fuzz/corpus/<name>/):
# fuzz/fuzz_<name>.cpp (files and texts), fuzz/device/fuzz_<name>.cpp (the
# welder's replies through a scripted link) and fuzz/net/fuzz_<name>.cpp (texts
# of the network floor). It prints how many targets it runs and how many
# inputs each one ran, and fails when any target fails.
# An input that breaks a target is left as fuzz-build/<target>-crash-*: once
# the fault is mended, keep the input in fuzz/regressions/<name>/, where the
# normal test build replays it. Those inputs are not fuzzed further (some are
# large and would slow the fuzzing down); keep the corpus small seeds only.
#   scripts/fuzz.sh [SECONDS_PER_TARGET]   (default 4; FUZZ_JOBS=n builds with n jobs)
set -euo pipefail
shopt -s nullglob
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-4}
build="$root/fuzz-build"
jobs=${FUZZ_JOBS:-$(nproc)}
cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -- -j"$jobs"

export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export QT_QPA_PLATFORM=offscreen
sources=("$root"/fuzz/fuzz_*.cpp "$root"/fuzz/device/fuzz_*.cpp "$root"/fuzz/net/fuzz_*.cpp)
echo "fuzz: ${#sources[@]} targets, ${seconds}s each"
failed=()
for source in "${sources[@]}"; do
  target=$(basename "$source" .cpp)
  name=${target#fuzz_}
  corpus="$build/corpus/$name"
  rm -rf "$corpus"
  mkdir -p "$corpus"
  cp "$root/fuzz/corpus/$name"/* "$corpus"/
  log="$build/$target.log"
  status=0
  "$build/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=70000 \
    -artifact_prefix="$build/$target-" -print_final_stats=1 "$corpus" >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  if [ "$status" -eq 0 ]; then
    printf '%-28s %10s runs\n' "$target" "${runs:-?}"
  else
    printf '%-28s FAILED (exit %s) after %s runs; its output:\n' "$target" "$status" "${runs:-?}"
    tail -n 40 "$log"
    failed+=("$target")
  fi
done
if [ "${#failed[@]}" -gt 0 ]; then
  echo "fuzz: ${#failed[@]} of ${#sources[@]} targets failed: ${failed[*]}" >&2
  exit 1
fi
echo "fuzz: ${#sources[@]} targets ran clean"

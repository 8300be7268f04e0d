#!/usr/bin/env bash
# Checks that the C++ sources follow .clang-format (run `scripts/check-format.sh --fix`
# to reformat them in place).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
if ! clang-format --dry-run --Werror "${files[@]}"; then
  echo "Some sources are not formatted: run scripts/check-format.sh --fix" >&2
  exit 1
fi

#!/usr/bin/env bash
# Starts the simulated welder behind COM1 (when it is built) and then the program.
set -euo pipefail
build=${1:?build folder}
config_dir="${XDG_CONFIG_HOME:-$HOME/.config}/SolvarenkoX"
sim="$build/tools/welder-sim/welder-sim"
sim_pid=""
if [ -x "$sim" ]; then
  mkdir -p "$config_dir/ports"
  "$sim" --link "$config_dir/ports/COM1" --welds 36 &
  sim_pid=$!
  trap '[ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null || true' EXIT
  for _ in $(seq 50); do [ -e "$config_dir/ports/COM1" ] && break; sleep 0.1; done
fi
"$build/SolvarenkoX"

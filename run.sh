#!/usr/bin/env bash
# Installs what is missing, builds the program and the simulated welder, and
# starts the program with the simulated welder attached as COM1.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat >&2 <<'MSG'
run.sh: there is no display to show the program on (neither DISPLAY nor
WAYLAND_DISPLAY is set). Run it from a desktop session, or with X forwarding
(ssh -X), or on a virtual display where a screenshot can show it:
    xvfb-run -a ./run.sh
MSG
  exit 1
fi
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja >/dev/null
cmake --build "$root/build" --target SolvarenkoX welder-sim -- -j"$(nproc)"
exec "$root/scripts/start-with-simulator.sh" "$root/build"

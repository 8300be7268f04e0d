#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program with a simulated
# welder attached as COM1.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build"
exec "$root/scripts/start-with-simulator.sh" "$root/build"

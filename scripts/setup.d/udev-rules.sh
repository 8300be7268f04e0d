#!/usr/bin/env bash
# Installs the udev rule that lets the user open the welder's USB HID device
# without root. Idempotent; says nothing when the rule is already in place.
# Never fails the installation: without the rule only the USB link needs root.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
rule="$root/packaging/udev/70-solvarenko-welder.rules"
target="/etc/udev/rules.d/$(basename "$rule")"

[ -f "$rule" ] || exit 0
if [ -f "$target" ] && cmp -s "$rule" "$target"; then
  exit 0
fi
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "Note: copy $rule to /etc/udev/rules.d/ as root to use the welder's USB link." >&2
    exit 0
  fi
  sudo="sudo"
fi
echo "Installing the udev rule for the welder's USB link: $target"
if ! $sudo install -D -m 0644 "$rule" "$target"; then
  echo "Note: could not install $target; the welder's USB link will need root." >&2
  exit 0
fi
if command -v udevadm >/dev/null 2>&1; then
  $sudo udevadm control --reload-rules >/dev/null 2>&1 || true
  $sudo udevadm trigger --subsystem-match=hidraw >/dev/null 2>&1 || true
fi
exit 0

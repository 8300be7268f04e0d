#!/usr/bin/env bash
# Installs the Debian 12 packages the program, its tests and its tools need.
# Idempotent: does nothing (and says nothing) when everything is there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n
  libgl-dev libhidapi-dev libssl-dev p7zip-full
  qt6-webengine-dev qtkeychain-qt6-dev libsecret-1-0 gnome-keyring dbus
  at-spi2-core
  qt6-multimedia-dev
  clang libclang-rt-14-dev clang-format
  xvfb xauth fonts-dejavu-core fonts-liberation
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Further one-time machine set-up steps of the program (device rules and the like).
for step in "$(dirname "$0")"/setup.d/*.sh; do
  [ -e "$step" ] && bash "$step"
done
exit 0

#!/bin/sh
# Runs a command in a D-Bus session of its own, with an unlocked GNOME Keyring
# (secrets only) keeping its files under $HOME. Both end with the command.
set -e
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
exec dbus-run-session -- sh -c '
  printf pw | gnome-keyring-daemon --unlock --components=secrets >/dev/null
  exec "$@"' sh "$@"

#!/bin/sh
# Runs a test program inside a private D-Bus session with a freshly unlocked keyring of its own,
# so the test never touches the user's keyring and runs the same on a desktop and in CI.
# Usage: run-with-keychain.sh <program> [arguments...]
set -eu
scratch=$(mktemp -d "${TMPDIR:-/tmp}/kwkeyring-XXXXXX")
trap 'rm -rf "$scratch"' EXIT INT TERM
mkdir -p "$scratch/runtime" "$scratch/.local/share" "$scratch/.config" "$scratch/.cache"
chmod 700 "$scratch/runtime"
export HOME="$scratch" XDG_RUNTIME_DIR="$scratch/runtime" XDG_DATA_HOME="$scratch/.local/share" \
  XDG_CONFIG_HOME="$scratch/.config" XDG_CACHE_HOME="$scratch/.cache"
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
dbus-run-session -- sh -c '
  printf "kiltwick-test" | gnome-keyring-daemon --unlock --components=secrets >/dev/null || exit 1
  exec "$@"' sh "$@"

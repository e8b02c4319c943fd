#!/bin/sh
# Runs a test program inside a private D-Bus session with a keyring daemon of its own, so the
# test never touches the user's keyring and runs the same on a desktop and in CI.
# Usage: run-with-keychain.sh [--no-default-keyring] <program> [arguments...]
# Without the option the daemon has a freshly unlocked keyring. With it the daemon has none:
# lookups answer at once, but a write asks to make a keyring, and that prompt never answers.
set -eu
unlocked=yes
if [ "${1:-}" = "--no-default-keyring" ]; then
  unlocked=no
  shift
fi
scratch=$(mktemp -d "${TMPDIR:-/tmp}/kwkeyring-XXXXXX")
trap 'rm -rf "$scratch"' EXIT INT TERM
mkdir -p "$scratch/runtime" "$scratch/.local/share" "$scratch/.config" "$scratch/.cache"
chmod 700 "$scratch/runtime"
if [ "$unlocked" = no ]; then
  # The session's own services come first: a prompter that stays on the bus without ever taking
  # its name, so the daemon waits for it as for a user who never answers.
  mkdir -p "$scratch/.local/share/dbus-1/services"
  cat >"$scratch/.local/share/dbus-1/services/org.gnome.keyring.SystemPrompter.service" <<'SERVICE'
[D-BUS Service]
Name=org.gnome.keyring.SystemPrompter
Exec=/bin/sh -c "exec gdbus monitor --session --dest org.freedesktop.DBus >/dev/null 2>&1"
SERVICE
fi
export HOME="$scratch" XDG_RUNTIME_DIR="$scratch/runtime" XDG_DATA_HOME="$scratch/.local/share" \
  XDG_CONFIG_HOME="$scratch/.config" XDG_CACHE_HOME="$scratch/.cache" KW_KEYRING_UNLOCKED="$unlocked"
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
dbus-run-session -- sh -c '
  if [ "$KW_KEYRING_UNLOCKED" = yes ]; then
    printf "kiltwick-test" | gnome-keyring-daemon --unlock --components=secrets >/dev/null || exit 1
  else
    gnome-keyring-daemon --daemonize --components=secrets >/dev/null || exit 1
  fi
  exec "$@"' sh "$@"

#!/usr/bin/env bash
# Runs a test program under a real X server with a window manager, for window
# behaviour that only a window manager shows (minimising, restoring, stacking).
#   usage: under-window-manager.sh TEST_BINARY [ARGUMENTS...]
set -euo pipefail

source "$(dirname "$0")/x11-wait.sh"
in_xvfb 1024x768 "$0" "$@"

openbox >/dev/null 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null || true' EXIT
# The window manager is ready once it answers for the screen.
for ((i = 0; i < 50; i++)); do
    wmctrl -m >/dev/null 2>&1 && break
    sleep 0.1
done
wmctrl -m >/dev/null 2>&1 || { echo "under-window-manager: openbox did not start" >&2; exit 1; }

QT_QPA_PLATFORM=xcb "$@"

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Kivora developers
#
# The X server dies in the middle of a game: the game ends with status 1 and
# one line on its error output, and nothing else. Under the sanitizer build
# this is where a leak report would show (libraries that keep their caches
# past such an exit).
#   usage: x-server-death.sh KIVORA_BINARY
set -euo pipefail

binary=$1
work=$(mktemp -d)
fail() { echo "x-server-death: FAIL: $*" >&2; exit 1; }

# Our own X server, so that it can be killed.
Xvfb -displayfd 3 -screen 0 1024x768x24 -dpi 96 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
game=
trap 'kill $game $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
for ((i = 0; i < 100; i++)); do
    [[ -s "$work/display" ]] && break
    sleep 0.1
done
[[ -s "$work/display" ]] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=:$(head -n 1 "$work/display")
unset WAYLAND_DISPLAY QT_QPA_PLATFORM KIVORA_EXIT_AFTER_PAINT
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

source "$(dirname "$0")/x11-wait.sh"

"$binary" 2>"$work/stderr" &
game=$!
title=$(wait_window '^Kivora－Velune$' 20) || fail "the title window never came up"
menu_height=$(($(xwininfo -id "$title" | awk '/Height:/ {print $2}') - 554))
xdotool mousemove --window "$title" 530 $((338 + menu_height)) click 1
wait_window '^Kivora 第一關$' 10 >/dev/null || fail "\"Go\" did not start a game"
sleep 1

kill -KILL "$xvfb"
wait "$xvfb" 2>/dev/null || true
# The sanitizer build's leak check at exit takes a moment.
for ((i = 0; i < 300; i++)); do
    kill -0 "$game" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$game" 2>/dev/null && fail "the game outlived its X server by 30 seconds"
status=0
wait "$game" || status=$?
game=
lines=$(grep -c . "$work/stderr" || true)
if ((status != 1)) || ((lines != 1)) || grep -q Sanitizer "$work/stderr"; then
    echo "x-server-death: FAIL: status $status, $lines lines:" >&2
    sed 's/^/    /' "$work/stderr" >&2
    exit 1
fi
echo "x-server-death: status 1, one line: $(cat "$work/stderr")"
echo "x-server-death: 1 passed, 0 failed"

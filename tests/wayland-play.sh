#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Kivora developers
#
# The game on Wayland, natively: a headless compositor (weston) and no usable
# X server. The built game, left to choose its platform, reaches its title
# window without a word on its error output; then TEST_BINARY
# (tst_waylandplay) starts a game and finds a difference on the same
# compositor. Last, with an X server as well, the game takes X.
# Screenshots of the compositor's output land in OUTDIR.
#   usage: wayland-play.sh KIVORA_BINARY TEST_BINARY OUTDIR
set -euo pipefail

binary=$1
test_binary=$2
out=$3
mkdir -p "$out"
rm -f "$out"/*.png "$out"/*.log
out=$(cd "$out" && pwd)

fail() { echo "wayland-play: FAIL: $*" >&2; exit 1; }

runtime=$(mktemp -d)
chmod 700 "$runtime"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$runtime"
}
trap cleanup EXIT

# The headless backend draws with pixman so that screenshots have content;
# --debug lets a client take them.
socket=kivora-$$
XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --use-pixman --width=1024 --height=768 \
    --socket="$socket" --idle-time=0 --no-config --debug >"$out/weston.log" 2>&1 &
pids+=($!)
for ((i = 0; i < 100; i++)); do
    [[ -S "$runtime/$socket" ]] && break
    kill -0 "${pids[0]}" 2>/dev/null || fail "weston ended at start-up: $(tail -n 3 "$out/weston.log")"
    sleep 0.1
done
[[ -S "$runtime/$socket" ]] || fail "weston never opened its socket"

# What a Wayland desktop session gives its programs, and no X display.
session=(env -u DISPLAY -u QT_QPA_PLATFORM -u KIVORA_EXIT_AFTER_PAINT XDG_RUNTIME_DIR="$runtime"
    WAYLAND_DISPLAY="$socket" XDG_SESSION_TYPE=wayland)

# 1. The built game reaches its title window (read from its status lines),
# without a word on its error output: with no X display at all, and with an
# X display that cannot be opened (X is tried first, then Wayland).
title_natively() {
    local what=$1 shot=$2
    shift 2
    local status_file=$out/status-$shot.log
    "${session[@]}" "$@" KIVORA_STATUS_FILE="$status_file" "$binary" 2>"$out/stderr-$shot.log" &
    local game=$!
    pids+=("$game")
    for ((i = 0; i < 150; i++)); do
        grep -q ' title=1 ' "$status_file" 2>/dev/null && break
        kill -0 "$game" 2>/dev/null || fail "$what: the game ended before its title window: $(cat "$out/stderr-$shot.log")"
        sleep 0.1
    done
    grep -q ' title=1 ' "$status_file" 2>/dev/null || fail "$what: the game never showed its title window"
    if [[ -n "$shot" ]]; then
        sleep 0.6
        (cd "$out" && rm -f wayland-screenshot-*.png && XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=$socket \
            timeout 10 weston-screenshooter && mv wayland-screenshot-*.png "$shot.png") ||
            fail "weston-screenshooter took no screenshot"
    fi
    kill "$game"
    wait "$game" 2>/dev/null || true
    [[ ! -s "$out/stderr-$shot.log" ]] || fail "$what: the game wrote to its error output: $(cat "$out/stderr-$shot.log")"
    echo "wayland-play: $what: the title window natively, without a word"
}
title_natively "no X display" 0-game-title
title_natively "an X display that cannot be opened" 0-game-title-stale-x DISPLAY=:65000

# 2. A game started and a difference found, in-process.
"${session[@]}" KIVORA_SHOT_DIR="$out" "$test_binary" || fail "tst_waylandplay failed"
for shot in 0-game-title 1-title 2-stage-one-found; do
    [[ -s "$out/$shot.png" ]] || fail "no screenshot $shot.png"
done
echo "wayland-play: a game started and a difference found natively"

# 3. With an X server too (XWayland, here Xvfb), the game takes X. The inner
# shell reports what went wrong on its last line; xvfb-run, a POSIX shell
# script, would not pass an exported bash function on to it.
export binary runtime socket
# shellcheck disable=SC2016
x_result=$(xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" bash -c '
    env -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket" XDG_SESSION_TYPE=wayland \
        "$binary" 2>"'"$out"'/stderr-x.log" &
    game=$!
    trap "kill $game 2>/dev/null || true" EXIT
    for ((i = 0; i < 300; i++)); do
        xdotool search --onlyvisible --name "^Kivora－Velune$" >/dev/null 2>&1 && { echo ok; exit 0; }
        kill -0 "$game" 2>/dev/null || { echo "the game ended before its title window on X"; exit 1; }
        sleep 0.1
    done
    echo "with X and Wayland both offered, the title window never came up on X"
    exit 1
' 2>&1) || fail "$(tail -n 1 <<<"$x_result")"
[[ ! -s "$out/stderr-x.log" ]] || fail "on X: the game wrote to its error output: $(cat "$out/stderr-x.log")"
echo "wayland-play: X taken where both are offered"
echo "wayland-play: 1 passed, 0 failed (screenshots in $out)"

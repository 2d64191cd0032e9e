# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Kivora developers
# Waiting for windows by name under a real X server, and running a script
# under an X server of its own; sourced by the scripts that drive the built
# game with xdotool.

# Waits up to $2 seconds (default 10) for a visible window whose name matches
# $1; prints its id.
wait_window() {
    local pattern=$1 seconds=${2:-10} id
    for ((i = 0; i < seconds * 10; i++)); do
        id=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n 1 || true)
        if [[ -n "$id" ]]; then echo "$id"; return 0; fi
        sleep 0.1
    done
    return 1
}

# Waits up to $2 seconds (default 10) until no visible window's name matches $1.
wait_gone() {
    local pattern=$1 seconds=${2:-10}
    for ((i = 0; i < seconds * 10; i++)); do
        xdotool search --onlyvisible --name "$pattern" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    return 1
}

# Runs the calling script again under an Xvfb of its own, a screen of $1
# (WIDTHxHEIGHT) at 96 dpi, unless it already runs under one:
#   in_xvfb 1024x768 "$0" "$@"
in_xvfb() {
    local size=$1
    shift
    [[ -z "${KIVORA_IN_XVFB:-}" ]] || return 0
    export KIVORA_IN_XVFB=1
    exec xvfb-run -a -s "-screen 0 ${size}x24 -dpi 96" "$@"
}

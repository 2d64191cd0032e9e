# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Kivora developers
# Waiting for windows by name under a real X server; sourced by the scripts
# that drive the built game with xdotool.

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

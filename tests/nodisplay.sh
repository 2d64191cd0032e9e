#!/usr/bin/env bash
# Started where no display platform can come up, the game prints one line
# naming what is missing and exits with status 1: no abort, no core file, no
# advice to reinstall. No X server is needed.
#   usage: nodisplay.sh KIVORA_BINARY
set -uo pipefail

binary=$1
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
failures=0
passes=0

# expect NAME PATTERN ENV...: runs the game with ENV, from an environment
# without any display, and checks its output against PATTERN (an ERE).
expect() {
    local name=$1 pattern=$2
    shift 2
    local output status
    output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$runtime" \
        "$@" "$binary" 2>&1 </dev/null)
    status=$?
    local lines
    lines=$(printf '%s\n' "$output" | grep -c .)
    if ((status != 1)) || ((lines != 1)) || ! grep -Eq "$pattern" <<<"$output" ||
        grep -qi reinstall <<<"$output"; then
        echo "nodisplay: FAIL $name: status $status, $lines lines:" >&2
        printf '%s\n' "$output" | sed 's/^/    /' >&2
        failures=$((failures + 1))
    else
        echo "nodisplay: ok $name: $output"
        passes=$((passes + 1))
    fi
}

expect "no DISPLAY" 'DISPLAY is not set' env
expect "empty DISPLAY" 'DISPLAY is empty' env DISPLAY=
expect "unreachable DISPLAY" 'display :65000' env DISPLAY=:65000
expect "platform not installed" '"nonesuch" is not installed' env QT_QPA_PLATFORM=nonesuch
expect "wayland without a compositor" '[Ww]ayland' env QT_QPA_PLATFORM=wayland

((failures == 0)) || exit 1
echo "nodisplay: $passes passed, 0 failed"

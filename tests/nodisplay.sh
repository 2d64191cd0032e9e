#!/usr/bin/env bash
# Started where no display platform can come up, the game prints one line
# naming what is missing and exits with status 1: no abort, no core file, no
# advice to reinstall. And where Wayland is tried first and the game falls
# back to X, it starts without a word. The second part runs under Xvfb.
#   usage: nodisplay.sh KIVORA_BINARY
set -uo pipefail

binary=$1
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
failures=0
passes=0

# A machine without Qt's Wayland platform (qt6-wayland), made by copying the
# game next to a qt.conf that points Qt at a plugin folder without it.
plugins=$(qtpaths6 --query QT_INSTALL_PLUGINS)
no_wayland=$runtime/no-wayland
mkdir -p "$no_wayland/plugins/platforms"
for dir in "$plugins"/*; do
    case ${dir##*/} in platforms | wayland-*) ;; *) ln -s "$dir" "$no_wayland/plugins/" ;; esac
done
for plugin in "$plugins"/platforms/*; do
    [[ ${plugin##*/} == libqwayland* ]] || ln -s "$plugin" "$no_wayland/plugins/platforms/"
done
cp "$binary" "$no_wayland/kivora"
printf '[Paths]\nPlugins=%s\n' "$no_wayland/plugins" >"$no_wayland/qt.conf"

# expect NAME PATTERN ENV...: runs the game (or $game) with ENV, from an
# environment without any display, and checks its output against PATTERN (an ERE).
expect() {
    local name=$1 pattern=$2
    shift 2
    local output status
    output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$runtime" \
        "$@" "${game:-$binary}" 2>&1 </dev/null)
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

expect "no display of either kind" 'neither WAYLAND_DISPLAY nor DISPLAY is set' env
expect "Wayland socket but no DISPLAY" 'no X display: DISPLAY is not set' env WAYLAND_DISPLAY=nonesuch QT_QPA_PLATFORM=xcb
expect "empty DISPLAY" 'DISPLAY is empty' env DISPLAY=
expect "unreachable DISPLAY" 'display :65000' env DISPLAY=:65000
expect "platform not installed" '"nonesuch" is not installed' env QT_QPA_PLATFORM=nonesuch
expect "wayland without a compositor" 'no Wayland compositor is running \(WAYLAND_DISPLAY=wayland-0\)' env QT_QPA_PLATFORM=wayland
game=$no_wayland/kivora expect "Wayland session without the Wayland platform" \
    '"wayland" is not installed \(package qt6-wayland\); no X display' env XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=wayland-0
game=$no_wayland/kivora expect "Wayland asked for without the Wayland platform" \
    '"wayland" is not installed \(package qt6-wayland\)$' env QT_QPA_PLATFORM=wayland

# quiet NAME ENV...: under Xvfb, the game reaches its first paint on X with ENV and
# says nothing at all.
quiet() {
    local name=$1
    shift
    local output status
    output=$(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$runtime" KIVORA_EXIT_AFTER_PAINT=splash \
        xvfb-run -a -s "-screen 0 1024x768x24" "$@" 2>&1 </dev/null)
    status=$?
    if ((status != 0)) || [[ -n "$output" ]]; then
        echo "nodisplay: FAIL $name: status $status:" >&2
        printf '%s\n' "$output" | sed 's/^/    /' >&2
        failures=$((failures + 1))
    else
        echo "nodisplay: ok $name: starts on X without a word"
        passes=$((passes + 1))
    fi
}

# Wayland asked for first (as some desktops set it), X as the fallback.
quiet "Wayland first, no compositor" env QT_QPA_PLATFORM='wayland;xcb' WAYLAND_DISPLAY=nonesuch "$binary"
quiet "Wayland first, no Wayland platform" env QT_QPA_PLATFORM='wayland;xcb' WAYLAND_DISPLAY=wayland-0 \
    "$no_wayland/kivora"
# A Wayland session with X too: X comes first, Wayland is not even tried.
quiet "Wayland session with X, no Wayland platform" env XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=wayland-0 \
    "$no_wayland/kivora"

((failures == 0)) || exit 1
echo "nodisplay: $passes passed, 0 failed"

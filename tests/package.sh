#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Kivora developers
#
# Checks the Debian package that `make package` left in BUILD_DIR, unpacked
# into a temporary root:
#   desktop   desktop-file-validate on the installed desktop entry
#   metainfo  appstreamcli validate --no-net on the installed metainfo
#   lintian   lintian on the package: no error and no warning
#   starts    the installed binary, under Xvfb, reaches its title window
#   usage: package.sh CHECK BUILD_DIR
set -euo pipefail

check=$1
build=$2
app_id=org.kivora.Kivora

fail() { echo "package: FAIL: $*" >&2; exit 1; }

deb=$(ls -t "$build"/kivora_*.deb 2>/dev/null | head -n 1)
[[ -n "$deb" ]] || fail "no kivora_*.deb in $build: run make package"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"

case $check in
desktop)
    desktop-file-validate "$root/usr/share/applications/$app_id.desktop"
    ;;
metainfo)
    appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml"
    ;;
lintian)
    # Info tags are shown but do not fail the check.
    lintian --info --fail-on error,warning "$deb"
    ;;
starts)
    binary="$root/usr/games/kivora"
    [[ -x "$binary" ]] || fail "no /usr/games/kivora in the package"
    export -f fail
    export binary
    # shellcheck disable=SC2016
    xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" bash -c '
        "$binary" &
        game=$!
        trap "kill $game 2>/dev/null || true" EXIT
        for ((i = 0; i < 150; i++)); do
            if xdotool search --onlyvisible --name "^Kivora－Velune$" >/dev/null 2>&1; then
                exit 0
            fi
            kill -0 "$game" 2>/dev/null || fail "the installed program ended before its title window"
            sleep 0.1
        done
        fail "the installed program never showed its title window"
    '
    ;;
*)
    fail "unknown check $check"
    ;;
esac
echo "package: $check: 1 passed, 0 failed"

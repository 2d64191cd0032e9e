#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Kivora developers
#
# Checks the Debian package that `make package` left in BUILD_DIR, unpacked
# into a temporary root:
#   desktop   desktop-file-validate on the installed desktop entry
#   metainfo  appstreamcli validate --no-net on the installed metainfo
#   lintian   lintian on the package, pedantic and informational tags
#             included: no tag at all
#   hardening the installed program: hardening-check finds every protection
#             but immediate binding, and it carries no RPATH or RUNPATH
#   starts    the installed binary, under Xvfb, reaches its title window
#   usage: package.sh CHECK BUILD_DIR [all|errors-and-warnings]
# The last argument is how much of lintian's output fails the check: any tag
# at all (the default), or errors and warnings only (a sanitizer build's
# package, which ships nothing).
set -euo pipefail

check=$1
build=$2
strictness=${3:-all}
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
    if [[ "$strictness" == errors-and-warnings ]]; then
        lintian --info --fail-on error,warning "$deb"
    else
        output=$(lintian --pedantic --display-info --display-experimental \
            --fail-on error,warning,info,pedantic,experimental "$deb") ||
            fail "lintian: ${output:-failed}"
        [[ -z "$output" ]] || fail "lintian: $output"
    fi
    ;;
hardening)
    binary="$root/usr/games/kivora"
    [[ -x "$binary" ]] || fail "no /usr/games/kivora in the package"
    ! readelf -d "$binary" | grep -E '\((RPATH|RUNPATH)\)' || fail "the installed program carries a search path"
    # Binding stays lazy by choice (see dist/lintian-overrides).
    report=$(hardening-check --nobindnow "$binary") && status=0 || status=$?
    printf '%s\n' "$report"
    if ((status != 0)); then
        failed=$(grep -E ': no' <<<"$report" | grep -v 'Immediate binding' || true)
        # The linker marks a program for control-flow protection only when
        # every object it links is marked, the C library's start files
        # included; Debian 12's are not. Our own code must still carry the
        # landing pads that -fcf-protection puts at each function's entry
        # (without the flag, only two come with the C runtime).
        if [[ "$failed" == " Control flow integrity: no, not found!" ]] &&
            ! readelf -n "$(gcc -print-file-name=Scrt1.o)" | grep -q 'x86 feature: IBT'; then
            pads=$(objdump -d --no-show-raw-insn "$binary" | grep -c endbr64 || true)
            ((pads > 100)) || fail "control-flow protection: only $pads landing pads"
            echo "package: control-flow protection: $pads landing pads; the C library's start files are not marked, so neither is the program"
        else
            fail "not hardened:"$'\n'"$failed"
        fi
    fi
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

#!/usr/bin/env bash
# Plays the built game on screens too small for its windows at the screen's
# scale (QT_SCALE_FACTOR 2 and 3 on 1280 x 1024 and 1920 x 1080), each an X
# server of its own with openbox: every window must lie wholly on the screen's
# work area, frame included, and a click on a difference must show its ring
# over the marker's place. The last case shrinks the screen with xrandr from
# 1280 x 1024 to 800 x 600 in the middle of a game: the stage window must come
# back wholly on the screen, drawn smaller, and still find differences.
#
# Xvfb cannot change its screen's size, so each case runs in a Xephyr nested
# in Xvfb, whose RandR offers the sizes xrandr asks for.
# Screenshots land in OUTDIR.
#   usage: screen-fit.sh KIVORA_BINARY LEVEL_TABLE_HEADER OUTDIR
set -euo pipefail

source "$(dirname "$0")/x11-wait.sh"
in_xvfb 2048x1536 "$0" "$@"

binary=$1
table=$2
out=$3
mkdir -p "$out"
rm -f "$out"/*.png


fail() { echo "screen-fit: FAIL at $case: $*" >&2; exit 1; }

# Level 1's rows of the level table: name, hotspot rectangle, marker rectangle.
mapfile -t rows < <(sed -nE 's/^ *\{1, "(Image[0-9]+)", \{([0-9]+), ([0-9]+), ([0-9]+), ([0-9]+)\}, "Image[0-9]+", \{([0-9]+), ([0-9]+), markerSize, markerSize\}.*/\1 \2 \3 \4 \5 \6 \7/p' "$table")
((${#rows[@]} == 5)) || { echo "screen-fit: read ${#rows[@]} level 1 rows from $table, not 5" >&2; exit 1; }

host=$DISPLAY
next_display=40
nested=
wm=
game=
cleanup() {
    kill $game $wm 2>/dev/null || true
    kill $nested 2>/dev/null || true
}
trap cleanup EXIT

# Starts a Xephyr of size $1 with openbox in it and points DISPLAY at it.
start_screen() {
    # A display of its own, never one that is still shutting down.
    local n
    for ((n = next_display; n < next_display + 40; n++)); do
        [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] || break
    done
    next_display=$((n + 1))
    DISPLAY=$host Xephyr ":$n" -screen "$1" -resizeable -noreset -nolisten tcp -dpi 96 >/dev/null 2>&1 &
    nested=$!
    export DISPLAY=":$n"
    for ((i = 0; i < 50; i++)); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    xdpyinfo >/dev/null 2>&1 || fail "Xephyr did not start"
    openbox >"$out/openbox.log" 2>&1 &
    wm=$!
    # Ready once it has published the work area.
    for ((i = 0; i < 100; i++)); do xprop -root _NET_WORKAREA 2>/dev/null | grep -q '=' && break; sleep 0.1; done
    xprop -root _NET_WORKAREA 2>/dev/null | grep -q '=' ||
        fail "openbox did not publish the work area on $DISPLAY: $(xdpyinfo 2>&1 | grep -m1 -E 'dimensions|unable') $(cat "$out/openbox.log")"
    sleep 0.3
}

stop_screen() {
    kill $game $wm 2>/dev/null || true
    wait $game $wm 2>/dev/null || true
    kill $nested 2>/dev/null || true
    wait $nested 2>/dev/null || true
    game= wm= nested=
    export DISPLAY=$host
}

shot() { import -window root "$out/$case-$1.png"; }

# Sets wx wy ww wh (client window) and fl fr ft fb (frame) for window $1.
geometry() {
    eval "$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {print "wx=" $4} /Absolute upper-left Y/ {print "wy=" $4} /Width:/ {print "ww=" $2} /Height:/ {print "wh=" $2}')"
    local extents
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -nE 's/.*= ([0-9]+), ([0-9]+), ([0-9]+), ([0-9]+).*/\1 \2 \3 \4/p')
    read -r fl fr ft fb <<<"${extents:-0 0 0 0}"
}

# Whether window $1, frame included, lies wholly on the work area.
on_screen() {
    local ax ay aw ah
    read -r ax ay aw ah < <(xprop -root _NET_WORKAREA | sed -nE 's/.*= ([0-9]+), ([0-9]+), ([0-9]+), ([0-9]+).*/\1 \2 \3 \4/p')
    geometry "$1"
    ((wx - fl >= ax && wy - ft >= ay && wx + ww + fr <= ax + aw && wy + wh + fb <= ay + ah))
}

# Waits up to 3 s for window $1 ($2 names it) to lie wholly on the work area.
expect_on_screen() {
    for ((i = 0; i < 30; i++)); do on_screen "$1" && return 0; sleep 0.1; done
    fail "the $2 window (${ww}x$wh+$wx+$wy, frame $fl $fr $ft $fb) is not wholly on the screen: $(xprop -root _NET_WORKAREA)"
}

# The scale a window of client width $ww is drawn at: device pixels per
# pixel of its stored layout (792 wide); sets s, and cx cy, the client area's
# top-left corner on the screen.
layout_scale() {
    s=$(awk -v w="$ww" 'BEGIN { printf "%.4f", w / 792 }')
    cx=$wx
    cy=$((wy + wh - $(dev 554)))
}

# A layout length (an arithmetic expression) in device pixels at scale $s.
dev() { awk -v s="$s" "BEGIN { v = ($1) * s; printf \"%d\", (v < 0 ? v - 0.5 : v + 0.5) }"; }

# Bounding box "W H X Y" of the pixels that differ by more than 3 percent
# between images $1 and $2; "0 0 0 0" when none do.
diff_box() {
    local box
    box=$(convert "$1" "$2" -compose difference -composite -colorspace gray -threshold 3% \
        -format '%@' info: 2>/dev/null)
    if [[ ! "$box" =~ ^([0-9]+)x([0-9]+)\+(-?[0-9]+)\+(-?[0-9]+)$ ]] || ((BASH_REMATCH[1] <= 1 && BASH_REMATCH[2] <= 1)); then
        echo "0 0 0 0"
    else
        echo "${BASH_REMATCH[1]} ${BASH_REMATCH[2]} ${BASH_REMATCH[3]} ${BASH_REMATCH[4]}"
    fi
}

near() { local d=$(($1 - $2)); ((d >= -$3 && d <= $3)); }

# Clicks level 1 difference $1 (an index into rows) in the stage window and
# checks that its ring appears over its marker's place; $2 tags the shots.
find_difference() {
    local name hl ht hw hh ml mt
    read -r name hl ht hw hh ml mt <<<"${rows[$1]}"
    geometry "$stage"
    layout_scale
    local sx=$((cx + $(dev 20))) sy=$((cy + $(dev 52))) ss=$(dev 350)
    import -window root -crop "${ss}x$ss+$sx+$sy" +repage "$out/before.png"
    xdotool mousemove $((cx + $(dev "16 + $hl + $hw / 2"))) $((cy + $(dev "48 + $ht + $hh / 2"))) click 1
    sleep 0.4
    shot "$2-found-$name"
    import -window root -crop "${ss}x$ss+$sx+$sy" +repage "$out/after.png"
    local w h x y
    read -r w h x y < <(diff_box "$out/before.png" "$out/after.png")
    rm -f "$out/before.png" "$out/after.png"
    ((w > 0)) || fail "clicking $name showed nothing"
    x=$((x + sx)) y=$((y + sy))
    local mx=$((cx + $(dev "16 + $ml"))) my=$((cy + $(dev "48 + $mt"))) ms=$(dev 40)
    # Within 3 device pixels: where the ring meets colours like its own, its
    # outermost pixels do not show in the difference.
    near "$x" "$mx" 3 && near "$y" "$my" 3 && near "$w" "$ms" 3 && near "$h" "$ms" 3 ||
        fail "$name's ring covers ${w}x$h+$x+$y, its marker is ${ms}x$ms+$mx+$my"
    echo "screen-fit: $case: $name rings at ${w}x$h+$x+$y (layout scale $s)"
}

play() {
    QT_SCALE_FACTOR=$scale "$binary" &
    game=$!
    local splash title
    splash=$(wait_window '^kivora$' 10) || fail "the splash window never appeared"
    expect_on_screen "$splash" splash
    sleep 0.3
    shot 1-splash
    title=$(wait_window '^Kivora－Velune$' 6) || fail "the splash never handed over to the title window"
    expect_on_screen "$title" title
    sleep 0.3
    shot 2-title

    # "Go", in the title window's layout at (512, 320), 62 x 40.
    geometry "$title"
    layout_scale
    xdotool mousemove $((cx + $(dev 530))) $((cy + $(dev 338))) click 1
    stage=$(wait_window '^Kivora 第一關$' 5) || fail "\"Go\" did not start a game"
    expect_on_screen "$stage" stage
    sleep 0.5
    shot 3-stage
    find_difference 0 4
}

for case in 1280x1024-x2 1280x1024-x3 1920x1080-x2 1920x1080-x3 shrink-1280x1024-to-800x600-x2; do
    size=${case%-x*}
    size=${size#shrink-}
    size=${size%-to-*}
    scale=${case##*-x}
    start_screen "$size"
    play
    if [[ $case == shrink-* ]]; then
        # Xephyr now and then lets a size request pass unanswered, or answers
        # it and then goes back to its old size on a late notice from its
        # window on the host: asked again until the screen has stayed 800 x
        # 600 for a second.
        for ((try = 0; try < 8; try++)); do
            xrandr -s 800x600 >/dev/null 2>&1 || true
            steady=0
            for ((i = 0; i < 20 && steady < 10; i++)); do
                if xprop -root _NET_WORKAREA | grep -q '= 0, 0, 800, 600'; then
                    steady=$((steady + 1))
                else
                    steady=0
                fi
                sleep 0.1
            done
            ((steady >= 10)) && break
        done
        xprop -root _NET_WORKAREA | grep -q '= 0, 0, 800, 600' ||
            fail "xrandr could not shrink the screen: $(xdpyinfo | grep dimensions)"
        expect_on_screen "$stage" stage
        sleep 0.3
        shot 5-shrunk
        find_difference 2 6
    fi
    stop_screen
done
echo "screen-fit: 1 passed, 0 failed"

#!/usr/bin/env bash
# Plays the built game under a real X server at screen scales 2 and 1.5
# (QT_SCALE_FACTOR): "Go" starts a game, two hotspots of level 1 are clicked,
# and each screenshot must show the new ring exactly over the marker's place
# and over the difference between the two scene pictures under it. The
# screenshots land in OUTDIR.
#   usage: scaled-play.sh KIVORA_BINARY LEVEL_TABLE_HEADER OUTDIR
set -euo pipefail

source "$(dirname "$0")/x11-wait.sh"
in_xvfb 2048x1536 "$0" "$@"

binary=$1
table=$2
out=$3
mkdir -p "$out"
rm -f "$out"/*.png

fail() { echo "scaled-play: FAIL at scale $scale: $*" >&2; exit 1; }


# Rounds a logical length (an arithmetic expression) to device pixels at $scale.
dev() { awk -v s="$scale" "BEGIN { v = ($1) * s; printf \"%d\", (v < 0 ? v - 0.5 : v + 0.5) }"; }

# Bounding box "W H X Y" of the pixels that differ by more than $3 percent
# between images $1 and $2; "0 0 0 0" when none do.
diff_box() {
    local box
    box=$(convert "$1" "$2" -compose difference -composite -colorspace gray -threshold "$3%" \
        -format '%@' info: 2>/dev/null)
    if [[ ! "$box" =~ ^([0-9]+)x([0-9]+)\+(-?[0-9]+)\+(-?[0-9]+)$ ]] || ((BASH_REMATCH[1] <= 1 && BASH_REMATCH[2] <= 1)); then
        echo "0 0 0 0"
    else
        echo "${BASH_REMATCH[1]} ${BASH_REMATCH[2]} ${BASH_REMATCH[3]} ${BASH_REMATCH[4]}"
    fi
}

near() { local d=$(($1 - $2)); ((d >= -$3 && d <= $3)); }

# Level 1's rows of the level table: name, hotspot rectangle, marker rectangle.
mapfile -t rows < <(sed -nE 's/^ *\{1, "(Image[0-9]+)", \{([0-9]+), ([0-9]+), ([0-9]+), ([0-9]+)\}, "Image[0-9]+", \{([0-9]+), ([0-9]+), markerSize, markerSize\}.*/\1 \2 \3 \4 \5 \6 \7/p' "$table")
((${#rows[@]} == 5)) || { echo "scaled-play: read ${#rows[@]} level 1 rows from $table, not 5" >&2; exit 1; }

openbox >/dev/null 2>&1 &
wm=$!
game=
trap 'kill $game $wm 2>/dev/null || true' EXIT
sleep 0.5

for scale in 2 1.5; do
    tag="x$scale"
    shot() { import -window root "$out/$tag-$1.png"; }

    QT_SCALE_FACTOR=$scale "$binary" &
    game=$!
    wait_window '^kivora$' 10 >/dev/null || fail "the splash window never appeared"
    sleep 0.3
    shot 1-splash
    title=$(wait_window '^Kivora－Velune$' 6) || fail "the splash never handed over to the title window"
    sleep 0.3
    shot 2-title

    # Window geometry in device pixels; the client area lies below the menu bar.
    eval "$(xwininfo -id "$title" | awk '/Absolute upper-left X/ {print "wx=" $4} /Absolute upper-left Y/ {print "wy=" $4} /Height:/ {print "wh=" $2}')"
    menu=$((wh - $(dev 554)))
    ((menu >= 0 && menu < $(dev 60))) || fail "title window height $wh leaves no room for its client area"
    xdotool mousemove $((wx + $(dev 530))) $((wy + menu + $(dev 338))) click 1
    stage=$(wait_window '^Kivora 第一關$' 5) || fail "\"Go\" did not start a game"
    sleep 0.5
    eval "$(xwininfo -id "$stage" | awk '/Absolute upper-left X/ {print "wx=" $4} /Absolute upper-left Y/ {print "wy=" $4} /Height:/ {print "wh=" $2}')"
    cx=$wx
    cy=$((wy + wh - $(dev 554)))
    shot 3-stage

    # The two scene pictures as shown, in device pixels; they line up pixel
    # for pixel because both panels lie at whole device pixels.
    sx=$((cx + $(dev 20))) sy=$((cy + $(dev 52))) ss=$(dev 350)
    scene() { convert "$1" -crop "${ss}x$ss+$(($2 + sx))+$sy" +repage "$3"; }
    left="$out/$tag-click-scene.png"
    right="$out/$tag-reference-scene.png"
    scene "$out/$tag-3-stage.png" 0 "$left"
    scene "$out/$tag-3-stage.png" $(($(dev 412) - $(dev 20))) "$right"
    before="$out/before.png"
    cp "$left" "$before"

    n=0
    # an even and an odd marker position: at 1.5 the odd one falls between device pixels
    for row in "${rows[0]}" "${rows[2]}"; do
        read -r name hl ht hw hh ml mt <<<"$row"
        n=$((n + 1))
        xdotool mousemove $((cx + $(dev "16 + $hl + $hw / 2"))) $((cy + $(dev "48 + $ht + $hh / 2"))) click 1
        sleep 0.4
        shot "4-found-$n-$name"
        scene "$out/$tag-4-found-$n-$name.png" 0 "$out/after.png"

        # The ring: everything the click changed in the click-set picture, over
        # the marker's 40 x 40 (the countdown outside it ticks on).
        read -r w h x y < <(diff_box "$before" "$out/after.png" 3)
        ((w > 0)) || fail "clicking $name showed nothing"
        x=$((x + sx)) y=$((y + sy))
        mx=$((cx + $(dev "16 + $ml"))) my=$((cy + $(dev "48 + $mt"))) ms=$(dev 40)
        near "$x" "$mx" 1 && near "$y" "$my" 1 && near "$w" "$ms" 1 && near "$h" "$ms" 1 ||
            fail "$name's ring covers ${w}x$h+$x+$y, its marker is ${ms}x$ms+$mx+$my"

        # The difference under the hotspot: its centre must lie within the ring.
        crop="$(dev "$hw")x$(dev "$hh")+$(dev "$hl - 4")+$(dev "$ht - 4")"
        convert "$left" -crop "$crop" +repage "$out/a.png"
        convert "$right" -crop "$crop" +repage "$out/b.png"
        read -r dw dh dx dy < <(diff_box "$out/a.png" "$out/b.png" 8)
        rm -f "$out/a.png" "$out/b.png"
        ((dw > 0)) || fail "no difference between the scene pictures under $name"
        # centre of the difference and of the ring, in screen pixels
        ddx=$((cx + $(dev "20 + $hl - 4") + dx + dw / 2 - (mx + ms / 2)))
        ddy=$((cy + $(dev "52 + $ht - 4") + dy + dh / 2 - (my + ms / 2)))
        ((ddx * ddx + ddy * ddy <= $(dev 20) * $(dev 20))) ||
            fail "$name's difference centre lies ($ddx, $ddy) device pixels from its ring's centre"
        echo "scaled-play: scale $scale: $name ring ${w}x$h+$x+$y over its marker; difference centre ($ddx, $ddy) from the ring's"
        mv "$out/after.png" "$before"
    done

    rm -f "$before"
    kill "$game" 2>/dev/null || true
    wait "$game" 2>/dev/null || true
    game=
done
echo "scaled-play: 1 passed, 0 failed"

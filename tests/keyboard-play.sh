#!/usr/bin/env bash
# Plays level 1 of the built game by keyboard alone under a real X server
# with a window manager: Tab and Return on the title window start a game,
# Space at the picture's centre (no difference there) costs two seconds, and
# the arrow keys and Space find all five differences, which brings level 2.
# The game's state is read from its status file (KIVORA_STATUS_FILE).
# Screenshots land in OUTDIR.
#   usage: keyboard-play.sh KIVORA_BINARY LEVEL_TABLE_HEADER OUTDIR
set -euo pipefail

source "$(dirname "$0")/x11-wait.sh"
in_xvfb 1024x768 "$0" "$@"

binary=$1
table=$2
out=$3
mkdir -p "$out"
rm -f "$out"/*.png "$out"/status.log

fail() { echo "keyboard-play: FAIL: $*" >&2; exit 1; }
shot() { import -window root "$out/$1.png"; }


# Level 1's rows of the level table: name and hotspot rectangle.
mapfile -t rows < <(sed -nE 's/^ *\{1, "(Image[0-9]+)", \{([0-9]+), ([0-9]+), ([0-9]+), ([0-9]+)\}.*/\1 \2 \3 \4 \5/p' "$table")
((${#rows[@]} == 5)) || fail "read ${#rows[@]} level 1 rows from $table, not 5"

openbox >/dev/null 2>&1 &
wm=$!
sleep 0.5

KIVORA_STATUS_FILE="$out/status.log" "$binary" &
game=$!
trap 'kill $game $wm 2>/dev/null || true' EXIT

# The countdown as the game last reported it.
countdown() { sleep 0.2; tail -n 1 "$out/status.log" | sed -nE 's/.* countdown=([0-9]+) .*/\1/p'; }

title=$(wait_window '^Kivora－Velune$' 10) || fail "the title window never came"
sleep 0.3
xdotool key Tab
sleep 0.2
shot 1-title-go-focused
xdotool key Return
wait_window '^Kivora 第一關$' 5 >/dev/null || fail "Tab and Return did not start a game"
sleep 0.3

# The first Space shows the cross-hair at the centre; the second presses there.
xdotool key space
before=$(countdown)
shot 2-cross-hair-at-centre
xdotool key space
after=$(countdown)
# A tick may fall in between.
((before - after == 2 || before - after == 3)) || fail "a wrong Space took the countdown from $before to $after"
echo "keyboard-play: a Space on no difference took the countdown from $before to $after"

# The cross-hair moves in steps of 5 picture pixels (25 with Shift) from the
# centre (175, 175); each difference is aimed at the step point nearest its
# hotspot's centre (picture = panel - 4).
x=175 y=175
steer() {
    local to_x=$1 to_y=$2 keys=()
    while ((x != to_x)); do
        local d=$((to_x - x)) key=Right step=5
        ((d < 0)) && key=Left && d=$((-d))
        ((d >= 25)) && key="shift+$key" && step=25
        keys+=("$key")
        if [[ $key == *Right ]]; then x=$((x + step)); else x=$((x - step)); fi
    done
    while ((y != to_y)); do
        local d=$((to_y - y)) key=Down step=5
        ((d < 0)) && key=Up && d=$((-d))
        ((d >= 25)) && key="shift+$key" && step=25
        keys+=("$key")
        if [[ $key == *Down ]]; then y=$((y + step)); else y=$((y - step)); fi
    done
    ((${#keys[@]} == 0)) || xdotool key --delay 15 "${keys[@]}"
}
snap() { echo $((175 + 5 * (($1 - 175 + (($1 >= 175) ? 2 : -2)) / 5))); }

n=0
for row in "${rows[@]}"; do
    read -r name left top w h <<<"$row"
    tx=$(snap $((left - 4 + w / 2)))
    ty=$(snap $((top - 4 + h / 2)))
    ((tx >= left - 4 && tx < left - 4 + w && ty >= top - 4 && ty < top - 4 + h)) ||
        fail "no step point inside $name's hotspot"
    steer "$tx" "$ty"
    n=$((n + 1))
    if ((n == 1)); then
        sleep 0.2
        shot 3-cross-hair-on-$name
    fi
    left_before=$(countdown)
    xdotool key space
    if ((n < 5)); then
        left_after=$(countdown)
        ((left_before - left_after <= 1)) || fail "Space on $name cost $((left_before - left_after)) seconds"
        echo "keyboard-play: $name found at ($tx, $ty)"
    fi
done
sleep 0.2
shot 4-level-2
wait_window '^Kivora  第二關$' 3 >/dev/null || fail "the five Spaces did not finish level 1"
tail -n 1 "$out/status.log" | grep -q ' level=2 ' || fail "the game does not report level 2"
echo "keyboard-play: level 1 finished by keyboard"
echo "keyboard-play: 1 passed, 0 failed"

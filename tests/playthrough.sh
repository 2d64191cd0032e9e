#!/usr/bin/env bash
# Plays the built game under a real X server with a window manager: the splash
# hands over to the title window, "Go" starts a game, all 25 differences are
# clicked level by level, the win brings the title back, and closing the title
# window ends the program with status 0. Screenshots land in OUTDIR.
#   usage: playthrough.sh KIVORA_BINARY LEVEL_TABLE_HEADER OUTDIR
set -euo pipefail

source "$(dirname "$0")/x11-wait.sh"
in_xvfb 1024x768 "$0" "$@"

binary=$1
table=$2
out=$3
mkdir -p "$out"
rm -f "$out"/*.png

fail() { echo "playthrough: FAIL: $*" >&2; exit 1; }
shot() { import -window root "$out/$1.png"; }


# Clicks client-area point (x, y) of window $1; the client area lies below the menu bar.
click_client() {
    local win=$1 x=$2 y=$3
    xdotool mousemove --window "$win" "$x" $((y + menu_height)) click 1
    sleep 0.05
}

openbox >/dev/null 2>&1 &
wm=$!
sleep 0.5

"$binary" &
game=$!
trap 'kill $game $wm 2>/dev/null || true' EXIT

# The splash window is known to the window system by the application title,
# the executable's name.
splash=$(wait_window '^kivora$' 10) || fail "the splash window never appeared"
sleep 0.3
shot 1-splash
geometry=$(xwininfo -id "$splash" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[[ "$geometry" == "632x453" ]] || fail "splash window is $geometry, not 632x453"

title=$(wait_window '^Kivora－Velune$' 6) || fail "the splash never handed over to the title window"
wait_gone '^kivora$' 2 || fail "the splash window stayed up after the hand-over"
sleep 0.3
shot 2-title
# One identity: every window carries the application id as its X11 class.
xprop -id "$title" WM_CLASS | grep -q '"kivora", "org.kivora.Kivora"' ||
    fail "the title window's X11 class is not the application id"

height=$(xwininfo -id "$title" | awk '/Height:/ {print $2}')
menu_height=$((height - 554))
((menu_height >= 0 && menu_height < 60)) || fail "title window height $height leaves no room for its client area"

click_client "$title" 530 338
stage=$(wait_window '^Kivora 第一關$' 5) || fail "\"Go\" did not start a game"
wait_gone '^Kivora－Velune$' 2 || fail "the title window stayed up after \"Go\""
sleep 0.3
shot 3-stage-level1

height=$(xwininfo -id "$stage" | awk '/Height:/ {print $2}')
menu_height=$((height - 554))

captions=("" "Kivora  第二關" "Kivora  第三關" "Kivora  第四關" "Kivora  第五關")
# Rows of the level table: {level, "hotspot", {left, top, width, height}, ...}
mapfile -t rows < <(sed -nE 's/^ *\{([1-5]), "(Image[0-9]+)", \{([0-9]+), ([0-9]+), ([0-9]+), ([0-9]+)\}.*/\1 \2 \3 \4 \5 \6/p' "$table")
((${#rows[@]} == 25)) || fail "read ${#rows[@]} differences from $table, not 25"

found=0
for row in "${rows[@]}"; do
    read -r level name left top w h <<<"$row"
    # Hotspots are in panel coordinates; the click-set panel lies at (16, 48).
    click_client "$stage" $((16 + left + w / 2)) $((48 + top + h / 2))
    found=$((found + 1))
    if ((found == 2)); then
        sleep 0.2
        shot 4-stage-two-found
        # The stage window alone, frame and all: the README's screenshot
        # (scripts/make-screenshot).
        import -frame -window "$stage" "$out/stage-window.png"
    fi
    if ((found % 5 == 0 && level < 5)); then
        wait_window "^${captions[$level]}\$" 3 >/dev/null || fail "level $level was not completed by its five hotspots"
    fi
done

wait_window '^Kivora－Velune$' 3 >/dev/null || fail "winning the fifth level did not bring the title window back"
xdotool search --onlyvisible --name '第五關' >/dev/null 2>&1 && fail "the stage window stayed up after the win"
shot 5-title-after-win

# Waits for the game to end by itself; fails unless it ends with status 0.
expect_exit() {
    local what=$1
    for ((i = 0; i < 50; i++)); do
        kill -0 "$game" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$game" 2>/dev/null && fail "$what did not end the program"
    local status=0
    wait "$game" || status=$?
    ((status == 0)) || fail "$what ended the program with status $status"
}

wmctrl -c 'Kivora－Velune' || fail "could not ask the window manager to close the title window"
expect_exit "closing the title window"

# A second run: a close request on the splash window, the main window, ends
# the program at once.
"$binary" &
game=$!
splash=$(wait_window '^kivora$' 10) || fail "the splash window never appeared on the second run"
wmctrl -i -c "$splash" || fail "could not ask the window manager to close the splash window"
expect_exit "closing the splash window"
echo "playthrough: 1 passed, 0 failed"

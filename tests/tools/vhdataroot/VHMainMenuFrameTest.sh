#!/bin/sh
# The main menu in a window of the X display (skipped without one, without xdotool or without a
# WebGPU adapter), drawn by the display back end and read back through the user-interface
# fixture's frame command:
#   - at 640 x 480 the frame matches the committed golden picture within a tolerance, and the
#     window (held at its minimum size, 800 x 600) shows that picture scaled to fill it, unshifted;
#   - a key sent with xdotool gives its window-event line (VH_WINDOW_EVENT_LOG);
#   - after the window is resized to 1024 x 768 and then to 800 x 600 the frame is 800 x 600, the
#     forms laid out again: the title picture's top-left corner is at its place in the new size
#     (its fractions of the screen) and the pixels just outside it are not the title's;
#   - the main menu's Exit Game button ends the program with 0.
#   VHMainMenuFrameTest.sh <program> <generator> <folder> <golden.png>
set -u
program="$1" generator="$2" folder="$3" golden="$4"

fail() {
    echo "FAIL: $*" >&2
    [ -n "${game:-}" ] && kill "$game" 2>/dev/null
    exit 1
}

[ -n "${DISPLAY:-}" ] || { echo "no X display: skipped"; exit 77; }
command -v xdotool >/dev/null 2>&1 || { echo "no xdotool: skipped"; exit 77; }
here=$(dirname "$0")
pixels="$here/VHPNGPixels.py"
run="$folder/run"
rm -rf "$folder"
mkdir -p "$run/home" "$run/tmp" "$run/ui" || fail "no folder $run"
"$generator" "$run/root" >/dev/null || fail "the generator did not write $run/root"
sed -i 's/^\[Game\]$/[Game]\nFull Screen = 0\nGame Window Width = 640\nGame Window Height = 480/' \
    "$run/root/config.ini"

env VH_DATA_ROOT="$run/root" VH_CONFIG="$run/root/config.ini" HOME="$run/home" \
    TMPDIR="$run/tmp" SDL_VIDEO_DRIVER=x11 ASAN_OPTIONS=detect_leaks=0:quarantine_size_mb=64 VH_TEST_UI="$run/ui" \
    VH_WINDOW_EVENT_LOG=1 timeout -s KILL 200 "$program" >"$run/game.log" 2>&1 &
game=$!

# Waits (without a clock) until the file $1 holds a line matching $2; the bound only ends a wait
# for a line that never comes.
wait_for() {
    follower_fifo="$folder/follow"
    rm -f "$follower_fifo"
    mkfifo "$follower_fifo" || return 1
    timeout 120 tail -n +1 -F "$1" >"$follower_fifo" 2>/dev/null &
    follower=$!
    grep -q -m 1 -- "$2" <"$follower_fifo"
    found=$?
    kill "$follower" 2>/dev/null
    rm -f "$follower_fifo"
    return $found
}
sequence=0
# Writes the fixture's next command $1 (after its sequence number).
command() {
    sequence=$((sequence + 1))
    printf '%s %s\n' "$sequence" "$1" >"$run/ui/test.command.tmp" &&
        mv "$run/ui/test.command.tmp" "$run/ui/test.command" || fail "no command written"
}
# Takes the next frame as frame-N.png (N the command's number) and checks its size ($1 x $2).
take_frame() {
    command frame
    frame="$run/ui/frame-$sequence.png"
    wait_for "$run/game.log" "^TEST UI [a-z]* frame $frame " ||
        fail "no frame $sequence written"
    grep -aq "^TEST UI wrote frame $frame size $1 $2$" "$run/game.log" ||
        { grep -a "^TEST UI .* frame $frame " "$run/game.log" >&2; fail "frame $sequence is not $1 x $2"; }
}

# The main screen of the interface tables (its nine slots) in place of the headless one.
wait_for "$run/game.log" "^Varnhold: the user interface is running" ||
    { cat "$run/game.log" >&2; fail "the interface never ran"; }
grep -aq "^GX: adapter" "$run/game.log" || { kill "$game"; echo "no WebGPU adapter: skipped"; exit 77; }
wait_for "$run/ui/ui-state.txt" "^form 12 controls 9$" || fail "the main screen never showed"
window=$(xdotool search --name '^Varnhold$' | head -n 1)
[ -n "$window" ] || fail "no window named Varnhold"
# The pointer stays off the window, so that the frame shows the forms alone.
xdotool mousemove 0 0

take_frame 640 480
python3 "$here/VHPNGCompare.py" "$frame" "$golden" 12 600 ||
    fail "the main menu differs from $golden (frame kept at $frame)"

# The window keeps its minimum size of 800 x 600 while the game screen is 640 x 480: the picture
# fills the window, scaled by 5/4 with no shift. The title (183,22 to 456,113 in the picture)
# shows 5/4 of the way out in the window, its edges within a pixel of filtering.
title=$(python3 "$pixels" "$frame" 400,80 | sed -n 2p)
if xdotool getwindowgeometry "$window" | grep -q "Geometry: 800x600"; then
    python3 "$here/VHWindowPixels.py" "$window" 800 600 "$run/window.png"
    grabbed=$?
    [ "$grabbed" -eq 0 ] || [ "$grabbed" -eq 77 ] || fail "the window's pixels cannot be read"
    if [ "$grabbed" -eq 0 ]; then
        set -- $(python3 "$pixels" "$run/window.png" 232,31 567,138 225,31 232,24 574,138 \
            567,145) || fail "the window's picture is no PNG image"
        shift 2
        [ "$1" = "$title" ] && [ "$2" = "$title" ] ||
            fail "the window does not show the title at 5/4 of its place ($1, $2, not $title)"
        for pixel in "$3" "$4" "$5" "$6"; do
            [ "$pixel" != "$title" ] || fail "the window shows the title past its scaled edges ($*)"
        done
    fi
fi

# A key typed into the window gives its event line.
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
xdotool key --clearmodifiers x
wait_for "$run/game.log" "^VH-WINDOW-EVENT [0-9]* (key [1-9][0-9]*/" ||
    fail "no window-event line for the key sent"

# Resized to 1024 x 768 and then to 800 x 600, the game screen follows the window.
for size in 1024x768 800x600; do
    xdotool windowsize "$window" "${size%x*}" "${size#*x}"
    wait_for "$run/game.log" "^GX: presenting $size frames into a $size window" ||
        fail "the game screen did not follow the window to $size"
done
take_frame 800 600
# The title's top-left corner: its fractions of the screen's 4:3 width and of its height.
corner_x=$(awk 'BEGIN { printf "%d", 0.2863099 * 799 + 0.5 }')
corner_y=$(awk 'BEGIN { printf "%d", 0.0463392 * 599 + 0.5 }')
set -- $(python3 "$pixels" "$frame" 400,80 "$corner_x,$corner_y" "$((corner_x - 2)),$corner_y" \
    "$corner_x,$((corner_y - 2))") || fail "the frame is no PNG image"
shift 2
title="$1"
[ "$2" = "$title" ] || fail "the title's corner $corner_x,$corner_y shows $2, not the title's $title"
[ "$3" != "$title" ] && [ "$4" != "$title" ] ||
    fail "the title reaches past its corner $corner_x,$corner_y ($3 to the left, $4 above)"

# Exit Game (the main screen's slot 0) ends the program.
command "click 12 0"
wait "$game"
code=$?
game=
[ "$code" -eq 0 ] || { cat "$run/game.log" >&2; fail "the program ended with $code"; }
echo "main menu: the golden frame matches; at 800 x 600 the title's corner is at $corner_x,$corner_y"

#!/bin/sh
# The windowed demo's frame seen whole: the demo in a 640 x 480 window of the X display (skipped
# without one or without a WebGPU adapter) writes the frame of one tick alone (VH_TEST_FRAMES; 90
# unless given) with the window points of its units and of the lake's water ("TEST frame 90 water
# X Y at SX SY"). The frame shows every layer of the game, even the first frame drawn of it (an
# early tick is reached before the game has been drawn at all):
#   - the lake's water is drawn where it projects: most of its points inside the view show the
#     water's colours (blue above green, with the red that the demo's ground never has);
#   - both players' units stand in the view, each in its owner's colour, lit by the sun;
#   - the farm fields in the view ("TEST frame 90 farm ID tile X Y size S at SX SY", the middle of
#     the field) show their ground and crops: most points around each field's middle are of the
#     field's brownish yellow and yellow green, more red than blue (the meadow around them shows
#     almost no red, the water and the units' models more blue than red).
#   - the mini-map (the lower right cell of the view, 561 to 638 across and 385 to 479 down)
#     shows the map's terrain from the game's start: white (the colour of a picture never drawn)
#     only in the thin lines of the camera's view outline, which is seen, and where the player
#     sees the map its meadow shows, green above red and blue.
# With a folder of golden frames the demo also writes the frame of tick 120, in the first fight
# (arrows in flight between the players' archers), and both frames are compared whole with their
# goldens there (VHDemoFrame-TICK.png) by a tolerance: at most 0.1% of the pixels with a colour
# channel off by more than 12 and a mean channel difference of at most 0.1. The terrain's shades
# and every animation follow the game, but the water's waves add up the time of each frame that
# moved the view, so the lake's pixels round a level or two either way from run to run and a few
# at its waves' steep edges up to about 50. A frame that differs leaves its difference image
# beside it (frame-TICK.difference.png); VH_WRITE_GOLDEN=1 writes the goldens instead. The interface's 2D
# parts are exact in both: the bands above and below the game view and the panel cell left of the
# mini-map are black to their edges, the view's first row, its last and its right column are not.
#   VHDemoFrameTest.sh <program> <generator> <folder> [tick] [golden folder]
set -u
program="$1" generator="$2" folder="$3" tick="${4:-90}" goldens="${5:-}"
fight=120
frames=$tick quit=100
[ -n "$goldens" ] && frames="$tick,$fight" quit=$((fight + 10))

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

[ -n "${DISPLAY:-}" ] || { echo "no X display: skipped"; exit 77; }
pixels="$(dirname "$0")/VHPNGPixels.py"
run="$folder/run"
rm -rf "$folder"
mkdir -p "$run/home" "$run/tmp" "$run/frames" || fail "no folder $run"
"$generator" "$run/root" >/dev/null || fail "the generator did not write $run/root"
# The short demo's computer player attacks from its first minute.
"$generator" --quick-attacks "$run/root" >/dev/null || fail "the generator did not give $run/root its quick attacks"
sed -i 's/^\[Game\]$/[Game]\nFull Screen = 0\nGame Window Width = 640\nGame Window Height = 480/' \
    "$run/root/config.ini"
# The goldens are drawn with every graphics option on, which a software adapter's cheapest
# defaults would turn off: config.ini sets them.
printf '[Graphics]\nShadow Quality = 2\nAmbient Occlusion = 1\nAnti Aliasing = 1\nPixel Lighting = 1\nFire Light = 1\n' \
    >>"$run/root/config.ini"

# A hosted game listens on the game's port: a private network with its loopback up when the
# machine allows one.
set -- env VH_DATA_ROOT="$run/root" VH_CONFIG="$run/root/config.ini" HOME="$run/home" \
    TMPDIR="$run/tmp" SDL_VIDEO_DRIVER=x11 ASAN_OPTIONS=detect_leaks=0:quarantine_size_mb=64 VH_TEST_SEED=4242 \
    VH_TEST_LOCKSTEP=1 VH_TEST_SYNC="$run/sync.log" VH_TEST_REPLAY="$run/root/demo.replay" \
    VH_TEST_QUIT_AT_PT=$quit VH_TEST_FRAMES=$frames VH_TEST_FRAME_FOLDER="$run/frames" \
    timeout -s KILL 200 "$program" -randommap 0 7
if unshare -n true 2>/dev/null; then
    unshare -n sh -c 'ip link set lo up 2>/dev/null || ifconfig lo up 2>/dev/null; exec "$@"' \
        sh "$@" >"$run/game.log" 2>&1
else
    "$@" >"$run/game.log" 2>&1
fi
code=$?
[ "$code" -eq 0 ] || { cat "$run/game.log" >&2; fail "the windowed demo ended with $code"; }
grep -aq "^TEST rasterizer: WebGPU" "$run/game.log" || { echo "no WebGPU adapter: skipped"; exit 77; }
frame="$run/frames/frame-$tick.png"
grep -aq "^TEST frame $tick written at PT [0-9]*: $frame$" "$run/game.log" ||
    { cat "$run/game.log" >&2; fail "no frame of tick $tick written"; }

# Reads the frame's pixels at the points of the file $1 (one "X,Y" per line) into $read_pixels.
read_points() {
    read_pixels=$(python3 "$pixels" "$frame" $(cat "$1")) || fail "frame-$tick.png is no PNG image"
}
channel() { printf '%d' "0x$(printf '%s' "$1" | cut -c"$2")"; }

# The water: the points of the lake inside the game view (the bands above and below kept out).
grep -a "^TEST frame $tick water " "$run/game.log" |
    awk '$8 >= 0 && $8 < 640 && $9 >= 20 && $9 < 425 { print $8 "," $9 }' >"$folder/water"
inside=$(wc -l <"$folder/water")
[ "$inside" -ge 4 ] || { grep -a "^TEST frame $tick water " "$run/game.log" >&2;
    fail "the lake is not in the view: $inside of its points inside"; }
read_points "$folder/water"
set -- $read_pixels
shift 2
water=0
for pixel in "$@"; do
    red=$(channel "$pixel" 1-2) green=$(channel "$pixel" 3-4) blue=$(channel "$pixel" 5-6)
    [ "$blue" -gt "$green" ] && [ "$blue" -ge 48 ] && [ "$red" -ge 16 ] && water=$((water + 1))
done
[ $((4 * water)) -ge $((3 * inside)) ] ||
    fail "frame-$tick.png: $water of the lake's $inside points show water (pixels: $*)"

# The units: the players' figures show their owners' colours at their middles, lit: player 1's
# blue (blue at least 80 and above red and green), player 2's red (red at least 80 and above green
# and blue): some of each player's units in view do, and none shows the other player's colour (a
# figure's middle may show its basket, its legs or a figure in front of it) unless a unit of the
# other player stands within 40 pixels (the swordsmen fight among each other). Nature's units have
# no owner's colour and a farm's model is its field, which is checked below. Each line ends in
# whether such a unit stands near: 1 or 0.
grep -a "^TEST frame $tick unit " "$run/game.log" |
    awk '($7 == 1 || $7 == 2) && $9 != "farm" && $14 >= 0 && $14 < 640 && $15 >= 20 && $15 < 425 {
        n++; owner[n] = $7; x[n] = $14; y[n] = $15 }
        END { for (i = 1; i <= n; i++) { near = 0
                  for (j = 1; j <= n; j++)
                      if (owner[j] != owner[i] && (x[j] - x[i]) ^ 2 + (y[j] - y[i]) ^ 2 < 1600) near = 1
                  print owner[i], x[i] "," y[i], near } }' >"$folder/units"
cut -d ' ' -f 2 "$folder/units" >"$folder/unit-points"
read_points "$folder/unit-points"
set -- $read_pixels
shift 2
seen1=0 seen2=0 coloured1=0 coloured2=0 shown="" wrong=""
while read -r owner point near; do
    red=$(channel "$1" 1-2) green=$(channel "$1" 3-4) blue=$(channel "$1" 5-6)
    if [ "$owner" = 1 ]; then
        own=$blue other1=$red other2=$green
    else
        own=$red other1=$green other2=$blue
    fi
    coloured=0
    [ "$own" -ge 80 ] && [ "$own" -gt "$other1" ] && [ "$own" -gt "$other2" ] && coloured=1
    # The other player's colour: player 1's red, player 2's blue, dominant.
    if [ "$near" = 1 ]; then
        :
    elif [ "$owner" = 1 ]; then
        [ "$red" -ge 80 ] && [ "$red" -gt "$green" ] && [ "$red" -gt "$blue" ] && wrong="$wrong $point"
    else
        [ "$blue" -ge 80 ] && [ "$blue" -gt "$red" ] && [ "$blue" -gt "$green" ] && wrong="$wrong $point"
    fi
    shown="$shown player $owner at $point: $1;"
    [ "$owner" = 1 ] && seen1=$((seen1 + 1)) coloured1=$((coloured1 + coloured))
    [ "$owner" = 2 ] && seen2=$((seen2 + 1)) coloured2=$((coloured2 + coloured))
    shift
done <"$folder/units"
[ "$seen1" -ge 1 ] && [ "$seen2" -ge 1 ] || fail "frame-$tick.png: not both players' units in view"
[ "$coloured1" -ge 1 ] && [ "$coloured2" -ge 1 ] && [ -z "$wrong" ] ||
    fail "frame-$tick.png: $coloured1 of player 1's $seen1 units show its blue, $coloured2 of player 2's $seen2 its red, the other's colour at:$wrong ($shown)"

# The farm fields: nine points 6 pixels apart around the middle of each field in the view, at
# least five of them the field's.
grep -a "^TEST frame $tick farm " "$run/game.log" |
    awk '$12 >= 6 && $12 < 634 && $13 >= 26 && $13 < 419 { print $12, $13 }' >"$folder/farms"
farms=$(wc -l <"$folder/farms")
[ "$farms" -ge 1 ] || { grep -a "^TEST frame $tick farm " "$run/game.log" >&2;
    fail "no farm field in the view"; }
while read -r fx fy; do
    for dy in -6 0 6; do for dx in -6 0 6; do echo "$((fx + dx)),$((fy + dy))"; done; done \
        >"$folder/field-points"
    read_points "$folder/field-points"
    set -- $read_pixels
    shift 2
    field=0
    for pixel in "$@"; do
        red=$(channel "$pixel" 1-2) blue=$(channel "$pixel" 5-6)
        [ "$red" -ge 30 ] && [ "$red" -ge $((blue + 6)) ] && field=$((field + 1))
    done
    [ "$field" -ge 5 ] || fail "frame-$tick.png: the farm field at $fx,$fy shows $field of 9 (pixels: $*)"
done <"$folder/farms"

# The mini-map: a point every 4 pixels over its cell.
for y in $(seq 387 4 477); do for x in $(seq 563 4 635); do echo "$x,$y"; done; done \
    >"$folder/minimap-points"
read_points "$folder/minimap-points"
set -- $read_pixels
shift 2
white=0 meadow=0
for pixel in "$@"; do
    red=$(channel "$pixel" 1-2) green=$(channel "$pixel" 3-4) blue=$(channel "$pixel" 5-6)
    [ "$red" -ge 240 ] && [ "$green" -ge 240 ] && [ "$blue" -ge 240 ] && white=$((white + 1))
    [ "$green" -ge 24 ] && [ "$green" -gt $((red + 8)) ] && [ "$green" -gt "$blue" ] &&
        meadow=$((meadow + 1))
done
# Only the outline of the camera's view is white, in lines a pixel wide: a picture never drawn
# would be white at most points.
[ "$white" -le $(($# / 8)) ] || fail "frame-$tick.png: $white of $# points of the mini-map are white"
[ "$meadow" -ge 1 ] || fail "frame-$tick.png: the mini-map shows no meadow (pixels: $*)"
# The outline is seen: every pixel of the cell read, at least 16 are white.
outline=$(python3 -c '
import sys
sys.path.insert(0, sys.argv[1])
import VHPNGPixels
width, height, channels, rows = VHPNGPixels.read_png(sys.argv[2])
print(sum(1 for y in range(385, 480) for x in range(561, 639)
          if min(rows[y][x * channels:x * channels + 3]) >= 240))
' "$(dirname "$pixels")" "$frame") || fail "frame-$tick.png is no PNG image"
[ "$outline" -ge 16 ] || fail "frame-$tick.png: the mini-map shows no view outline ($outline white pixels)"

echo "frame $tick: $water of the lake's $inside points show water; units of both players lit;" \
    "$farms farm fields shown; the mini-map shows the meadow at $meadow of its points"
[ -n "$goldens" ] || exit 0

# The goldens and the interface's exact pixels, in both frames.
for shown in "$tick" "$fight"; do
    frame="$run/frames/frame-$shown.png"
    grep -aq "^TEST frame $shown written at PT [0-9]*: $frame$" "$run/game.log" ||
        { cat "$run/game.log" >&2; fail "no frame of tick $shown written"; }
    # The band above the view (rows 0 to 13), the band below (434 to 479) and the panel cell
    # left of the mini-map (530 to 559 across, 345 to 433 down); the view's last row beside the
    # unit panel (which ends at 109 across).
    set -- $(python3 "$pixels" "$frame" 0,0 320,6 639,13 0,434 320,460 559,479 530,400 545,345 \
        559,433 320,14 150,433 528,400) || fail "frame-$shown.png is no PNG image"
    shift 2
    for name in "top left" "top band" "top band's last row" "bottom band's first row" \
        "bottom band" "bottom band under the panel" "panel's left edge" "panel's top" "panel's corner"; do
        [ "$1" = 000000 ] || fail "frame-$shown.png: the $name of the interface shows $1, not black"
        shift
    done
    for name in "view's first row" "view's last row" "view's column beside the panel"; do
        [ "$1" != 000000 ] || fail "frame-$shown.png: the $name is black"
        shift
    done
    python3 "$(dirname "$0")/VHPNGCompare.py" "$frame" "$goldens/VHDemoFrame-$shown.png" 12 0.1% 0.1 ||
        fail "frame-$shown.png differs from $goldens/VHDemoFrame-$shown.png (difference image" \
            "beside the frame)"
done
echo "frames $tick and $fight match their goldens; the interface's bands and panel are exact"

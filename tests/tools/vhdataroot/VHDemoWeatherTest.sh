#!/bin/sh
# A storm and a calamity in the demo: the demo's replay with the volcano that player 1's priest
# calls down (demo-volcano.replay: the unit-hack tool sets the priest down, it is selected and
# told to cast, walks into range and casts), and a rain storm that begins in the world's
# environment at tick 70 (VH_TEST_STORM_AT_PT; the environment is switched on then), its start
# drawn from a seed of its own (VH_TEST_STORM_SEED): the storm follows only the world the game
# made by then, not the draws it made, and falls where the frame looks.
#   VHDemoWeatherTest.sh headless <program> <generator> <folder>
#       the game played twice to tick 240 with the same seed: the sync logs' simulated fields
#       are equal (the storm's shape, its route and its steps are simulated state, and so is the
#       calamity); the storm began with its rain effect, and the dump of tick 200 shows the
#       priest's volcano among the calamities at the tile it was cast at;
#   VHDemoWeatherTest.sh windowed <program> <generator> <folder> [golden folder]
#       the same game in a 640 x 480 window of the X display (skipped without one or without a
#       WebGPU adapter) writes the frame of tick 200 with the storm's drops and the volcano's
#       cone told by their window points ("TEST frame 200 drop ... at FX FY to TX TY", "TEST
#       frame 200 volcano progress P ... at PX PY base at BX BY"). The rain falls: of the drops
#       whose streak lies inside the game view, at least half show a pale streak, a pixel along
#       it (or beside it) bluer by 16 than the pixels 4 to its left and right; the volcano stands
#       at full height, its cone's brownish red (red above green and blue) above the ground
#       around its middle, where the meadow shows green. With a golden folder the frame is also
#       compared whole with its golden (VHDemoWeather-200.png) by the demo frames' tolerance
#       (see VHDemoFrameTest.sh: the lake's waves round a level or two either way);
#       VH_WRITE_GOLDEN=1 writes the golden instead.
set -u
mode="$1" program="$2" generator="$3" folder="$4" goldens="${5:-}"
storm=70
stormseed=70
tick=200

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Plays the game in folder $1 on a fresh root; the remaining arguments go to env before the
# program. The output goes to $1/game.log; the exit code is the program's.
play() {
    run="$1"
    shift
    rm -rf "$run"
    mkdir -p "$run/home" "$run/tmp" "$run/frames" || fail "no folder $run"
    "$generator" "$run/root" >/dev/null || fail "the generator did not write $run/root"
    # The short demo's computer player attacks from its first minute.
    "$generator" --quick-attacks "$run/root" >/dev/null || fail "the generator did not give $run/root its quick attacks"
    [ "$mode" = windowed ] && sed -i \
        's/^\[Game\]$/[Game]\nFull Screen = 0\nGame Window Width = 640\nGame Window Height = 480/' \
        "$run/root/config.ini"
    # The golden frame is drawn with every graphics option on, which a software adapter's
    # cheapest defaults would turn off: config.ini sets them.
    printf '[Graphics]\nShadow Quality = 2\nAmbient Occlusion = 1\nAnti Aliasing = 1\nPixel Lighting = 1\nFire Light = 1\n' \
        >>"$run/root/config.ini"
    set -- env VH_DATA_ROOT="$run/root" VH_CONFIG="$run/root/config.ini" HOME="$run/home" \
        TMPDIR="$run/tmp" ASAN_OPTIONS=detect_leaks=0:quarantine_size_mb=64 VH_TEST_SEED=4242 VH_TEST_LOCKSTEP=1 \
        VH_TEST_SYNC="$run/sync.log" VH_TEST_REPLAY="$run/root/demo-volcano.replay" \
        VH_TEST_STORM_AT_PT=$storm VH_TEST_STORM_SEED=$stormseed "$@" timeout -s KILL 200 "$program" -randommap 0 7
    # A hosted game listens on the game's port: a private network with its loopback up when
    # the machine allows one.
    if unshare -n true 2>/dev/null; then
        unshare -n sh -c 'ip link set lo up 2>/dev/null || ifconfig lo up 2>/dev/null; exec "$@"' \
            sh "$@" >"$run/game.log" 2>&1
    else
        "$@" >"$run/game.log" 2>&1
    fi
}

# The storm's line of the run in folder $1.
check_storm() {
    grep -aq "^TEST storm Rain begun at PT $storm: origin [0-9]* [0-9]*, goal .*, effect made$" \
        "$1/game.log" || { grep -a "^TEST storm" "$1/game.log" >&2; fail "no rain storm began"; }
}

case "$mode" in
headless)
    ticks=240
    for name in first second; do
        play "$folder/$name" SDL_VIDEO_DRIVER=offscreen VH_TEST_QUIT_AT_PT=$ticks \
            VH_TEST_SYNC_DUMP=200
        code=$?
        [ "$code" -eq 0 ] || { cat "$folder/$name/game.log" >&2; fail "the $name run ended with $code"; }
        grep -aq "^TEST quit at PT $ticks: units" "$folder/$name/game.log" ||
            { cat "$folder/$name/game.log" >&2; fail "the $name run did not play to its quit line"; }
        check_storm "$folder/$name"
        # The simulated fields (the input count and the lag follow the wall clock).
        cut -d ' ' -f 1-6,9- "$folder/$name/sync.log" >"$folder/$name.cut"
    done
    [ "$(wc -l <"$folder/first.cut")" -eq $((ticks + 1)) ] || fail "the sync log skips ticks"
    cmp -s "$folder/first.cut" "$folder/second.cut" ||
        { diff "$folder/first.cut" "$folder/second.cut" | head -n 10 >&2
          fail "two runs with the same seed, a storm and a calamity gave different sync logs"; }
    grep -aq "^TEST replay finished at physics tick [0-9]*: 9 inputs given, 0 late$" \
        "$folder/first/game.log" || fail "the replay's orders were not all given on time"
    dump=$(ls "$folder/first/root/"OOS*.log 2>/dev/null | head -n 1)
    [ -n "$dump" ] || fail "no out-of-sync dump of tick 200"
    # The volcano (calamity class 9) of the priest (player 1's unit 01000007) at the tile's middle.
    awk '/Calamity Class is 9$/ { volcano = 1 }
         volcano && /Calamity Target Location X: 43.5/ { x = 1 }
         volcano && /Calamity Target Location Y: 41.5/ { y = 1 }
         volcano && /Calamity Caster Unit ID #01000007$/ { caster = 1 }
         END { exit !(x && y && caster) }' "$dump" ||
        fail "the dump of tick 200 shows no volcano of the priest at 43.5 41.5"
    echo "headless: equal sync logs over $ticks ticks with the storm of tick $storm and the priest's volcano"
    ;;
windowed)
    [ -n "${DISPLAY:-}" ] || { echo "no X display: skipped"; exit 77; }
    pixels="$(dirname "$0")/VHPNGPixels.py"
    run="$folder/run"
    play "$run" SDL_VIDEO_DRIVER=x11 VH_TEST_QUIT_AT_PT=$((tick + 10)) VH_TEST_FRAMES=$tick \
        VH_TEST_FRAME_FOLDER="$run/frames"
    code=$?
    [ "$code" -eq 0 ] || { cat "$run/game.log" >&2; fail "the windowed game ended with $code"; }
    grep -aq "^TEST rasterizer: WebGPU" "$run/game.log" || { echo "no WebGPU adapter: skipped"; exit 77; }
    frame="$run/frames/frame-$tick.png"
    grep -aq "^TEST frame $tick written at PT [0-9]*: $frame$" "$run/game.log" ||
        { cat "$run/game.log" >&2; fail "no frame of tick $tick written"; }
    check_storm "$run"
    channel() { printf '%d' "0x$(printf '%s' "$1" | cut -c"$2")"; }

    # The drops inside the game view (rows 20 to 424, left of the panel's column): for each, the
    # points a quarter, half and three quarters up its streak and one pixel to either side, and
    # 4 pixels to the left and right of each.
    grep -a "^TEST frame $tick drop " "$run/game.log" |
        awk '$9 >= 6 && $9 < 524 && $10 >= 20 && $10 < 425 && $12 >= 6 && $12 < 524 && $13 >= 20 {
            print $9, $10, $12, $13 }' >"$folder/drops"
    drops=$(wc -l <"$folder/drops")
    [ "$drops" -ge 8 ] || { grep -a "^TEST frame $tick \(storm\|drop\)" "$run/game.log" >&2;
        fail "too few drops in the view: $drops"; }
    shown=0
    while read -r fx fy tx ty; do
        points=""
        for f in 1 2 3; do
            x=$(((fx * (4 - f) + tx * f) / 4)) y=$(((fy * (4 - f) + ty * f) / 4))
            for dx in -1 0 1; do
                points="$points $((x + dx - 4)),$y $((x + dx)),$y $((x + dx + 4)),$y"
            done
        done
        set -- $(python3 "$pixels" "$frame" $points) || fail "frame-$tick.png is no PNG image"
        shift 2
        streak=0
        while [ $# -ge 3 ]; do
            left=$(channel "$1" 5-6) blue=$(channel "$2" 5-6) right=$(channel "$3" 5-6)
            [ "$blue" -ge $((left + 16)) ] && [ "$blue" -ge $((right + 16)) ] && streak=1
            shift 3
        done
        shown=$((shown + streak))
    done <"$folder/drops"
    [ $((2 * shown)) -ge "$drops" ] ||
        fail "frame-$tick.png: $shown of the $drops drops in the view show their streak"

    # The volcano at full height: its cone stands above the ground around its middle, so that
    # the band from 60 to 20 pixels above the middle's ground point, 120 pixels to either side,
    # shows the cone's brownish red at a good share of its points (a point every 4 pixels); a
    # cone lying flat on the ground shows it there at almost none, the meadow at none.
    line=$(grep -a "^TEST frame $tick volcano " "$run/game.log" | head -n 1)
    [ -n "$line" ] || { grep -a "^TEST frame $tick" "$run/game.log" | grep -v " drop " >&2;
        fail "no volcano in the frame of tick $tick"; }
    set -- $line
    [ "$6" = 1.000 ] || fail "the volcano has risen only to $6 by tick $tick"
    bx=${16} by=${17}
    for y in $(seq $((by - 60)) 4 $((by - 24))); do
        for x in $(seq $((bx - 120)) 4 $((bx + 120))); do echo "$x,$y"; done
    done >"$folder/cone-points"
    set -- $(python3 "$pixels" "$frame" $(cat "$folder/cone-points")) ||
        fail "frame-$tick.png is no PNG image"
    shift 2
    points=$# cone=0
    for pixel in "$@"; do
        red=$(channel "$pixel" 1-2) green=$(channel "$pixel" 3-4) blue=$(channel "$pixel" 5-6)
        [ "$red" -ge $((green + 10)) ] && [ "$red" -ge $((blue + 5)) ] && cone=$((cone + 1))
    done
    [ $((6 * cone)) -ge "$points" ] ||
        fail "frame-$tick.png: $cone of $points points above the volcano's middle show its cone"
    echo "frame $tick: $shown of the $drops drops in the view show their streak; the volcano stands" \
        "at full height, $cone of $points points above its middle show its cone"
    [ -n "$goldens" ] || exit 0
    python3 "$(dirname "$0")/VHPNGCompare.py" "$frame" "$goldens/VHDemoWeather-$tick.png" 12 0.1% 0.1 ||
        fail "frame-$tick.png differs from $goldens/VHDemoWeather-$tick.png (difference image beside the frame)"
    echo "frame $tick matches its golden"
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac

#!/bin/sh
# The mini-map of the game screen's form orders units: the demo in a 640 x 480 window of the X
# display (skipped without one or without a WebGPU adapter), played through the user-interface
# fixture's clicks. A drag round the player's units in view selects them; a right click on the
# mini-map (the form's lower right cell) sends them there as a path-to message (recorded by
# VH_TEST_RECORD after the selection's) with a goal on the map, and an ordered unit comes nearer
# to that goal.
#   VHMiniMapOrderTest.sh <program> <generator> <folder>
set -u
program="$1" generator="$2" folder="$3"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

[ -n "${DISPLAY:-}" ] || { echo "no X display: skipped"; exit 77; }
state="$folder/ui/ui-state.txt"
rm -rf "$folder"
mkdir -p "$folder/home" "$folder/tmp" "$folder/ui" || fail "no folder $folder"
"$generator" "$folder/root" >/dev/null || fail "the generator did not write $folder/root"
# The short demo's computer player attacks from its first minute.
"$generator" --quick-attacks "$folder/root" >/dev/null || fail "the generator did not give $folder/root its quick attacks"
sed -i 's/^\[Game\]$/[Game]\nFull Screen = 0\nGame Window Width = 640\nGame Window Height = 480/' \
    "$folder/root/config.ini"

# Waits until the shell condition $1 holds, trying it again at each new state of the fixture's
# state file (written four times a second). The bound only ends a wait that never ends.
wait_until() {
    rm -f "$folder/ready"
    mkfifo "$folder/ready" || return 1
    tail -n +1 -F "$state" >"$folder/ready" 2>/dev/null &
    follower=$!
    timeout -s KILL 100 sh -c 'while read -r line; do eval "$1" && exit 0; done; exit 1' sh "$1" \
        <"$folder/ready"
    found=$?
    kill "$follower" 2>/dev/null
    rm -f "$folder/ready"
    return $found
}

# Ends the game's processes (the launcher's children first) and waits for the launcher.
end_game() {
    kill $(ps -o pid= --ppid "$game") 2>/dev/null
    wait "$game"
}

number=0
command() {
    number=$((number + 1))
    printf '%s %s\n' "$number" "$1" >"$folder/ui/test.command.tmp" &&
        mv "$folder/ui/test.command.tmp" "$folder/ui/test.command" || fail "no command written"
}

# A hosted game listens on the game's port: a private network with its loopback up when the
# machine allows one.
set -- env VH_DATA_ROOT="$folder/root" VH_CONFIG="$folder/root/config.ini" HOME="$folder/home" \
    TMPDIR="$folder/tmp" SDL_VIDEO_DRIVER=x11 ASAN_OPTIONS=detect_leaks=0:quarantine_size_mb=64 VH_TEST_SEED=4242 \
    VH_TEST_LOCKSTEP=1 VH_TEST_UI="$folder/ui" VH_TEST_QUIT_AT_PT=600 \
    VH_TEST_RECORD="$folder/record" timeout -s KILL 200 "$program" -randommap 0 7
if unshare -n true 2>/dev/null; then
    unshare -n sh -c 'ip link set lo up 2>/dev/null || ifconfig lo up 2>/dev/null; exec "$@"' sh \
        "$@" >"$folder/game.log" 2>&1 &
else
    "$@" >"$folder/game.log" 2>&1 &
fi
game=$!
wait_until "grep -q '^stack 11$' '$state' && grep -q '^game ms [0-9]* ticks [1-9]' '$state'" ||
    { end_game; cat "$folder/game.log" >&2; fail "the game screen's form never ran"; }
grep -aq "^GX: adapter " "$folder/game.log" || { end_game; echo "no WebGPU adapter: skipped"; exit 77; }

# The camera looks at the middle of the player's units; a unit line ends in "tile X Y screen SX
# SY".
set -- $(awk '$1 == "unit" { x += $(NF - 4); y += $(NF - 3); n++ }
    END { if (n) printf "%d %d\n", x / n, y / n }' "$state")
[ $# -eq 2 ] || { end_game; cat "$state" >&2; fail "the state lists no unit of the player"; }
command "look 11 $1 $2"
wait_until "grep -aq 'TEST UI moved look' '$folder/game.log'" ||
    { end_game; cat "$folder/game.log" >&2; fail "the camera was not moved"; }
# Two states later the view holds still; a drag round the units in view (left of and above the
# mini-map's cell) selects them.
frames=$(sed -n 's/^frames //p' "$state")
wait_until "[ \"\$(sed -n 's/^frames //p' '$state')\" -gt $((${frames:-0} + 20)) ] 2>/dev/null"
set -- $(awk '$1 == "unit" && $NF > 20 && $NF < 370 && $(NF - 1) > 20 && $(NF - 1) < 540 {
        if (!n || $(NF - 1) < l) l = $(NF - 1); if (!n || $(NF - 1) > r) r = $(NF - 1)
        if (!n || $NF < t) t = $NF; if (!n || $NF > b) b = $NF; n++ }
    END { if (n >= 2) print l - 15, t - 15, r + 15, b + 15 }' "$state")
[ $# -eq 4 ] || { end_game; cat "$state" >&2; fail "fewer than 2 of the player's units in view"; }
command "ldrag 11 $1 $2 $3 $4"
wait_until "grep -q '^selected [0-9]* [0-9]' '$state'" ||
    { end_game; cat "$state" "$folder/game.log" >&2; fail "the drag selected fewer than two units"; }
selected=$(sed -n 's/^selected //p' "$state")
for id in $selected; do
    awk -v id="$id" '$1 == "unit" && $2 == id { print $2, $(NF - 4), $(NF - 3) }' "$state"
done >"$folder/before"
# A right click in the mini-map's cell, away from the units' own place on the map.
command "rclick 11 620 470"
wait_until "grep -aq '^[0-9]* msg 004d' '$folder/record'" ||
    { end_game; cat "$folder/record" "$folder/game.log" >&2; fail "the right click on the mini-map sent no move"; }
# The move's goal (its x and y after the facing, little-endian floats) is a point of the map, and
# an ordered unit comes at least two tiles nearer to it.
set -- $(python3 -c 'import struct, sys
m = bytes.fromhex(sys.argv[1])
print("%d %d" % struct.unpack("<ff", m[9:17]))' \
    "$(awk '$3 ~ /^004d/ { print $3; exit }' "$folder/record")") ||
    { end_game; fail "the move's message cannot be read"; }
[ $# -eq 2 ] || { end_game; cat "$folder/record" >&2; fail "the move has no goal"; }
goal_x=$1 goal_y=$2
wait_until "awk -v gx=$goal_x -v gy=$goal_y 'NR == FNR { d[\$1] = (\$2 - gx) ^ 2 + (\$3 - gy) ^ 2; next }
    \$1 == \"unit\" && (\$2 in d) && sqrt((\$(NF - 4) - gx) ^ 2 + (\$(NF - 3) - gy) ^ 2) <= sqrt(d[\$2]) - 2 {
        nearer = 1 }
    END { exit !nearer }' '$folder/before' '$state'" ||
    { end_game; cat "$folder/before" "$state" >&2; fail "no unit ordered on the mini-map came nearer to $goal_x $goal_y"; }
end_game
grep -aqF "TEST UI clicked rclick at 620 470 on form 11" "$folder/game.log" ||
    fail "the fixture did not click the mini-map"
# The record: the drag's selection, then the mini-map's move, and nothing else.
awk '{ print substr($3, 3, 2) }' "$folder/record" | tr '\n' ' ' | grep -q '^4e 4d $' ||
    { cat "$folder/record" >&2; fail "the record is not the drag's selection and the mini-map's move"; }
echo "minimap: $(echo $selected | wc -w) units selected by a drag and sent to $goal_x $goal_y by a right click on the mini-map"
exit 0

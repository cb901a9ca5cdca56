#!/bin/sh
# The Mods tab of the Game Settings screen (form 5) through the built program and its
# user-interface fixture (VH_TEST_UI); the start-again is recorded by VH_TEST_RESTART instead of
# starting a new instance.
#   VHModsPageTest.sh headless <program> <generator> <folder>
#       on the headless rasterizer: without a Mods folder the screen has no Mods tab; with the
#       fixture's mods the tab shows the page: the list in load order (the mods that are off
#       marked), the selected mod's name, its four settings (slider, toggle, choice, header) and
#       no scroll bar; the slider's value text follows it, the start-up toggle turns the OK
#       caption to "Restart" and back, restore-defaults puts the settings back, down and up move
#       the mod, choosing a mod without settings shows the help line, the video tab hides the
#       page; Cancel keeps config.ini; OK after switching a mod off writes config.ini's [Mods]
#       and the mod's settings, records the start-again in the mods log and ends the program
#       with 0;
#   VHModsPageTest.sh frames <program> <generator> <folder> <golden folder>
#       in a window of the X display at 640 x 480 (skipped without one or without a WebGPU
#       adapter): the frames after opening the tab and after switching a mod off match the
#       golden pictures VHModsPage.png and VHModsPageOff.png within a tolerance.
set -u
mode="$1" program="$2" generator="$3" folder="$4"
here=$(dirname "$0")

fail() {
    echo "FAIL: $*" >&2
    [ -n "${game:-}" ] && kill "$game" 2>/dev/null
    exit 1
}

# Waits (without a clock) until the file $1, which is replaced whole by a rename, holds a line
# matching $2. The bound only ends a wait for a line that never comes.
wait_for() {
    pipe="$folder/follow"
    rm -f "$pipe"
    mkfifo "$pipe" || return 1
    timeout 100 tail -n +1 -F "$1" >"$pipe" 2>/dev/null &
    follower=$!
    grep -q -m 1 -- "$2" <"$pipe"
    found=$?
    kill "$follower" 2>/dev/null
    rm -f "$pipe"
    return $found
}

sequence=0
# Writes the fixture's next command $1 after its sequence number and waits until the fixture
# has taken it.
ui_command() {
    sequence=$((sequence + 1))
    printf '%s %s\n' "$sequence" "$1" >"$run/ui/test.command.tmp" &&
        mv "$run/ui/test.command.tmp" "$run/ui/test.command" || fail "no command written"
    wait_for "$run/ui/ui-state.txt" "^command $sequence$" || fail "the fixture did not take '$1'"
}
# The state after the last command holds a line matching $1 (waiting for it), else fails with $2.
expect() {
    wait_for "$run/ui/ui-state.txt" "$1" || { cat "$run/ui/ui-state.txt" >&2; fail "$2"; }
}
# The state holds no line matching $1, else fails with $2.
expect_no() {
    ! grep -q -- "$1" "$run/ui/ui-state.txt" || { grep -- "$1" "$run/ui/ui-state.txt" >&2; fail "$2"; }
}

# A run folder $1 with the demo's data root, the fixture's mods when $2 is "mods".
make_run() {
    run="$1"
    mkdir -p "$run/home" "$run/tmp" "$run/ui" || fail "no folder $run"
    "$generator" "$run/root" >/dev/null || fail "the generator did not write $run/root"
    if [ "$2" = mods ]; then
        "$generator" --mods "$run/root" >/dev/null || fail "the generator wrote no mods"
    fi
    sequence=0
}

# Starts the program on the run folder with the environment given as arguments.
start() {
    env VH_DATA_ROOT="$run/root" VH_CONFIG="$run/root/config.ini" HOME="$run/home" \
        TMPDIR="$run/tmp" ASAN_OPTIONS=detect_leaks=0:quarantine_size_mb=64 VH_TEST_UI="$run/ui" VH_TEST_RESTART=1 \
        "$@" timeout -s KILL 200 "$program" >"$run/game.log" 2>&1 &
    game=$!
    wait_for "$run/ui/ui-state.txt" "^form 12 controls [1-9]" ||
        { cat "$run/game.log" >&2; fail "the main screen never showed"; }
}

# Opens the Game Settings screen from the main screen (its event 32).
open_settings() {
    ui_command "event 32"
    expect "^stack 12 5$" "Game Settings did not open form 5"
}

# The Mods page's state lines once its tab (place 4) was clicked: the list of the fixture's mods in
# their first load order, Mod A selected with its settings.
first_list='^list 110 sel 0 lines 7 Mod A|Mod B|Mod C|D|E|\\x01Mod F|\\x01Mod G$'
show_mods_tab() {
    ui_command "click 5 4"
    expect "$first_list" "the Mods tab shows no list of the mods in load order"
    expect_no "^hidden 110$" "the mods' list is hidden on the Mods tab"
}

rm -rf "$folder"
mkdir -p "$folder" || fail "no folder $folder"
case "$mode" in
headless)
    headless="VH_WGPU_LIBRARY=/nonexistent/libwebgpu_wrapper.so"
    # Without a Mods folder: no Mods tab and no page.
    make_run "$folder/plain" plain
    start SDL_VIDEO_DRIVER=offscreen "$headless"
    grep -aq " mods page VHModsPage, " "$run/game.log" || fail "the program installed no Mods page"
    open_settings
    expect_no "^radio 4 " "a Game Settings screen without mods has a Mods tab"
    expect_no "^list 110 " "a Game Settings screen without mods has the mods' list"
    ui_command "click 5 19"
    expect "^stack 12$" "Cancel did not close the settings screen"
    kill "$game" 2>/dev/null
    wait "$game"
    game=

    make_run "$folder/mods" mods
    config="$run/root/config.ini"
    start SDL_VIDEO_DRIVER=offscreen "$headless"
    open_settings
    # The tab beside the other three; the page starts hidden under the video tab.
    expect "^radio 4 id 32260$" "the screen has no Mods tab at place 4"
    expect "^hidden 110$" "the page shows before its tab is chosen"
    show_mods_tab
    expect "^label 20 text Mods$" "the page has no title"
    expect "^label 30 text Mod A 1.0  (simulation)$" "the selected mod's name, version and kind"
    expect "^check 113 1$" "the on/off box of Mod A is not checked"
    expect "^hidden 111$" "the up button shows for the first mod"
    # Mod A's settings: Speed (slider), Walls (start-up toggle), Weather (choice), a header.
    expect "^label 150 text Speed$" "row 1 has no Speed label"
    expect "^label 152 text 5$" "the slider's value text"
    expect "^check 159 1$" "the Walls toggle is not checked"
    expect "^combo 166 sel 1 lines 3 Dry|Wet|Stormy$" "the Weather choice"
    expect "^label 173 text How it looks$" "the header row"
    expect "^hidden 174$" "row 5 shows controls without a setting"
    expect "^hidden 114$" "the scroll bar shows for four settings"
    expect "^caption 18 .* text OK$" "the OK caption without a change"
    # The slider's steps of 2.5 over 0 to 10: position 3 is 7.5.
    ui_command "slide 5 151 3"
    expect "^label 152 text 7.5$" "the slider's value text did not follow it"
    ui_command "check 5 159 0"
    expect "^caption 18 .* text Restart$" "a start-up setting changed does not ask for a restart"
    ui_command "check 5 159 1"
    expect "^caption 18 .* text OK$" "the start-up setting changed back still asks for a restart"
    ui_command "select 5 166 2"
    expect "^combo 166 sel 2 lines 3 " "the choice was not taken"
    # Restore defaults (the screen's event 47) on the Mods tab resets the selected mod's settings.
    ui_command "event 47"
    expect "^label 152 text 5$" "restore-defaults left the slider"
    expect "^combo 166 sel 1 lines 3 " "restore-defaults left the choice"
    # Down and up move the selected mod in the load order.
    ui_command "click 5 112"
    expect '^list 110 sel 1 lines 7 Mod B|Mod A|' "down did not move Mod A after Mod B"
    ui_command "click 5 111"
    expect "$first_list" "up did not move Mod A back"
    # A mod without settings: its name and the help line.
    ui_command "lselect 5 110 1"
    expect "^label 30 text Mod B 2  (simulation)$" "choosing Mod B did not show it"
    expect "^label 45 text This mod has no settings.$" "no help line for a mod without settings"
    expect "^hidden 150$" "a mod without settings shows a setting row"
    ui_command "lselect 5 110 0"
    expect "^label 150 text Speed$" "choosing Mod A again did not show its settings"
    # The video tab hides the page; the Mods tab shows it again.
    ui_command "click 5 1"
    expect "^hidden 110$" "the video tab did not hide the page"
    show_mods_tab
    # Mod A switched off is marked and asks for a restart; Cancel keeps config.ini.
    cp "$config" "$folder/config.before"
    ui_command "check 5 113 0"
    expect '^list 110 sel 0 lines 7 \\x01Mod A|Mod B|' "Mod A switched off is not marked"
    expect "^caption 18 .* text Restart$" "switching a mod off does not ask for a restart"
    ui_command "click 5 19"
    expect "^stack 12$" "Cancel did not close the settings screen"
    cmp -s "$config" "$folder/config.before" || { diff "$folder/config.before" "$config" >&2; fail "Cancel changed config.ini"; }
    # Opened again the page starts from the files; OK after Mod A switched off and its slider
    # moved saves both and starts the game again.
    open_settings
    show_mods_tab
    ui_command "slide 5 151 3"
    expect "^label 152 text 7.5$" "the slider did not move"
    ui_command "check 5 113 0"
    expect "^caption 18 .* text Restart$" "switching a mod off does not ask for a restart"
    printf '%s %s\n' $((sequence + 1)) "click 5 18" >"$run/ui/test.command.tmp" &&
        mv "$run/ui/test.command.tmp" "$run/ui/test.command" || fail "no command written"
    wait "$game"
    code=$?
    game=
    [ "$code" -eq 0 ] || { cat "$run/game.log" >&2; fail "the program ended with $code after OK"; }
    grep -aq "^TEST ONLY: the game starts again" "$run/game.log" ||
        { cat "$run/game.log" >&2; fail "OK did not start the game again"; }
    grep -aq "^the game starts again" "$run/root/Mods/mods.log" || fail "the mods log does not say it starts again"
    order=$(awk '/^\[/ { on = ($0 == "[Mods]") } on && /=/ { gsub(/ /, ""); printf "%s;", $0 }' "$config")
    [ "$order" = "A=0;B=1;C=1;D=1;E=1;F=0;G=0;" ] || fail "config.ini's [Mods] after OK: $order"
    grep -q "^Speed = 7.5" "$run/root/Mods/A.ini" || { cat "$run/root/Mods/A.ini" >&2; fail "OK did not save Mod A's slider"; }
    echo "mods page: the tab, list, settings, buttons, Cancel and OK with the restart recorded"
    ;;
frames)
    golden="$5"
    [ -n "${DISPLAY:-}" ] || { echo "no X display: skipped"; exit 77; }
    make_run "$folder/frames" mods
    sed -i 's/^\[Game\]$/[Game]\nFull Screen = 0\nGame Window Width = 640\nGame Window Height = 480/' \
        "$run/root/config.ini"
    start SDL_VIDEO_DRIVER=x11
    grep -aq "^GX: adapter" "$run/game.log" || { kill "$game"; echo "no WebGPU adapter: skipped"; exit 77; }
    command -v xdotool >/dev/null 2>&1 && xdotool mousemove 0 0
    open_settings
    show_mods_tab
    # Takes the next frame and compares it with the golden picture $1.
    compare_frame() {
        ui_command frame
        frame="$run/ui/frame-$sequence.png"
        wait_for "$run/game.log" "^TEST UI [a-z]* frame $frame " || fail "no frame $sequence written"
        grep -aq "^TEST UI wrote frame $frame size 640 480$" "$run/game.log" ||
            fail "frame $sequence is not 640 x 480"
        if [ -n "${VH_WRITE_GOLDEN:-}" ]; then
            cp "$frame" "$golden/$1" || fail "the golden $1 was not written"
        fi
        python3 "$here/VHPNGCompare.py" "$frame" "$golden/$1" 12 600 ||
            fail "the frame differs from $1 (kept at $frame)"
    }
    compare_frame VHModsPage.png
    ui_command "check 5 113 0"
    expect '^list 110 sel 0 lines 7 \\x01Mod A|' "Mod A was not switched off"
    compare_frame VHModsPageOff.png
    kill "$game" 2>/dev/null
    wait "$game"
    echo "mods page: both frames match their golden pictures"
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac

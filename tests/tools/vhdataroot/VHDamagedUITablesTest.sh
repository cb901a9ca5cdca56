#!/bin/sh
# The headless program on a generated data root whose interface tables are damaged in their text
# forms: the dialog's form row asks for 4294967295 control slots, the main screen's second button
# lies 4.8e30 pixels down and its label has a border of -858993408. The program starts, each
# reader's line names its table, the row left out and its fault, the main screen shows without
# the two controls (its Exit Game button and its other label in their slots), and the Exit Game
# click ends the program with 0, not a signal.
#   VHDamagedUITablesTest.sh <program> <generator> <folder>
set -u
program="$1" generator="$2" folder="$3"

fail() {
    echo "FAIL: $*" >&2
    [ -n "${game:-}" ] && kill "$game" 2>/dev/null
    exit 1
}

# Waits (without a clock) until the file $1 holds a line matching $2; the bound only ends a wait
# for a line that never comes.
wait_for() {
    follower_fifo="$folder/follow"
    rm -f "$follower_fifo"
    mkfifo "$follower_fifo" || return 1
    timeout 100 tail -n +1 -F "$1" >"$follower_fifo" 2>/dev/null &
    follower=$!
    grep -q -m 1 -- "$2" <"$follower_fifo"
    found=$?
    kill "$follower" 2>/dev/null
    rm -f "$follower_fifo"
    return $found
}

# Sets, in the text form $1, the column $3 of every row that matches $2 (column=value pairs
# separated by commas) to $4.
set_cell() {
    python3 - "$@" <<'EOF' || fail "no row $2 in $1"
import csv, io, sys
path, match, column, to = sys.argv[1:]
wanted = [pair.split("=", 1) for pair in match.split(",")]
lines = open(path, newline="").read().splitlines(keepends=True)
head = [line for line in lines if line.startswith("#") or not line.strip()]
body = [line for line in lines if not (line.startswith("#") or not line.strip())]
rows = list(csv.reader(body))
names = rows[0]
changed = 0
for row in rows[1:]:
    if all(row[names.index(key)] == value for key, value in wanted):
        row[names.index(column)] = to
        changed += 1
out = io.StringIO()
csv.writer(out, lineterminator="\n").writerows(rows)
open(path, "w", newline="").write("".join(head) + out.getvalue())
sys.exit(0 if changed else 1)
EOF
}

rm -rf "$folder"
mkdir -p "$folder/home" "$folder/tmp" "$folder/ui" || fail "no folder $folder"
"$generator" "$folder/root" >/dev/null || fail "the generator did not write $folder/root"
db="$folder/root/Data/db"
set_cell "$db/dbuiforms.csv" label=dialog mControlCount 4294967295
set_cell "$db/dbuicontrols.csv" mFormID=12,mID=1 mBottomOffset 4.8e30
set_cell "$db/dbuicontrols.csv" mFormID=12,mID=5 mBorderThickness -858993408

env VH_DATA_ROOT="$folder/root" VH_CONFIG="$folder/root/config.ini" HOME="$folder/home" \
    TMPDIR="$folder/tmp" SDL_VIDEO_DRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 \
    VH_TEST_UI="$folder/ui" timeout -s KILL 100 "$program" >"$folder/game.log" 2>&1 &
game=$!

state="$folder/ui/ui-state.txt"
wait_for "$state" "^form 12 controls 9$" || { cat "$folder/game.log" >&2; fail "the main screen never showed"; }
for line in "^kind 0 1$" "^kind 8 11$" "^control 0 event-rva 0$"; do
    grep -q "$line" "$state" || { cat "$state" >&2; fail "the main screen has no line '$line'"; }
done
for slot in 1 5; do
    ! grep -q "^kind $slot " "$state" || fail "the control of slot $slot was made from its damaged row"
done
grep -aqF 'DB\dbuiforms.dat: row 1 is left out: its control count 4294967295 is more than 4096' \
    "$folder/game.log" || { cat "$folder/game.log" >&2; fail "the forms table's fault was not reported"; }
controls=$(grep -a 'DB\\dbuicontrols.dat: ' "$folder/game.log")
[ "$(printf '%s\n' "$controls" | grep -c .)" -eq 1 ] ||
    { cat "$folder/game.log" >&2; fail "not one line on the controls table: $controls"; }
printf '%s\n' "$controls" |
    grep -q 'is left out: its bottom offset 4.8e+30 is not a number within 65536 either way (and 1 more rows)$' ||
    fail "the controls table's line does not name the fault: $controls"

# Exit Game (the main screen's slot 0) ends the program.
printf '1 click 12 0\n' >"$folder/ui/test.command.tmp" &&
    mv "$folder/ui/test.command.tmp" "$folder/ui/test.command" || fail "no command written"
wait "$game"
code=$?
game=
[ "$code" -eq 0 ] || { cat "$folder/game.log" >&2; fail "the program ended with $code"; }
echo "damaged interface tables: reported, their rows left out, the main screen shown and left with 0"

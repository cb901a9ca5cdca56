#!/bin/sh
# Runs the program with --help and -h, with and without game data, and the run script with --help,
# and checks that each prints the option list on standard output and exits 0.
#   VHHelpTest.sh PROGRAM RUN-SCRIPT
# "With game data" is a folder holding Data/Db, which is all the program looks for before it starts.
program="$1"
run="$2"
log="$(mktemp)"
root="$(mktemp -d)"
trap 'rm -rf "$log" "$root"' EXIT
mkdir -p "$root/Data/Db"
fail() { echo "FAIL: $*"; cat "$log"; exit 1; }

check() {
    what="$1"
    shift
    "$@" >"$log" 2>/dev/null
    code=$?
    [ "$code" -eq 0 ] || fail "$what: exit code $code"
    grep -q '^Usage: Varnhold ' "$log" || fail "$what: no usage line"
    for option in '-h, --help' '--smoke-test' '-randommap SIZE' '-newgame SIZE' '-loadgame NAME' '-hostgame ' \
        '-joinbyip ' '-aidebug' 'VH_DATA_ROOT'; do
        grep -q -- "$option" "$log" || fail "$what: option '$option' not listed"
    done
}

check "--help without game data" env VH_DATA_ROOT=/nonexistent/no-game-data "$program" --help
check "-h without game data" env VH_DATA_ROOT=/nonexistent/no-game-data "$program" -h
check "--help after a keyword" env VH_DATA_ROOT=/nonexistent/no-game-data "$program" -randommap 0 --help
check "--help with game data" env VH_DATA_ROOT="$root" "$program" --help
check "scripts/run --help" env VH_DATA_ROOT=/nonexistent/no-game-data VH_RUN_PROGRAM="$program" \
    VH_RUN_GENERATOR=/nonexistent/vhdataroot "$run" --help
check "scripts/run -h" env VH_DATA_ROOT=/nonexistent/no-game-data VH_RUN_PROGRAM="$program" \
    VH_RUN_GENERATOR=/nonexistent/vhdataroot "$run" -h
exit 0

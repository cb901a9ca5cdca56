#!/bin/sh
# Runs the program's smoke test and checks its exit code and its lines.
#   VHSmokeTest.sh x11|offscreen|nolibrary|frames PROGRAM
#   VHSmokeTest.sh run PROGRAM RUN-SCRIPT   (scripts/run --smoke-test with the built program)
# x11 needs an X server (DISPLAY); without one the case is skipped (exit 77).
mode="$1"
program="$2"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
fail() { echo "FAIL: $*"; cat "$log"; exit 1; }

case "$mode" in
x11)
    [ -n "${DISPLAY:-}" ] || { echo "no X display: skipped"; exit 77; }
    env -u SDL_VIDEO_DRIVER VH_GX_LOG=1 "$program" --smoke-test >"$log" 2>&1
    code=$?
    ;;
offscreen)
    env SDL_VIDEO_DRIVER=offscreen VH_GX_LOG=1 "$program" --smoke-test >"$log" 2>&1
    code=$?
    ;;
run)
    env SDL_VIDEO_DRIVER=offscreen VH_GX_LOG=1 VH_RUN_PROGRAM="$program" "$3" --smoke-test \
        >"$log" 2>&1
    code=$?
    ;;
nolibrary)
    env SDL_VIDEO_DRIVER=offscreen VH_WGPU_LIBRARY=/nonexistent/libwebgpu_wrapper.so \
        "$program" --smoke-test >"$log" 2>&1
    code=$?
    [ "$code" -eq 2 ] || fail "exit code $code, not 2"
    grep -q '^GX: no adapter$' "$log" || fail "no 'GX: no adapter' line"
    grep -q '^smoke test: ' "$log" || fail "no smoke test line"
    exit 0
    ;;
frames)
    env SDL_VIDEO_DRIVER=offscreen VH_GX_FRAMES=1 "$program" --smoke-test >"$log" 2>&1
    code=$?
    [ "$code" -eq 0 ] || fail "exit code $code"
    grep -q '^GX frames: ' "$log" || fail "no 'GX frames: ' line"
    exit 0
    ;;
*)
    echo "unknown mode $mode"
    exit 2
    ;;
esac
[ "$code" -eq 0 ] || fail "exit code $code"
grep '^smoke test: ' "$log" | grep -qv ': FAIL' || fail "no passing smoke test line"
grep '^smoke test: ' "$log" | grep -q ': FAIL' && fail "a failing smoke test line"
grep -q '^GX: adapter .* (backend [0-9]*, type [0-9]*)$' "$log" || fail "no adapter line"
grep -q '^GX: presenting 640x480 frames into a 640x480 window$' "$log" || fail "no presenting line"
exit 0

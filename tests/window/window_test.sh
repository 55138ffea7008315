#!/usr/bin/env bash
# A real window under Xvfb: it opens with the asked geometry and title, answers keys,
# and ends cleanly when asked to close. Run through xvfb-run by ctest.
set -u
game="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; exit 1; }

find_window() { # pid → window id
    local w=""
    for _ in $(seq 1 100); do
        w=$(xdotool search --pid "$1" 2>/dev/null | tail -1)
        [ -n "$w" ] && { echo "$w"; return 0; }
        sleep 0.1
    done
    return 1
}

"$game" -w640 -h360 -x10 -y20 >"$dir/log" 2>&1 &
pid=$!
win=$(find_window "$pid") || fail "no window appeared"
[ "$(xdotool getwindowname "$win")" = "線都計画" ] || fail "title is '$(xdotool getwindowname "$win")'"
geom=$(xdotool getwindowgeometry "$win")
echo "$geom" | grep -q "Geometry: 640x360" || fail "geometry: $geom"
echo "$geom" | grep -q "Position: 10,20" || fail "position: $geom"
xdotool windowfocus --sync "$win"
sleep 0.5
# walk into the mode menu and back: still a title screen, which closes at once
xdotool key --window "$win" F3 space Down Up Return
sleep 0.3
xdotool mousemove --window "$win" 5 5 click 3
sleep 0.5
kill -0 "$pid" 2>/dev/null || fail "the game ended while it was being used: $(cat "$dir/log")"
import -window "$win" "$dir/shot.png" 2>/dev/null || true
kill -TERM "$pid"
for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "the game did not close"
wait "$pid"
rc=$?
[ $rc -eq 0 ] || fail "exit code $rc: $(cat "$dir/log")"

"$game" -w320 -h200 -Xnothing.xml >"$dir/log2" 2>&1 &
pid=$!
win=$(find_window "$pid") || fail "no viewer window appeared"
[ "$(xdotool getwindowname "$win")" = "3D Viewer" ] || fail "viewer title is '$(xdotool getwindowname "$win")'"
kill -TERM "$pid"
wait "$pid"
echo "window test passed"

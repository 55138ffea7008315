#!/usr/bin/env bash
# A real window under Xvfb, driven only by X key, mouse and close events: it opens with the
# asked geometry and title, answers keys and the mouse, and ends at once when closed on a title
# screen. A stage played from the title and closed (" 保存しますか？" → はい) is saved; the game
# started again in the same folder finds it with 続きから: the same game, checksum and money.
# Run through xvfb-run by ctest:  window_test.sh GAME XCLOSE [SCREENSHOT-FOLDER]
set -u
game="$1"
xclose="$2"
shots="${3:-}"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
# The game keeps savedata_0.bin and savedata_256.bin in its working folder.
cd "$dir" || exit 1
[ -n "$shots" ] && mkdir -p "$shots"
pid=""
win=""
log=""
runs=0

fail() {
    echo "FAIL: $*"
    [ -n "$log" ] && [ -f "$log" ] && { echo "--- game log"; tail -20 "$log"; }
    [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null
    exit 1
}

# Runs a check every tenth of a second until it holds; fails after the given number of tries,
# or at once when the game has ended.
# The counts are what an idle machine needs; a loaded one running the sanitizer build next to
# every other test can take several times as long, and a bound costs nothing when it holds.
slack=6
wait_for() { # tries what check...
    local tries=$(($1 * slack)) what="$2"
    shift 2
    for _ in $(seq 1 "$tries"); do
        "$@" && return 0
        kill -0 "$pid" 2>/dev/null || fail "the game ended while waiting for $what"
        sleep 0.1
    done
    fail "no $what"
}

# The game ends by itself within the given number of tries, with exit code 0.
wait_exit() { # tries what
    for _ in $(seq 1 $(($1 * slack))); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "the game did not end $2"
    wait "$pid"
    local rc=$?
    pid=""
    [ $rc -eq 0 ] || fail "exit code $rc $2"
}

window_found() {
    win=$(xdotool search --pid "$pid" 2>/dev/null | tail -1)
    [ -n "$win" ]
}

start() { # game options...
    runs=$((runs + 1))
    log="$dir/log$runs"
    "$game" "$@" >"$log" 2>&1 &
    pid=$!
    wait_for 100 "window" window_found
}

# The window's picture as the X server has it, in now.png (import waits on a window that has
# gone, hence the bound).
shot() { timeout 20 import -window "$win" "$dir/now.png" 2>/dev/null; }
digest() { convert "$1" rgb:- 2>/dev/null | md5sum | cut -d' ' -f1; }
# The picture holds every colour given (#RRGGBB).
shows() {
    shot || return 1
    local colours
    colours=$(convert "$dir/now.png" -unique-colors txt:- 2>/dev/null) || return 1
    for c in "$@"; do grep -qi "$c" <<<"$colours" || return 1; done
}
changed_from() { shot && [ "$(digest "$dir/now.png")" != "$1" ]; }
same_as() { shot && [ "$(digest "$dir/now.png")" = "$1" ]; }
# The map fills the window: most of it is not black (the title and the building screen are).
playing() {
    shot || return 1
    local lit
    lit=$(convert "$dir/now.png" -fill white +opaque black -colorspace gray \
        -format '%[fx:int(mean*100)]' info: 2>/dev/null) || return 1
    [ "$lit" -ge 60 ]
}
logged() { grep -q "$1" "$log"; }
keep() { [ -z "$shots" ] || cp "$dir/now.png" "$shots/$1"; }
# The message window with the yes/no question: its background, its frame, the white of はい.
question() { shows '#003300' '#006600' '#FFFFFF'; }
title() { shows '#00FF00'; } # the title's name
# What a save or a load wrote: time, cash and checksum.
game_line() { grep "^sento: $1 game:" "$log" | tail -1 | sed 's/^sento: [a-z]* game: //'; }

# ---- the window, keys and the mouse; closed on the title it ends at once
start -w640 -h360 -x10 -y20
[ "$(xdotool getwindowname "$win")" = "線都計画" ] || fail "title is '$(xdotool getwindowname "$win")'"
geom=$(xdotool getwindowgeometry "$win")
echo "$geom" | grep -q "Geometry: 640x360" || fail "geometry: $geom"
echo "$geom" | grep -q "Position: 10,20" || fail "position: $geom"
xdotool windowfocus --sync "$win"
wait_for 100 "title screen" title
first=$(digest "$dir/now.png")
keep title.png
# into the mode menu, and back with the right button: the title again
xdotool key F3 space Down Up Return
wait_for 50 "mode menu" changed_from "$first"
xdotool mousemove --window "$win" 5 5 click 3
wait_for 50 "title after the cancel" same_as "$first"
kill -TERM "$pid"
wait_exit 50 "when asked to on its title"

# ---- a stage played and closed: the close question, はい, saved
start -w640 -h360
xdotool windowfocus --sync "$win"
wait_for 100 "title screen" title
first=$(digest "$dir/now.png")
xdotool key Return # 始めから
wait_for 50 "mode menu" changed_from "$first"
xdotool key Return # シナリオモード: stage 1, its map and its lead-in of 32 days
wait_for 1800 "play screen of the stage" playing
keep play-before-close.png
"$xclose" "$win" || fail "the close request could not be sent"
wait_for 100 "close question" question
keep close-question.png
xdotool key Return # はい
wait_for 300 "line of the save" logged '^sento: saved game:'
wait_exit 100 "after the save"
saved=$(game_line saved)
[ -s savedata_256.bin ] || fail "no savedata_256.bin"
echo "saved:  $saved"

# ---- started again in the same folder: 続きから finds the same game
start -w640 -h360
xdotool windowfocus --sync "$win"
wait_for 100 "title screen" title
first=$(digest "$dir/now.png")
xdotool key Down
wait_for 50 "続きから highlighted" changed_from "$first"
xdotool key Return # 続きから
wait_for 300 "line of the load" logged '^sento: loaded game:'
loaded=$(game_line loaded)
echo "loaded: $loaded"
[ "$loaded" = "$saved" ] || fail "continued a different game: saved $saved, loaded $loaded"
wait_for 300 "play screen of the continued game" playing
keep play-after-continue.png
# closed again, answered いいえ: it ends without saving
"$xclose" "$win" || fail "the close request could not be sent"
wait_for 100 "close question" question
xdotool key Right Return
wait_exit 100 "after いいえ"
logged '^sento: saved game:' && fail "いいえ saved the game"

# ---- the viewer's window
start -w320 -h200 -Xnothing.xml
[ "$(xdotool getwindowname "$win")" = "3D Viewer" ] || fail "viewer title is '$(xdotool getwindowname "$win")'"
kill -TERM "$pid"
wait_exit 50 "when the viewer was asked to"
echo "window test passed"

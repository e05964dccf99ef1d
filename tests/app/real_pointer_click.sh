#!/usr/bin/env bash
# The one test in a real window: Xvfb (a real X server, started here by xvfb-run), the game's SDL window
# on it (no offscreen driver), and the OS pointer moved by xdotool onto the home scene's Versus button and
# clicked. The versus match must start: this covers the whole path from the OS pointer to the widget.
# Usage: real_pointer_click.sh path/to/lane-battle. Exit 77 (skipped) only when no X server can be started.
set -uo pipefail
game="$1"

if [ -z "${LB_UNDER_XVFB:-}" ]; then
    for tool in xvfb-run xdotool; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "skipped: $tool is missing (scripts/setup installs the xvfb and xdotool packages)"
            exit 77
        fi
    done
    if ! xvfb-run -a -s "-screen 0 1280x720x24" true >/dev/null 2>&1; then
        echo "skipped: no X server could be started (xvfb-run failed)"
        exit 77
    fi
    LB_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x720x24" "$0" "$@"
fi

work="$(mktemp -d)"
trap 'kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
unset SDL_VIDEODRIVER # the real X11 window
export SDL_AUDIODRIVER=dummy
# Mesa's software rasteriser keeps its threads at exit; the leak scan cannot suspend them.
export ASAN_OPTIONS="detect_leaks=0:${ASAN_OPTIONS:-}"

# The home scene is shown after a versus match; the developer action opens it at once.
cat >"$work/script.jsonl" <<JSON
{"t":2.5,"do":"open_scene","index":1}
{"t":3.5,"do":"dump","file":"$work/home.json"}
{"t":14.0,"do":"dump","file":"$work/end.json"}
{"t":14.1,"do":"quit"}
JSON
"$game" --size 1280x720 --seconds 60 --data-dir "$work/data" --script "$work/script.jsonl" >"$work/log.txt" 2>&1 &
pid=$!

wait_for() { # wait_for SECONDS COMMAND...: polls the command every 0.1 s
    local tries=$(($1 * 10))
    shift
    for ((i = 0; i < tries; i++)); do
        if "$@" >/dev/null 2>&1; then return 0; fi
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}
fail() {
    echo "FAILED: $1"
    echo "--- game log"
    cat "$work/log.txt"
    exit 1
}

wait_for 30 test -s "$work/home.json" || fail "the home scene did not open"
window="$(xdotool search --onlyvisible --name "Lane Battle" | head -n 1)"
[ -n "$window" ] || fail "no window named Lane Battle"
grep -q '"Canvas/HomeUI/btnPVP"' "$work/home.json" || fail "the home scene has no Versus button"

# The Versus button's centre: 150 canvas units below the middle of a 1280x720 window (y down for X11).
xdotool mousemove --window "$window" 640 510 || fail "xdotool could not move the pointer"
sleep 0.5
xdotool click 1 || fail "xdotool could not click"

# The click loads the game scene and starts the versus battle; the script dumps the state at 14 s.
wait "$pid"
test -s "$work/end.json" || fail "the game wrote no dump at 14 s"
state="$(tr -d ' \n' <"$work/end.json")"
echo "$state" | grep -q '"isCampaign":false' || fail "versus was not started"
echo "$state" | grep -q '"inGame":true' || fail "the versus battle is not running"
echo "$state" | grep -q '"currentMap":"map_versus"' || fail "the versus map is not set up"
echo "passed: the pointer's click on Versus started a versus match"

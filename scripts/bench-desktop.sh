#!/bin/sh
# Runs a window benchmark on the desktop a user has: a 1920 x 1080 screen (Xvfb) with
# the openbox window manager, under which the program's frame opens maximized, pinned
# to two cores. The benchmark prints the screen, the window manager and the frame it
# measured, so a run elsewhere shows.
#
#   scripts/bench-desktop.sh [--cores 0,1] build/bin/app_opening_bench [ARGS...]
set -eu
cores=0,1
if [ "${1:-}" = "--cores" ]; then
    cores=$2
    shift 2
fi
[ $# -ge 1 ] || { echo "usage: $0 [--cores LIST] BENCHMARK [ARGS...]" >&2; exit 2; }
exec xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" sh -c '
    cores=$1
    shift
    openbox --sm-disable >/dev/null 2>&1 &
    manager=$!
    tries=0
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
        tries=$((tries + 1))
        [ $tries -lt 100 ] || { echo "openbox did not take the display" >&2; kill $manager; exit 1; }
        sleep 0.1
    done
    status=0
    taskset -c "$cores" "$@" || status=$?
    kill $manager 2>/dev/null || true
    wait $manager 2>/dev/null || true
    exit $status
' sh "$cores" "$@"

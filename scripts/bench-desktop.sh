#!/bin/sh
# Runs a window benchmark on the desktop a user has: a 1920 x 1080 screen with the
# openbox window manager (scripts/on-desktop.sh), under which the program's frame
# opens maximized. The desktop (the X server, the window manager) and the benchmark
# are pinned to the same two cores: the program draws through the server and a click
# waits for it, so work on the other cores cannot hold up what is measured. The
# benchmark prints the screen, the window manager, the frame and the cores it
# measured on, so a run elsewhere shows.
#
#   scripts/bench-desktop.sh [--cores 0,1] build/bin/app_opening_bench [ARGS...]
set -eu
cores=0,1
if [ "${1:-}" = "--cores" ]; then
    cores=$2
    shift 2
fi
[ $# -ge 1 ] || { echo "usage: $0 [--cores LIST] BENCHMARK [ARGS...]" >&2; exit 2; }
exec taskset -c "$cores" "$(dirname "$0")/on-desktop.sh" --screen 1920x1080 "$@"

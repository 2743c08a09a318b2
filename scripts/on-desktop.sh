#!/bin/sh
# Runs a command on a desktop as users have one: a virtual X server (Xvfb) with the
# openbox window manager, which has taken the display before the command starts. The
# desktop ends with the command; the command's exit status is the script's.
#
#   scripts/on-desktop.sh [--screen WIDTHxHEIGHT] [--display N] COMMAND [ARGS...]
#
# The screen is 1600 x 1000 unless asked; --display N looks for a free display number
# from N up (several desktops started at once each look from a number of their own).
set -eu
screen=1600x1000
first=
while [ $# -gt 0 ]; do
    case $1 in
        --screen) [ $# -ge 2 ] || break; screen=$2; shift 2 ;;
        --display) [ $# -ge 2 ] || break; first=$2; shift 2 ;;
        *) break ;;
    esac
done
[ $# -ge 1 ] || { echo "usage: $0 [--screen WIDTHxHEIGHT] [--display N] COMMAND [ARGS...]" >&2; exit 2; }
exec xvfb-run -a ${first:+-n "$first"} -s "-screen 0 ${screen}x24 -nolisten tcp" sh -c '
    openbox --sm-disable >/dev/null 2>&1 &
    manager=$!
    tries=0
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
        tries=$((tries + 1))
        if [ $tries -ge 100 ] || ! kill -0 $manager 2>/dev/null; then
            echo "on-desktop.sh: openbox did not take the display" >&2
            kill $manager 2>/dev/null || true
            exit 1
        fi
        sleep 0.1
    done
    status=0
    "$@" || status=$?
    kill $manager 2>/dev/null || true
    wait $manager 2>/dev/null || true
    exit $status
' sh "$@"

#!/bin/sh
# Runs a command on a desktop of its own, as users have one: a virtual X server (Xvfb)
# with the openbox window manager, which has taken the display before the command
# starts. The desktop ends with the command (or when this script is stopped); the
# command's exit status is the script's.
#
#   scripts/on-desktop.sh [--screen WIDTHxHEIGHT] COMMAND [ARGS...]
#
# The screen is 1600 x 1000 unless asked. The server takes the first free display
# number itself and says which (-displayfd): desktops started at the same moment never
# collide on one, however many start.
set -eu
screen=1600x1000
while [ $# -gt 0 ]; do
    case $1 in
        --screen) [ $# -ge 2 ] || break; screen=$2; shift 2 ;;
        *) break ;;
    esac
done
[ $# -ge 1 ] || { echo "usage: $0 [--screen WIDTHxHEIGHT] COMMAND [ARGS...]" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/on-desktop.XXXXXX")
server=
manager=
command=
finish() {
    for pid in $command $manager $server; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in $command $manager $server; do
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap finish EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
server=$!
number=
read -r number <"$work/display" || true
if [ -z "$number" ]; then
    echo "on-desktop.sh: Xvfb did not start" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
DISPLAY=:$number
export DISPLAY

# Whether openbox took the display within 20 s; its output is in the work folder.
manage() {
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    manager=$!
    tries=0
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
        tries=$((tries + 1))
        if [ $tries -ge 200 ] || ! kill -0 $manager 2>/dev/null; then
            return 1
        fi
        sleep 0.1
    done
}
# Once in a long while openbox has ended within a second or two of its start (the
# reason unknown yet): it says why, and is started once more.
if ! manage; then
    echo "on-desktop.sh: openbox did not take the display :$number:" >&2
    cat "$work/openbox.log" >&2
    kill $manager 2>/dev/null || true
    wait $manager 2>/dev/null || true
    if ! manage; then
        echo "on-desktop.sh: openbox did not take the display :$number again:" >&2
        cat "$work/openbox.log" >&2
        exit 1
    fi
fi

# The command runs in the background so that a signal to this script ends the desktop
# at once; it keeps this script's input.
exec 4<&0
"$@" <&4 4<&- &
command=$!
status=0
wait $command || status=$?
command=
exit $status

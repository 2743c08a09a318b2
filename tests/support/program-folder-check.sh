#!/bin/sh
# The program folder stays as the build left it while the tests run: "record" notes
# every entry of the folder (a file's name, size and SHA-256, a link's target, a
# folder's name) before the run, "compare" fails after it naming each entry added,
# removed or changed. CTest runs the two as the setup and the cleanup of a fixture
# that every test requires (tests/CMakeLists.txt).
#   program-folder-check.sh record|compare PROGRAM_FOLDER RECORD_FILE
set -eu
[ $# -eq 3 ] || { echo "usage: $0 record|compare PROGRAM_FOLDER RECORD_FILE" >&2; exit 2; }
mode=$1
folder=$2
record=$3
[ -d "$folder" ] || { echo "no program folder $folder" >&2; exit 1; }

# One line per entry, sorted: name, then what it is.
entries() {
    (
        cd "$folder"
        find . -mindepth 1 -type d -printf '%P/\tfolder\n'
        find . -mindepth 1 -type l -printf '%P\tlink to %l\n'
        find . -mindepth 1 -type f -printf '%P\n' | while IFS= read -r name; do
            printf '%s\t%s bytes, %s\n' "$name" "$(stat -c %s "$name")" "$(sha256sum <"$name" | cut -c1-64)"
        done
    ) | LC_ALL=C sort
}

case $mode in
record)
    mkdir -p "$(dirname "$record")"
    entries >"$record.partial"
    mv "$record.partial" "$record"
    ;;
compare)
    [ -f "$record" ] || { echo "no record of $folder from before the tests ($record)" >&2; exit 1; }
    now=$(mktemp)
    trap 'rm -f "$now"' EXIT
    entries >"$now"
    changes=$(awk -F '\t' '
        NR == FNR { before[$1] = $2; next }
        { after[$1] = $2 }
        END {
            for (name in before) {
                if (!(name in after)) print name " (removed)"
                else if (before[name] != after[name]) print name " (changed)"
            }
            for (name in after) if (!(name in before)) print name " (added)"
        }' "$record" "$now" | LC_ALL=C sort)
    rm -f "$record"
    if [ -n "$changes" ]; then
        echo "the tests changed the program folder $folder:" >&2
        echo "$changes" >&2
        exit 1
    fi
    ;;
*)
    echo "usage: $0 record|compare PROGRAM_FOLDER RECORD_FILE" >&2
    exit 2
    ;;
esac

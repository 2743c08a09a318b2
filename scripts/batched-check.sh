#!/usr/bin/env bash
# The compiler launcher of the batched check (cmake/BatchedCheck.cmake): runs the
# compile it is handed with the front end alone (-fsyntax-only, no warnings: the
# normal build gives them) and marks its object as made. A batch whose text, once its
# includes are read, was checked before with the same compiler and options passes at
# once: a mark named after a digest of the three is kept in $ONDRAVA_BATCHED_CHECK_CACHE
# (by default in the user's cache folder), the source folder's own path left out so
# that work trees share the marks.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cache="${ONDRAVA_BATCHED_CHECK_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/ondrava-batched-check}"
object=""
depfile=""
batch=""
preprocess=()
previous=""
for arg in "$@"; do
  case "$previous" in
    -o) object="$arg" ;;
    -MF) depfile="$arg" ;;
    -c) batch="$arg" ;;
  esac
  case "$previous|$arg" in
    -o\|* | -MF\|* | -MT\|* | -MQ\|*) ;;
    *\|-o | *\|-MF | *\|-MT | *\|-MQ | *\|-MD | *\|-MMD | *\|-c) ;;
    *) preprocess+=("$arg") ;;
  esac
  previous="$arg"
done
[[ -n "$object" ]] || { echo "batched-check.sh: no -o in: $*" >&2; exit 2; }
# One reading of the includes gives the text to digest and, where the build asks for
# one, the file of what the batch includes.
deps=()
[[ -n "$depfile" ]] && deps=(-MD -MT "$object" -MF "$depfile")
digest="$({ "$1" --version; printf '%s\n' "${preprocess[@]}"; "${preprocess[@]}" -E -P "${deps[@]}"; } |
  sed "s|$root|@|g" | sha256sum | cut -c1-40)"
if [[ -e "$cache/$digest" ]]; then
  touch "$object"
  exit 0
fi
if ! "$@" -fsyntax-only -w; then
  {
    echo "batched-check.sh: these files do not compile as one, as the batched build (ONDRAVA_UNITY, CI's"
    echo "build) joins them:"
    sed -n "s|^#include \"$root/\(.*\)\"\$|  \1|p" "$batch"
    echo "A name local to one of them (a helper in an unnamed namespace, a static function, a type)"
    echo "is most likely defined in another too: give it a name unique in its target (see the error above)."
  } >&2
  exit 1
fi
mkdir -p "$cache"
touch "$cache/$digest" "$object"

#!/usr/bin/env bash
# Sets up and starts Ondrava: installs the missing Debian packages the build and the
# program need (scripts/packages.txt; test.sh adds those of the tests), builds the
# program and what it needs into build/ (test.sh builds the tests and benchmarks
# too), makes a sample terminal data folder under build/samples/, where the first
# Open from Disk starts, and starts the program from its program folder build/bin/
# in the user's locale (its first start takes its language from it).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
say() { echo "run.sh: $*"; }
say "checking the Debian packages of scripts/packages.txt"
scripts/install-deps.sh
# The build and the sample in a UTF-8 locale; the program gets the user's own.
(
  export LANG=C.UTF-8
  # Once configured, the build configures itself again when a CMakeLists.txt or the
  # set of source files changes.
  if [[ ! -f build/build.ninja ]]; then
    say "configuring the build in build/ (the first time takes a minute)"
    cmake -S . -B build -G Ninja -DONDRAVA_BUILD_TESTS=OFF
  fi
  # "Building" is said at the build's first step that does something, "up to date"
  # when there was none. Only the build itself can tell: before anything else it
  # looks again at the source folders (the file lists that pick up new sources),
  # and a dry run, which looks at nothing, takes that look as a change every time.
  cmake --build build -j "$(nproc)" --target ondrava ondrava-gen 2>&1 | {
    built=0
    while IFS= read -r line; do
      case $line in
        *"Re-checking globbed directories..." | "ninja: no work to do.") continue ;;
      esac
      if ((!built)); then
        say "building the program into build/bin/ (the first time takes a while on a small machine)"
        built=1
      fi
      printf '%s\n' "$line"
    done
    ((built)) || say "the program in build/bin/ is up to date"
  }
  if [[ ! -d build/samples ]]; then
    say "making the sample terminal data folder build/samples/"
  fi
  scripts/sample.sh build/bin build/samples
)
say "sample terminal data: build/samples/ (Open from Disk starts there the first time)"
say "starting build/bin/ondrava"
exec build/bin/ondrava "$@"

#!/usr/bin/env bash
# Installs the Debian packages that are missing: those of scripts/packages.txt (the
# build and the program, for run.sh) and, with --tests, those of
# scripts/test-packages.txt too (for test.sh). Does nothing when all are present.
# It never removes a package: an install that would remove one is not made, and the
# packages it would remove are named.
#
# A line of a list names a package, or alternatives "a | b": the line holds when one
# of them is installed, else the first that installs without removing anything is
# taken (what installing each would do is asked of apt-get's simulation).
#
# Run as a user, it runs apt-get's update and install through sudo (the password is
# asked only then) and nothing else as root: the build stays the user's.
#
# ONDRAVA_DPKG_QUERY, ONDRAVA_APT_GET and ONDRAVA_SUDO, when set, are run in place of
# dpkg-query, apt-get and sudo, and ONDRAVA_UID stands for the user's id: the seam
# through which the tests give the machine's state and the user.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
lists=("$here/packages.txt")
case "$*" in
  "") ;;
  --tests) lists+=("$here/test-packages.txt") ;;
  *) echo "usage: $0 [--tests]" >&2; exit 2 ;;
esac
dpkg_query=${ONDRAVA_DPKG_QUERY:-dpkg-query}
apt_get=${ONDRAVA_APT_GET:-apt-get}
sudo=${ONDRAVA_SUDO:-sudo}
uid=${ONDRAVA_UID:-$(id -u)}
say() { echo "install-deps.sh: $*"; }

# Each line's alternatives, blank-separated; every name once for the query.
lines=()
names=()
for list in "${lists[@]}"; do
  while IFS= read -r line; do
    read -ra words <<<"${line//|/ }"
    if ((${#words[@]} == 0)) || [[ ${words[0]} == \#* ]]; then
      continue
    fi
    lines+=("${words[*]}")
    names+=("${words[@]}")
  done <"$list"
done

declare -A installed=()
# dpkg-query names the packages it knows; it fails for those it has never seen.
while IFS=$'\t' read -r name status; do
  if [[ $status == installed ]]; then
    installed[$name]=1
  fi
done < <("$dpkg_query" -W -f='${Package}\t${db:Status-Status}\n' "${names[@]}" 2>/dev/null || true)

wanted=()
for line in "${lines[@]}"; do
  held=0
  for name in $line; do
    if [[ -n ${installed[$name]:-} ]]; then
      held=1
    fi
  done
  if ((!held)); then
    wanted+=("$line")
  fi
done
if ((${#wanted[@]} == 0)); then
  exit 0
fi

export DEBIAN_FRONTEND=noninteractive
# sudo passes no environment of its own accord: apt-get is told not to ask there too.
as_root=()
if ((uid != 0)); then
  if ! command -v "$sudo" >/dev/null; then
    say "missing packages: ${wanted[*]}; installing them needs root, and sudo is not installed:" \
      "install them as root (apt-get install ${wanted[*]})" >&2
    exit 1
  fi
  say "installing the missing packages needs root: sudo may ask for your password"
  as_root=("$sudo" env DEBIAN_FRONTEND=noninteractive)
fi
"${as_root[@]}" "$apt_get" update -qq

# The packages that installing the arguments would remove, one a line; fails when
# they cannot be installed at all (apt-get says why).
removals() {
  local simulation
  simulation=$("$apt_get" -s install --no-install-recommends "$@") || return 1
  sed -n 's/^Remv \([^ ]*\).*/\1/p' <<<"$simulation"
}

chosen=()
for line in "${wanted[@]}"; do
  read -ra alternatives <<<"$line"
  if ((${#alternatives[@]} == 1)); then
    chosen+=("$line")
    continue
  fi
  pick=
  for name in "${alternatives[@]}"; do
    if removed=$(removals "$name") && [[ -z $removed ]]; then
      pick=$name
      break
    fi
  done
  if [[ -z $pick ]]; then
    say "none of ${alternatives[*]} installs without removing packages of this machine; nothing was installed" >&2
    exit 1
  fi
  chosen+=("$pick")
done

if ! removed=$(removals "${chosen[@]}"); then
  say "apt-get cannot install ${chosen[*]}; nothing was installed" >&2
  exit 1
fi
if [[ -n $removed ]]; then
  say "installing ${chosen[*]} would remove ${removed//$'\n'/ }, which is left to you: nothing was installed" >&2
  exit 1
fi
say "installing the missing packages: ${chosen[*]}"
"${as_root[@]}" "$apt_get" install -y -qq --no-install-recommends --no-remove "${chosen[@]}" >/dev/null

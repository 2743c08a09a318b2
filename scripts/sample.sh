#!/usr/bin/env bash
# Makes the sample terminal data folder a newcomer opens first: written by the
# program folder's generator (made aside and moved into place, so an interrupted run
# never leaves half a sample) and, in a program folder that keeps no settings yet,
# remembered as the folder the program's first Open from Disk starts in, and its raw
# waveform record (WAVE/<its start>/) as where the first waveform record's Open from
# Disk starts.
#   scripts/sample.sh PROGRAM_FOLDER SAMPLE_FOLDER
set -euo pipefail
[[ $# -eq 2 ]] || { echo "usage: $0 PROGRAM_FOLDER SAMPLE_FOLDER" >&2; exit 2; }
program=$1
sample=$2
if [[ ! -d $sample ]]; then
  rm -rf "$sample.partial"
  "$program/ondrava-gen" sample "$sample.partial"
  mv "$sample.partial" "$sample"
fi
settings=$program/Ondrava.ini
if [[ ! -e $settings ]]; then
  folder=$(cd "$sample" && pwd)
  records=("$folder"/WAVE/*/)
  record=${records[0]%/}
  [[ -d $record ]] || record=$folder
  # UTF-8 with its mark: the folder's path may hold any text.
  printf '\xEF\xBB\xBF[Position]\nOpenLocal=%s\nWaveOpenLocal=%s\n' "$folder" "$record" >"$settings.partial"
  mv "$settings.partial" "$settings"
fi

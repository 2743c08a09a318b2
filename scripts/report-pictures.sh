#!/usr/bin/env bash
# Draws the report pictures of docs/ (rtf-*.png, excel-*.png) as a reader sees the
# reports: the program opens the generated sample and makes its RTF and spreadsheet
# reports through their wizards (the report benchmark's child does so, in a copy of
# the program folder set to the language), LibreOffice headless converts them to
# PDF, and pdftoppm draws the pages that the pictures show at the pictures' sizes.
#   scripts/report-pictures.sh            (builds into build/, or $BUILD_DIR, with its tests)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build=${BUILD_DIR:-build}
export LANG=C.UTF-8
cmake -S . -B "$build" -G Ninja -DONDRAVA_BUILD_TESTS=ON >/dev/null
cmake --build "$build" --target app_report_bench ondrava-gen ondrava_resources
mkdir -p docs
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Makes both reports in the language and converts them: $work/<language>/rtf/*.pdf and
# $work/<language>/xlsx/*.pdf.
make_reports() {
  local language=$1 id=$2 program="$work/$1/program"
  mkdir -p "$program" "$work/$1/config" "$work/$1/reports"
  find "$build/bin" -mindepth 1 -maxdepth 1 ! -name '*_tests' ! -name '*_bench' ! -name 'fuzz*' \
    ! -name 'ondrava-screenshot' ! -name 'ondrava-report-gallery' -exec cp -a {} "$program/" \;
  cp "$build/bin/app_report_bench" "$program/"
  sed -i "s/<Languages[^>]*>/<Languages selectedId=\"$id\">/" "$program/Language/Language.xml"
  "$build/bin/ondrava-gen" sample "$work/$1/sample" >/dev/null
  XDG_CONFIG_HOME="$work/$1/config" scripts/on-desktop.sh --screen 1920x1080 \
    "$program/app_report_bench" --report "$work/$1/sample" 1 >"$work/$1/report.log" 2>&1 ||
    { cat "$work/$1/report.log" >&2; return 1; }
  local document
  find "$work/$1/reports" -name '*.rtf' -o -name '*.xlsx' | while read -r document; do
    flock /tmp/ondrava-libreoffice.lock soffice -env:UserInstallation="file://$work/profile" --headless \
      --convert-to pdf --outdir "$work/$1/${document##*.}" "$document" >/dev/null 2>&1
  done
}

# The number of the first page of the PDF whose text holds the words (blanks ignored).
page_with() {
  local pdf=$1 words=${2// /} pages page
  pages=$(pdfinfo "$pdf" | sed -n 's/^Pages: *//p')
  for ((page = 1; page <= pages; ++page)); do
    if pdftotext -f "$page" -l "$page" -enc UTF-8 "$pdf" - | tr -d ' \n' | grep -qF -- "$words"; then
      echo "$page"
      return
    fi
  done
  echo "no page of $pdf holds '$2'" >&2
  return 1
}

# Draws the page of the language's report of the kind (rtf: an A4 page at 72 dpi; xlsx:
# a landscape sheet at 110 dpi) that first holds the words into docs/<name>.png.
picture() {
  local language=$1 kind=$2 words=$3 name=$4 pdf page size
  pdf=$(ls "$work/$language/$kind/"*.pdf)
  page=$(page_with "$pdf" "$words")
  if [[ $kind == rtf ]]; then size=(596 840); else size=(1287 910); fi
  pdftoppm -f "$page" -l "$page" -singlefile -png -scale-to-x "${size[0]}" -scale-to-y "${size[1]}" "$pdf" "$work/$name"
  mv -f "$work/$name.png" "docs/$name.png"
}

make_reports Chinese 0
make_reports English 1
picture Chinese rtf 电能质量测试报告 rtf-front
picture Chinese rtf 电能质量参数统计表 rtf-parameters
picture English rtf "Power Quality Parameters" rtf-parameters-english
picture Chinese rtf "电压谐波含有率统计表(%)" rtf-voltage-harmonics
picture Chinese rtf "电压谐波含有率统计表(%)(续)" rtf-voltage-harmonics-continued
picture Chinese rtf 电压谐波含有率柱状图 rtf-voltage-harmonic-chart
picture Chinese xlsx 电能质量统计报表（电能质量参数） excel-quality
picture Chinese xlsx 电能质量统计报表（电压） excel-voltage
picture English xlsx "Power Quality Statistics - Pass Rate" excel-passrate-english

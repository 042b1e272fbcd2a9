#!/usr/bin/env bash
# sections-cli worksheet read back with poppler's pdfinfo and pdftotext: the paper and its
# orientation, the number of pages, and the words each language prints. Exits 77 (skipped)
# without poppler-utils. Usage: worksheet_pages.sh CLI
set -euo pipefail
cli=$1
command -v pdfinfo >/dev/null && command -v pdftotext >/dev/null ||
  { echo "pdfinfo and pdftotext (poppler-utils) are not installed: skipped"; exit 77; }
dir=$(mktemp -d --tmpdir sections-worksheet-test.XXXXXX)
trap 'rm -rf "$dir"' EXIT

failures=0
fail() { echo "FAILED $*" >&2; failures=$((failures + 1)); }

sphere='x^2+y^2+z^2=4'
# name | locale variables | arguments | page size | pages | words on the first page, ';' apart
# | words on the last page
cases=(
  "portrait_en|LANG=ru_RU.UTF-8|--scale 5 --sweep x --sweep y --sweep z|595 x 842 pts (A4)|1|Sections of the surface;2*z=x^2-y^2;N = 5, frequency 1, coefficient 1;sections:;x = h;y = h;z = h|"
  "portrait_ru|LANG=ru_RU.UTF-8|--scale 5 --sweep x --sweep z --lang ru|595 x 842 pts (A4)|1|Сечения поверхности;2*z=x^2-y^2;N = 5, частота 1, коэффициент 1;сечения:;x = h;z = h|"
  "landscape|LANG=C|--scale 5 --sweep y --landscape|842 x 595 pts (A4)|1|sections:;y = h|"
  "smooth|LANG=C|--scale 5 --sweep z --smooth --atlas|595 x 842 pts (A4)|2|z = h|Sections z = h in true shape"
  "letter_us|LANG=en_US.UTF-8|--scale 5 --sweep z|612 x 792 pts (letter)|1|z = h|"
  "letter_landscape_ca|LC_PAPER=fr_CA.UTF-8|--scale 5 --sweep z --landscape|792 x 612 pts (letter)|1|z = h|"
  "lc_all_first|LC_ALL=de_DE.UTF-8 LC_PAPER=en_US.UTF-8|--scale 5|595 x 842 pts (A4)|1|Sections of the surface|"
  "lc_paper_before_lang|LC_PAPER=es_MX.UTF-8 LANG=en_GB.UTF-8|--scale 5|612 x 792 pts (letter)|1||"
  "no_locale||--scale 5|595 x 842 pts (A4)|1||"
  # 13 sections of z = h at frequency 2: 20 views a page upright, 18 on its side.
  "atlas_en|LANG=C|--scale 5 --frequency 2 --sweep z --expr $sphere --atlas|595 x 842 pts (A4)|2|$sphere;z = h|Sections z = h in true shape;$sphere;z = -3.000;z = 3.000"
  "atlas_ru_two_families|LANG=C|--scale 5 --frequency 2 --sweep z --section x:26 --expr $sphere --atlas --lang ru|595 x 842 pts (A4)|3|x = h;z = h|Сечения z = h в истинном виде;z = 0.000"
  "atlas_many_pages|LANG=C|--scale 5 --frequency 8 --sweep y --atlas --landscape|842 x 595 pts (A4)|6||Sections y = h in true shape;y = 4.923"
)

for entry in "${cases[@]}"; do
  IFS='|' read -r name locale arguments size pages first last <<<"$entry"
  pdf=$dir/$name.pdf
  # shellcheck disable=SC2086 # the arguments and variables are words
  if ! env -u LC_ALL -u LC_PAPER -u LANG $locale "$cli" worksheet $arguments -o "$pdf"; then
    fail "$name: sections-cli exited $?"
    continue
  fi
  info=$(pdfinfo "$pdf")
  grep -qxE "Page size: +${size//[()]/.}" <<<"$info" || fail "$name: not '$size' in: $(grep 'Page size' <<<"$info")"
  grep -qxE "Pages: +$pages" <<<"$info" || fail "$name: not $pages pages in: $(grep Pages <<<"$info")"
  for page in first last; do
    words=${!page}
    [ -n "$words" ] || continue
    number=1
    [ $page = last ] && number=$pages
    # pdftotext may drop the narrow blanks around "=": words are compared without blanks.
    text=$(pdftotext -f "$number" -l "$number" "$pdf" - | tr -d ' ')
    IFS=';' read -ra wanted <<<"$words"
    for word in "${wanted[@]}"; do
      grep -qF -- "${word// /}" <<<"$text" || fail "$name: page $number lacks '$word'"
    done
  done
done
# The document's title is the equation as typed.
grep -qxE "Title: +$(sed 's/[^^]/[&]/g; s/\^/\\^/g' <<<"$sphere")" <<<"$(pdfinfo "$dir/atlas_en.pdf")" ||
  fail "atlas_en: the title is not $sphere"
[ $failures -eq 0 ]

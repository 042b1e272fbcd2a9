#!/bin/sh
# Writes the manual pages of manual.txt: NAME.1 (English) and ru/NAME.1 (Russian) in OUT.
# Usage: manual.sh manual.txt OUT VERSION
set -eu
mkdir -p "$2/ru"
awk -v out="$2" -v version="$3" '
  /^@page / {
    if (file) close(file)
    file = out "/" ($3 == "ru" ? "ru/" : "") $2 ".1"
    printf ".TH %s 1 \"\" \"Surface Sections %s\"\n", toupper($2), version > file
    next
  }
  file { print > file }' "$1"

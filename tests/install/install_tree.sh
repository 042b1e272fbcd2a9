#!/usr/bin/env bash
# Installs the build tree $1 into a temporary directory and checks what is there.
set -euo pipefail
build=$1
dir=$(mktemp -d --tmpdir sections-install-test.XXXXXX)
trap 'rm -rf "$dir"' EXIT
fail() { echo "$*" >&2; exit 1; }

cmake --install "$build" --prefix "$dir/usr" >/dev/null
id=org.surfacesections.Sections
share=$dir/usr/share
for file in bin/sections bin/sections-cli share/applications/$id.desktop \
  share/icons/hicolor/scalable/apps/$id.svg share/metainfo/$id.metainfo.xml \
  share/man/man1/sections.1 share/man/man1/sections-cli.1 share/man/ru/man1/sections.1 \
  share/man/ru/man1/sections-cli.1; do
  [ -s "$dir/usr/$file" ] || fail "cmake --install put no $file"
done

# The installed programs work from where they are.
"$dir/usr/bin/sections" --version | grep -qx "sections [0-9.]*" || fail "sections --version"
"$dir/usr/bin/sections-cli" render --scale 2 --sweep z -o "$dir/box.png"
[ "$(head -c 8 "$dir/box.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
  fail "the installed sections-cli wrote no PNG"

grep -qx "Categories=Education;Math;" "$share/applications/$id.desktop" ||
  fail "the menu entry is not in Education and Math"
grep -q "^Exec=sections$" "$share/applications/$id.desktop" || fail "the entry starts no sections"
# Each page has its title line, and the Russian ones are in Russian.
for page in sections sections-cli; do
  head -n 1 "$share/man/man1/$page.1" | grep -q "^\.TH ${page^^} 1" || fail "$page.1 has no title"
  grep -q "^\.SH ИМЯ" "$share/man/ru/man1/$page.1" || fail "ru/$page.1 is not the Russian page"
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$share/applications/$id.desktop"
else
  echo "desktop-file-validate (desktop-file-utils) not installed: the entry is not validated"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml" >/dev/null ||
    appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml"
else
  echo "appstreamcli (appstream) not installed: the metainfo is not validated"
fi

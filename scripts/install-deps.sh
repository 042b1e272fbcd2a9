#!/usr/bin/env bash
# Installs the Debian packages that a command of this checkout needs; does nothing when all are
# there. Without root it uses sudo, and without sudo it names the command to run as root.
#   --build    building and running the two programs (scripts/run.sh)
#   --test     those and what the tests need (scripts/test.sh; the default)
#   --package  those of --build and the Debian packaging tools (scripts/package.sh)
#   --extras   those of --test and the benchmarks' peers, the on-screen probe and the fuzz
#              target's clang (wanted, never demanded)
set -euo pipefail

# One package a line.
build=(
  build-essential
  cmake
  ninja-build
  pkg-config
  qt6-base-dev
  qt6-svg-dev           # SVG pictures
  qt6-translations-l10n # Qt's own dialogs in Russian
  libgl-dev
  fonts-liberation
  fontconfig
)
test=(
  libgtest-dev
  libgmock-dev
  locales           # the Russian locale's sources, compiled by the decimal-comma test
  poppler-utils     # pdftoppm, with which a test looks at the PDF pictures
  desktop-file-utils # desktop-file-validate, for the menu entry
  appstream         # appstreamcli for the metainfo
)
package=(
  dpkg-dev # dpkg-shlibdeps, for the package's library dependencies
  file     # which installed files are programs
)
extras=(
  libbenchmark-dev  # the benchmarks
  libmuparser-dev   # benchmark-only peer for scale
  libx11-dev        # the on-screen probe's X client
  libxtst-dev       # the on-screen probe's synthetic clicks and keys
  clang-14          # the fuzz targets' compiler (scripts/fuzz.sh)
  libfuzzer-14-dev  # and its libFuzzer
  python3-numpy     # bench/contour_peer.py, the contour peer for scale
  python3-contourpy # and its contour lines
)

# What a fresh Debian 12 installs for each choice, with the dependencies, measured from a
# minimal system (debootstrap --variant=minbase) that has git.
declare -A cost=(
  [build]="200 packages, 160 MiB to download, 650 MiB on disk"
  [test]="225 packages, 172 MiB to download, 695 MiB on disk"
  [package]="200 packages, 160 MiB to download, 660 MiB on disk"
  [extras]="250 packages, 220 MiB to download, 950 MiB on disk"
)

choice=test
case ${1:-} in
  '') ;;
  --build | --test | --package | --extras) choice=${1#--} ;;
  *)
    echo "usage: scripts/install-deps.sh [--build | --test | --package | --extras]" >&2
    exit 2
    ;;
esac
wanted=("${build[@]}")
case $choice in
  test) wanted+=("${test[@]}") ;;
  package) wanted+=("${package[@]}") ;;
  extras) wanted+=("${test[@]}" "${extras[@]}") ;;
esac

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
missing=()
for p in "${wanted[@]}"; do installed "$p" || missing+=("$p"); done
[ ${#missing[@]} -eq 0 ] && exit 0
missing_build=0
for p in "${build[@]}"; do installed "$p" || missing_build=$((missing_build + 1)); done

# Prints the words from $2 on in lines of at most 79 characters, indented; every line but the
# last ends in $1 (" \" makes them paste as one command).
wrapped() {
  local end=$1 line="" word
  local -a lines=()
  shift
  for word; do
    if [ -n "$line" ] && [ $((4 + ${#line} + 1 + ${#word} + ${#end})) -gt 79 ]; then
      lines+=("$line")
      line=$word
    else
      line=${line:+$line }$word
    fi
  done
  lines+=("$line")
  local last=$((${#lines[@]} - 1)) i
  for i in "${!lines[@]}"; do
    if [ "$i" -lt "$last" ]; then echo "    ${lines[i]}$end"; else echo "    ${lines[i]}"; fi
  done
}
command_lines() {
  echo "  apt-get update && apt-get install -y --no-install-recommends \\"
  wrapped " \\" "${missing[@]}"
}

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    {
      echo "Missing Debian packages:"
      wrapped "" "${missing[@]}"
      echo "Installing them needs root, and sudo is not installed. As root (for example"
      echo "after 'su -'), run"
      command_lines
      echo "and then this command again."
    } >&2
    exit 1
  fi
  sudo=(sudo)
fi

echo "Installing with apt-get:"
wrapped "" "${missing[@]}"
# The cost notice is for a machine that lacks most of what building needs.
if [ $missing_build -gt $((${#build[@]} / 2)) ]; then
  echo "Fresh Debian 12: about ${cost[$choice]}."
fi
export DEBIAN_FRONTEND=noninteractive
if ! { "${sudo[@]}" apt-get update &&
  "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"; }; then
  {
    echo "Installing the packages failed (apt-get's messages above). The command, to run"
    echo "as root:"
    command_lines
  } >&2
  exit 1
fi
echo "Installed."

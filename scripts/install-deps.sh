#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; does nothing when all are there.
# Without root it uses sudo, and without sudo it names the command to run as root.
set -euo pipefail

# One package a line.
packages=(
  build-essential
  cmake
  ninja-build
  pkg-config
  qt6-base-dev
  qt6-svg-dev # SVG pictures
  qt6-translations-l10n # Qt's own dialogs in Russian
  libgl-dev
  libgtest-dev
  libgmock-dev
  libbenchmark-dev
  fonts-liberation
  fontconfig
  locales # the Russian locale's sources, compiled by the decimal-comma test
)
# Wanted but not needed: the build works without them.
optional=(
  libmuparser-dev   # benchmark-only peer for scale
  libx11-dev        # the on-screen probe's X client
  libxtst-dev       # the on-screen probe's synthetic clicks and keys
  clang-14          # the fuzz target's compiler (scripts/fuzz.sh)
  libfuzzer-14-dev  # and its libFuzzer
  poppler-utils     # pdftoppm, with which a test looks at the PDF pictures
  python3-numpy     # bench/contour_peer.py, the contour peer for scale
  python3-contourpy # and its contour lines
)

missing=()
for p in "${packages[@]}" "${optional[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

# Prints the words from $2 on in lines of at most 80 characters, indented; every line but the
# last ends in $1 (" \" makes them paste as one command).
wrapped() {
  local end=$1 line="" word
  local -a lines=()
  shift
  for word; do
    if [ -n "$line" ] && [ $((${#line} + 1 + ${#word})) -gt 80 ]; then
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
      echo "Installing them needs root, and sudo is not installed. As root (for example after"
      echo "'su -'), run"
      command_lines
      echo "and then this command again."
    } >&2
    exit 1
  fi
  sudo=(sudo)
fi

echo "Installing with apt-get:"
wrapped "" "${missing[@]}"
if [ ${#missing[@]} -gt $((${#packages[@]} / 2)) ]; then
  echo "On a fresh Debian 12 that is about 210 packages with their dependencies (about 340 MiB to"
  echo "download, 920 MiB on disk) and takes several minutes; the first build after it takes a few"
  echo "minutes more."
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
export DEBIAN_FRONTEND=noninteractive
install() {
  "${sudo[@]}" apt-get update -q &&
    "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}
if ! install >"$log" 2>&1; then
  tail -n 15 "$log" >&2
  {
    echo "Installing the packages failed (apt-get's last lines above). The command, to run as root:"
    command_lines
  } >&2
  exit 1
fi
echo "Installed."

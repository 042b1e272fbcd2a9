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
  libmuparser-dev  # benchmark-only peer for scale
  libx11-dev       # the on-screen probe's X client
  libxtst-dev      # the on-screen probe's synthetic clicks and keys
  clang-14         # the fuzz target's compiler (scripts/fuzz.sh)
  libfuzzer-14-dev # and its libFuzzer
)

missing=()
for p in "${packages[@]}" "${optional[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

command="apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "Missing Debian packages: ${missing[*]}" >&2
    echo "Installing them needs root, and sudo is not installed. Run as root (for example after 'su -'):" >&2
    echo "  $command" >&2
    echo "then run this command again." >&2
    exit 1
  fi
  sudo=(sudo)
fi

echo "Installing with apt-get: ${missing[*]}"
echo "On a fresh Debian 12 that is about 190 packages with their dependencies (about 880 MiB on disk)"
echo "and takes a few minutes; the first build after it takes one to a few minutes more."
log=$(mktemp)
trap 'rm -f "$log"' EXIT
export DEBIAN_FRONTEND=noninteractive
install() {
  "${sudo[@]}" apt-get update -q &&
    "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}
if ! install >"$log" 2>&1; then
  tail -n 15 "$log" >&2
  echo "Installing the packages failed (apt-get's last lines above). The command, to run as root:" >&2
  echo "  $command" >&2
  exit 1
fi
echo "Installed."

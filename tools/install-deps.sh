#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
# Usage: install-deps.sh [base|ci|windows]  (ci adds what the window and fuzz
# tests need; windows what the cross build for Windows and its tests need)
set -euo pipefail
want=(cmake g++ make pkg-config libsdl2-dev libpng-dev libgtest-dev libgmock-dev libbenchmark-dev)
# zlib only for the benchmark table, which holds the package decoding against
# zlib's inflate of the same text; nothing else links it.
want+=(zlib1g-dev)
if [ "${1:-base}" = ci ]; then
  # The window tests also capture the window (x11-apps: xwd), switch the
  # keyboard layout (x11-xkb-utils) and run a window manager (openbox) to
  # maximise and fill the screen.
  want+=(xvfb xauth xdotool x11-apps x11-xkb-utils openbox python3 clang libclang-rt-14-dev)
fi
if [ "${1:-base}" = windows ]; then
  # The cross compiler, wine for the tests, and dpkg-dev for apt-get source,
  # which fetches the Debian sources of the libraries the build links in.
  want+=(g++-mingw-w64-x86-64 mingw-w64-tools wine64 dpkg-dev xvfb xauth xdotool)
fi
missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# apt-get source needs a deb-src entry; Debian's own archive for bookworm.
src_list=/etc/apt/sources.list.d/halvane-src.sources
need_src=0
if [ "${1:-base}" = windows ] &&
  ! grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  need_src=1
fi
[ ${#missing[@]} -eq 0 ] && [ $need_src -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  run=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  run=(sudo)
else
  echo "Missing packages: ${missing[*]}" >&2
  echo "Install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
if [ $need_src -eq 1 ]; then
  echo "Adding the Debian source archive ($src_list)"
  printf '%s\n' 'Types: deb-src' 'URIs: http://deb.debian.org/debian' \
    'Suites: bookworm bookworm-updates' 'Components: main' \
    'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' | "${run[@]}" tee "$src_list" >/dev/null
  "${run[@]}" apt-get update
fi
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${run[@]}" apt-get install -y --no-install-recommends "${missing[@]}" ||
  { "${run[@]}" apt-get update && "${run[@]}" apt-get install -y --no-install-recommends "${missing[@]}"; }

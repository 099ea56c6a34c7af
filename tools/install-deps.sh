#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
# Usage: install-deps.sh [base|ci]  (ci adds what the window and fuzz tests need)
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
missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  run=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  run=(sudo)
else
  echo "Missing packages: ${missing[*]}" >&2
  echo "Install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${run[@]}" apt-get install -y --no-install-recommends "${missing[@]}" ||
  { "${run[@]}" apt-get update && "${run[@]}" apt-get install -y --no-install-recommends "${missing[@]}"; }

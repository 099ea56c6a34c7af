#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
# Usage: install-deps.sh [base|ci|windows|dist|bench|web]  (ci adds what the
# window and fuzz tests need; windows what the cross build for Windows and
# its tests need; dist what make dist needs to build SDL2 from Debian's
# source; bench what make bench needs; web what make web and make test-web
# need)
set -euo pipefail
want=(cmake g++ make pkg-config libsdl2-dev libpng-dev libgtest-dev libgmock-dev libbenchmark-dev)
# zlib only for the benchmark table, which holds the package decoding against
# zlib's inflate of the same text; nothing else links it.
want+=(zlib1g-dev)
if [ "${1:-base}" = ci ]; then
  # The window tests also capture the window (x11-apps: xwd), switch the
  # keyboard layout (x11-xkb-utils), run a window manager (openbox) to
  # maximise and fill the screen and read the window's place and frame
  # (x11-utils: xwininfo, xprop). clang-format checks the tree's format.
  want+=(xvfb xauth xdotool x11-apps x11-xkb-utils x11-utils openbox python3 clang
    libclang-rt-14-dev clang-format)
fi
if [ "${1:-base}" = bench ] || [ "${1:-base}" = ci ]; then
  # ripgrep, the anchor the bench table holds the finds against (bench:
  # what make bench adds).
  want+=(ripgrep)
fi
if [ "${1:-base}" = windows ]; then
  # The cross compiler, wine for the tests, and dpkg-dev for apt-get source,
  # which fetches the Debian sources of the libraries the build links in.
  want+=(g++-mingw-w64-x86-64 mingw-w64-tools wine64 dpkg-dev xvfb xauth xdotool)
fi
if [ "${1:-base}" = bench ]; then
  # strace for the benchmark table, which counts the system calls of a
  # small write with it.
  want+=(strace)
fi
if [ "${1:-base}" = dist ]; then
  # dpkg-dev for apt-get source; SDL's own build takes the display
  # libraries' headers that libsdl2-dev brings.
  want+=(dpkg-dev)
fi
if [ "${1:-base}" = web ]; then
  # The runner for browsers (make web) and its tests in headless Chromium
  # through puppeteer-core, which npm installs into tests/web/.
  # A node that brings its own npm (not Debian's) is kept as it is.
  want+=(emscripten chromium)
  command -v node >/dev/null 2>&1 || want+=(nodejs)
  command -v npm >/dev/null 2>&1 || want+=(npm)
fi
missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# apt-get source needs a deb-src entry. It is made from the machine's own
# entries for its Debian release (the same URIs, so a mirror keeps
# working): every enabled "deb" entry whose suite is the release or one of
# its updates gets a "deb-src" twin. Entries of other suites (a vendor's
# own archive) are left out, as they may carry no sources.
src_list=/etc/apt/sources.list.d/halvane-src.sources
src_line_list=/etc/apt/sources.list.d/halvane-src.list
release=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
source_entries() {
  local stanzas=() lists=() f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] && [ "$f" != "$src_list" ] && stanzas+=("$f")
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -e "$f" ] && [ "$f" != "$src_line_list" ] && lists+=("$f")
  done
  # deb822 files: stanzas split by blank lines.
  if [ ${#stanzas[@]} -gt 0 ]; then
    awk -v release="$release" '
      function flush(   n, i, s, suites) {
        if (types ~ /(^| )deb( |$)/ && enabled != "no" && uris != "") {
          n = split(suitelist, s, " ")
          suites = ""
          for (i = 1; i <= n; i++)
            if (s[i] == release || index(s[i], release "-") == 1) suites = suites " " s[i]
          if (suites != "") {
            printf "Types: deb-src\nURIs: %s\nSuites:%s\nComponents: %s\n", uris, suites, comps
            if (signed != "") printf "Signed-By: %s\n", signed
            print ""
          }
        }
        types = uris = suitelist = comps = signed = enabled = ""
      }
      FNR == 1 { flush() }
      /^[ \t]*#/ { next }
      /^[ \t]*$/ { flush(); next }
      {
        key = tolower($1); sub(/:$/, "", key)
        value = $0; sub(/^[^:]*:[ \t]*/, "", value)
        if (key == "types") types = value
        else if (key == "uris") uris = value
        else if (key == "suites") suitelist = value
        else if (key == "components") comps = value
        else if (key == "signed-by") signed = value
        else if (key == "enabled") enabled = tolower(value)
      }
      END { flush() }' "${stanzas[@]}" | "$@" tee "$src_list" >/dev/null
  fi
  # One-line files: "deb [options] URI SUITE COMPONENTS...".
  if [ ${#lists[@]} -gt 0 ]; then
    awk -v release="$release" '
      $1 == "deb" {
        at = 2
        if ($2 ~ /^\[/) { while ($at !~ /\]$/ && at < NF) at++; at++ }
        suite = $(at + 1)
        if (suite == release || index(suite, release "-") == 1) { sub(/^deb/, "deb-src"); print }
      }' "${lists[@]}" | "$@" tee "$src_line_list" >/dev/null
  fi
}
need_src=0
if { [ "${1:-base}" = windows ] || [ "${1:-base}" = dist ]; } &&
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
  echo "Adding source entries beside the machine's own Debian entries ($src_list, $src_line_list)"
  source_entries "${run[@]}"
  "${run[@]}" apt-get update
fi
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${run[@]}" apt-get install -y --no-install-recommends "${missing[@]}" ||
  { "${run[@]}" apt-get update && "${run[@]}" apt-get install -y --no-install-recommends "${missing[@]}"; }

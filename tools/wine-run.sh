#!/usr/bin/env bash
# Runs a Windows program under wine64, quietly, in the wine prefix of the
# build (WINEPREFIX, else ~/.wine). A wineserver that stays up between runs
# makes each start take tens of milliseconds instead of seconds.
# Usage: wine-run.sh PROGRAM.exe [ARGS...]
set -euo pipefail
export WINEDEBUG=-all
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
wine=/usr/lib/wine/wine64
server=/usr/lib/wine/wineserver
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)
[ -x "$server" ] || server=$(command -v wineserver)
prefix=${WINEPREFIX:-$HOME/.wine}
export WINEPREFIX=$prefix
# The first run makes the prefix, once, while the others wait; the mark is
# written only when wine has finished setting it up.
if [ ! -f "$prefix/.halvane-ready-2" ]; then
  mkdir -p "$prefix"
  (
    flock 9
    if [ ! -f "$prefix/system.reg" ]; then
      "$wine" wineboot --init >/dev/null 2>&1 || true
      "$server" -w
    fi
    # Temporary files go to C:\tmp, a short path as /tmp is on Linux (wine
    # sets TEMP and TMP itself, from these values, not from the caller's).
    mkdir -p "$prefix/drive_c/tmp"
    for name in TEMP TMP; do
      "$wine" reg add 'HKCU\Environment' /v "$name" /t REG_EXPAND_SZ /d 'C:\tmp' /f >/dev/null 2>&1 || true
    done
    touch "$prefix/.halvane-ready-2"
  ) 9>"$prefix/.halvane-lock"
fi
# Starts the server unless one already runs for this prefix; it ends 10
# minutes after its last client.
"$server" -p600 </dev/null >/dev/null 2>&1 || true
exec "$wine" "$@"

#!/usr/bin/env bash
# The Windows runner stays small: none of the parts it was made to do
# without comes back into its link. Each line names a symbol that only the
# left-out part defines, and why the runner does without it.
# Usage: check.sh NM halvane.exe
set -uo pipefail
nm=$1
exe=$2
left_out=(
  "__mingw_pformat   mingw's own printf: the runner writes with fputs, SDL formats with its own"
  "__cxa_demangle    the C++ demangler: linked with --wrap, an uncaught exception names the mangled type"
  "SDL_CreateRenderer  SDL's render API: the window draws through GDI"
  "SDL_LogEvent      SDL's event log, a hint for debugging SDL"
  "__cpu_indicator_init  libgcc's feature table: the byte search asks CPUID itself"
)
symbols=$("$nm" "$exe" | awk '$2 ~ /^[TtDdBbRr]$/ { print $3 }') || { echo "$nm $exe failed"; exit 1; }
[ -n "$symbols" ] || { echo "$exe: no symbols (a stripped program cannot be checked)"; exit 1; }
failed=0
for entry in "${left_out[@]}"; do
  read -r symbol why <<<"$entry"
  if grep -qx "$symbol" <<<"$symbols"; then
    echo "$exe links $symbol again ($why)"
    failed=1
  fi
done
[ $failed -eq 0 ] && echo "none of the left-out parts is linked"
exit $failed

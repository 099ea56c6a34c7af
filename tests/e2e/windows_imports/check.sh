#!/usr/bin/env bash
# The Windows programs are one file each: they import only DLLs that every
# Windows installation has, none that would have to lie beside them.
# Usage: check.sh OBJDUMP PROGRAM.exe...
set -uo pipefail
objdump=$1
shift
system='^(advapi32|comdlg32|gdi32|imm32|kernel32|msvcrt|ole32|oleaut32|setupapi|shell32|user32|version|winmm|ws2_32|bcrypt|dinput8|uuid)\.dll$'
failed=0
for exe in "$@"; do
  dlls=$("$objdump" -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p')
  [ -n "$dlls" ] || { echo "$exe: no imports found"; failed=1; continue; }
  while read -r dll; do
    echo "$dll" | tr 'A-Z' 'a-z' | grep -Eq "$system" || { echo "$exe imports $dll"; failed=1; }
  done <<<"$dlls"
done
[ $failed -eq 0 ] && echo "only system DLLs are imported"
exit $failed

# What the scripts that run the editor in a window under a virtual X server
# share; sourced by them.

# need_tools HINT TOOL...: exits 77 (skipped) when a tool is not installed;
# HINT names the install-deps.sh group that brings it.
need_tools() {
  local hint=$1 tool
  shift
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "skipped: $tool is not installed (tools/install-deps.sh $hint)"
      exit 77
    fi
  done
}

# end_run STATUS ROOT [KEEP]: a failed run shows the editor's standard error
# and keeps its folder; a passed one removes it, unless KEEP is set.
end_run() {
  if [ "$1" -ne 0 ]; then
    echo "standard error of the editor:"
    cat "$2/stderr.txt" 2>/dev/null
    echo "the run is kept in $2"
    exit 1
  fi
  [ -n "${3:-}" ] || rm -rf "$2"
  echo "passed"
  exit 0
}

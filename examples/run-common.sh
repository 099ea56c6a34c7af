# Shared by run-demo.sh and run-example.sh. The caller sets pack, build,
# out and work and defines fresh_work (a new work folder of copies) and
# report (what changed); then
#   run_in_window_or_headless SCRIPT EVENTS WHAT
# runs SCRIPT in a window when there is a display, otherwise (or when no
# window can be opened) headless with EVENTS, showing the trace and the
# screenshots, and exits with the runner's exit code.
run_in_window_or_headless() {
  local script=$1 events=$2 what=$3 code
  mkdir -p "$out"
  fresh_work
  cd "$work"

  if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ "${HALVANE_VIDEO:-}" != headless ]; then
    echo "Running the $what in a window; answer its boxes with the mouse or the keys."
    set +e
    "$pack" run "$script" --runner "$build/halvane"
    code=$?
    set -e
    # 3: no window could be opened after all; fall back to the headless run.
    if [ $code -ne 3 ]; then
      report
      exit $code
    fi
    echo "No window could be opened; running headless instead."
    fresh_work
  fi

  rm -f "$out"/*.png "$out/trace.txt"
  set +e
  HALVANE_VIDEO=headless HALVANE_INPUT="$events" HALVANE_TRACE="$out/trace.txt" \
    "$pack" run "$script" --runner "$build/halvane"
  code=$?
  set -e
  echo
  echo "What the $what showed, line by line (the trace):"
  sed 's/^/  /' "$out/trace.txt"
  report
  echo "Screenshots of the headless run: $out"
  ls "$out"/*.png 2>/dev/null | sed 's/^/  /'
  exit $code
}

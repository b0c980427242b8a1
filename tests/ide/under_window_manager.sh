#!/usr/bin/env bash
# Runs an IDE test program on the X display xvfb-run opened, with openbox managing the windows
# (title bars, frames, placement) as on a desktop: window arrangement and placement are tested
# there as users see them. Without openbox the run is a skip (exit 77), or a failure when
# TARNWICK_REQUIRE_TOOLS is set.
set -uo pipefail
if ! command -v openbox >/dev/null; then
  exec bash "$(dirname "$0")/../missing_tool.sh" ide_tests_window_manager openbox
fi
openbox >/dev/null 2>&1 &
wm=$!
sleep 1
QT_QPA_PLATFORM=xcb "$@"
status=$?
kill "$wm"
exit $status

#!/usr/bin/env bash
# Runs an IDE test program on the X display xvfb-run opened, with openbox managing the windows
# (title bars, frames, placement) as on a desktop: window arrangement and placement are tested
# there as users see them.
set -uo pipefail
wm=""
if command -v openbox >/dev/null; then
  openbox >/dev/null 2>&1 &
  wm=$!
  sleep 1
fi
QT_QPA_PLATFORM=xcb "$@"
status=$?
[ -n "$wm" ] && kill "$wm"
exit $status

#!/usr/bin/env bash
# Redraws the pictures of the IDE in docs/ (every one, or those named: scripts/screenshots.sh
# ide-help.png ide-start-page.png) on a virtual X display, with openbox drawing the title bars when
# it is installed. The list of pictures is the table kShots in tests/ide/screenshots/ide_screenshots.cpp.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" != "--on-display" ]; then
  cmake --build build -j2 --target ide_screenshots
  exec xvfb-run -a -s "-screen 0 1024x720x24" bash scripts/screenshots.sh --on-display "$@"
fi
shift
wm=""
if command -v openbox >/dev/null; then
  openbox >/dev/null 2>&1 &
  wm=$!
  sleep 1
fi
status=0
# The emulator packages install into /usr/games, which not every shell has on its PATH.
PATH="$PATH:/usr/games" QT_QPA_PLATFORM=xcb build/bin/ide_screenshots docs "$@" || status=$?
[ -n "$wm" ] && kill "$wm"
exit $status

#!/usr/bin/env bash
# Redraws the README's pictures of the IDE (docs/ide-output-pane.png, docs/ide-options.png) on a
# virtual X display, with openbox drawing the title bars when it is installed.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build -j2 --target ide_screenshots
run() {
  if command -v openbox >/dev/null; then
    openbox >/dev/null 2>&1 &
    wm=$!
    sleep 1
  fi
  QT_QPA_PLATFORM=xcb build/bin/ide_screenshots docs
  status=$?
  [ -n "${wm:-}" ] && kill "$wm"
  return $status
}
export -f run
xvfb-run -a -s "-screen 0 1024x720x24" bash -c run

#!/usr/bin/env bash
# The main job: install what is missing, build, compile the bundled example into a cartridge image,
# and open the IDE on it when a display is there.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
example=examples/guess.twk
image=build/guess.bin
build/bin/tarnwick build "$example" --output "$image"
echo "Built $image"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -x build/bin/tarnwick-ide ]; then
  exec build/bin/tarnwick-ide "$example"
fi

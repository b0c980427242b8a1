#!/usr/bin/env bash
# The main job: install what is missing, build, compile the bundled examples into cartridge images,
# and open the IDE on them when a display is there.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
examples=(examples/guess.twk examples/collector.twk)
for example in "${examples[@]}"; do
  image="build/$(basename "$example" .twk).bin"
  build/bin/tarnwick build "$example" --output "$image"
  echo "Built $image"
done
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -x build/bin/tarnwick-ide ]; then
  exec build/bin/tarnwick-ide "${examples[@]}"
fi

#!/bin/sh
# Measures the sound driver's 68000 cycles per frame while the example tune plays:
#   benchmarks/music/driver_cost.sh BUILD_DIR [FRAMES]
# Builds a program that plays examples/music/tune.vgm and counts in its main loop, finds
# sound_frame and its return point in the assembler's map, and runs MAME with driver_cost.lua.
set -eu
build=$(cd "$1" && pwd)
frames=${2:-1200}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$here/../../examples/music/tune.vgm" "$work/tune.vgm"
printf '\tMUSICPLAY tune\r\nloop:\r\n\tcount& = count& + 1\r\n\tGOTO loop\r\ntune:\r\n\tDATAMUSIC tune.vgm\r\n' >"$work/cost.twk"
"$build/bin/tarnwick" asm "$work/cost.twk" --emit "$work" >/dev/null
(cd "$work" && "$build/bin/snasm68k" -p -dmax 18 -e SegaCart -e SoundDriver basic.s,out.bin,out.map >/dev/null)
entry=$(awk '$1 == "sound_frame" { print $2 }' "$work/out.map" | tr -d '$')
vblank=$(awk '$1 == "__vblank" { print $2 }' "$work/out.map" | tr -d '$')
back=$(printf '%d' "$((0x$vblank + 4))")   # after the 4-byte bsr at __vblank
sed -e "s/ENTRY/$((0x$entry))/g" -e "s/BACK/$back/g" -e "s/FRAMES/$frames/" "$here/driver_cost.lua" >"$work/cost.lua"
python3 -c "import sys; d=open(sys.argv[1],'rb').read(); open(sys.argv[2],'wb').write(d+b'\0'*max(0,131072-len(d)))" \
  "$work/out.bin" "$work/rom.bin"
mkdir -p "$work/home"
HOME="$work/home" SDL_AUDIODRIVER=dummy mame genesis -cart "$work/rom.bin" -video none -sound none -nothrottle \
  -skip_gameinfo -autoboot_script "$work/cost.lua" 2>/dev/null | grep "driver frames"

#!/usr/bin/env bash
# Seeds the committed fuzz corpus from the project's own programs (scripts/fuzz-seeds.py: every
# example, manual example and test program, their lines and their assembler input), keeping only
# the seeds that add coverage (libFuzzer -merge=1), so the bounded fuzzing in CI starts deep.
# Builds the fuzzers as scripts/fuzz.sh does (build-fuzz/); asm mode runs TARNWICK (default
# build/bin/tarnwick, else one built in build-fuzz/).
set -euo pipefail
cd "$(dirname "$0")/.."
folder=build-fuzz
flags="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
targets=(fuzz_compile_check fuzz_compile_asm fuzz_expression fuzz_assembler)
cmake -S . -B "$folder" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DTARNWICK_BUILD_IDE=OFF -DTARNWICK_BUILD_TESTS=OFF -DTARNWICK_BUILD_FUZZERS=ON "${launcher[@]}" \
      -DCMAKE_CXX_FLAGS="$flags" >/dev/null
cmake --build "$folder" -j"$(nproc)" --target "${targets[@]}"
tarnwick="${TARNWICK:-build/bin/tarnwick}"
if [[ ! -x "$tarnwick" ]]; then
  cmake --build "$folder" -j"$(nproc)" --target tarnwick snasm68k
  tarnwick="$folder/bin/tarnwick"
fi

seeds="$(mktemp -d "${TMPDIR:-/tmp}/tarnwick-fuzz-seeds-XXXXXX")"
trap 'rm -rf "$seeds"' EXIT
python3 scripts/fuzz-seeds.py "$seeds" "$tarnwick"
export ASAN_OPTIONS="detect_leaks=0"
limits=(-timeout=30 -rss_limit_mb=2048 -malloc_limit_mb=2048)
for target in "${targets[@]}"; do
  name="${target#fuzz_}"
  [[ "$target" == fuzz_compile_* ]] && name=compile
  mkdir -p "fuzz/corpus/$name"
  echo "== $target: merging $(ls "$seeds/$name" | wc -l) seeds into fuzz/corpus/$name"
  "$folder/bin/$target" "${limits[@]}" -merge=1 "fuzz/corpus/$name" "$seeds/$name" 2>&1 | grep -E "MERGE-OUTER: [0-9]+ new files" || true
done
du -sh fuzz/corpus/*

#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ (with AddressSanitizer and UndefinedBehaviorSanitizer)
# into build-fuzz/, replays the committed corpus through each, then fuzzes each for a bounded time
# (FUZZ_SECONDS, 60 by default). Any crash, sanitizer report, timeout or memory blow-up fails.
# New inputs found go to a scratch folder, never into the committed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
folder=build-fuzz
seconds="${FUZZ_SECONDS:-60}"
flags="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
targets=(fuzz_compile_check fuzz_compile_asm fuzz_expression fuzz_assembler fuzz_optimiser)
cmake -S . -B "$folder" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DTARNWICK_BUILD_IDE=OFF -DTARNWICK_BUILD_TESTS=OFF -DTARNWICK_BUILD_FUZZERS=ON "${launcher[@]}" \
      -DCMAKE_CXX_FLAGS="$flags" >/dev/null
cmake --build "$folder" -j"$(nproc)" --target "${targets[@]}"

mkdir -p "$folder/findings"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/tarnwick-fuzz-run-XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Limits: one input may take 30 s and 2 GB (the assembler's expansion caps take a few seconds under the sanitizers); beyond that is a finding.
limits=(-timeout=30 -rss_limit_mb=2048 -malloc_limit_mb=2048)
for target in "${targets[@]}"; do
  corpus="fuzz/corpus/${target#fuzz_}"
  # The two whole-compile targets share the program corpus.
  [[ "$target" == fuzz_compile_* ]] && corpus=fuzz/corpus/compile
  binary="$folder/bin/$target"
  echo "== $target: replaying $corpus"
  "$binary" "${limits[@]}" -runs=0 "$corpus"
  echo "== $target: fuzzing for ${seconds}s"
  mkdir -p "$scratch/$target"
  "$binary" "${limits[@]}" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$folder/findings/" "$scratch/$target" "$corpus" 2>"$scratch/$target.log" || {
    tail -n 60 "$scratch/$target.log"
    echo "fuzz: $target found a problem; the input is in $folder/findings/" >&2
    exit 1
  }
  grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$scratch/$target.log" || true
done

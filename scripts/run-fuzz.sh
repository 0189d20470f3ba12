#!/usr/bin/env bash
# Builds the scene-loader fuzz target with clang 14 (preset fuzz), replays the
# seed corpus (fuzz/corpus) and every regression input (fuzz/regressions),
# then fuzzes for a bounded time with memory and time limits per input.
# Fails on any crash, leak, out-of-memory or timeout; an input that broke the
# loader is copied into fuzz/regressions/, to be committed with the fix.
#
#   scripts/run-fuzz.sh                 replay, then fuzz for FUZZ_SECONDS (default 60)
#   scripts/run-fuzz.sh --write-seeds   rewrite the sample seeds in fuzz/corpus
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.." || exit 1

scripts/check-prereqs.sh --fuzz || exit 1
cmake --preset fuzz >/dev/null || exit 1
cmake --build --preset fuzz -j"${JOBS:-$(nproc)}" || exit 1

bin=build/fuzz/fuzz/fuzz_scene_load
if [[ "${1:-}" == "--write-seeds" ]]; then
  rm -f fuzz/corpus/sample*.scene
  exec build/fuzz/fuzz/scene_seeds fuzz/corpus
fi

seconds=${FUZZ_SECONDS:-60}
# Per input: 10 s, no single allocation above 256 MB; the process stays below 1 GB.
limits=(-timeout=10 -malloc_limit_mb=256 -rss_limit_mb=1024)
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"

artifacts=build/fuzz/artifacts
work=build/fuzz/work
rm -rf "$artifacts" "$work"
mkdir -p "$artifacts" "$work"

keep_findings() {
  local found=0 f
  for f in "$artifacts"/*; do
    [[ -e "$f" ]] || continue
    cp "$f" "fuzz/regressions/$(basename "$f")"
    echo "kept as a regression input: fuzz/regressions/$(basename "$f")" >&2
    found=1
  done
  [[ $found -eq 1 ]] && echo "commit the new files in fuzz/regressions/ with the fix" >&2
}

inputs=()
for f in fuzz/corpus/* fuzz/regressions/*; do
  [[ -f "$f" ]] && inputs+=("$f")
done
echo "==== [fuzz] replaying ${#inputs[@]} corpus and regression inputs ===="
if ! "$bin" "${limits[@]}" "${inputs[@]}"; then
  echo "FAILED: a corpus or regression input breaks the loader" >&2
  exit 1
fi

echo "==== [fuzz] fuzzing for ${seconds} s ===="
cp "${inputs[@]}" "$work"/
if ! "$bin" "${limits[@]}" -max_total_time="$seconds" -print_final_stats=1 \
     -artifact_prefix="$artifacts/" "$work"; then
  keep_findings
  echo "FAILED: fuzzing found an input that breaks the loader" >&2
  exit 1
fi
keep_findings
echo "fuzz: clean"

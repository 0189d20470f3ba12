#!/usr/bin/env bash
# Checks the format of every source (scripts/check-format.sh), then builds and
# runs the whole test suite three times: the dev preset
# (RelWithDebInfo, also compiles the benchmarks and examples), the asan preset
# (Debug with AddressSanitizer and UBSan) and the windows preset (cross-built
# with mingw-w64 for 64-bit Windows, every test program and example run under
# Wine); then builds the API reference (a Doxygen warning fails it), replays
# the fuzz corpus and fuzzes the scene loader for about a minute
# (scripts/run-fuzz.sh). Prints each stage's time at the end.
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.." || exit 1

scripts/check-prereqs.sh --tests --benchmarks --fuzz --windows || exit 1

jobs=${JOBS:-$(nproc)}  # JOBS=4 on a shared machine
summary=()
fail() {
  echo "" >&2
  echo "FAILED: $1" >&2
  printf '  %s\n' "${summary[@]}" "$1: FAILED" >&2
  exit 1
}
# seconds since <start> as "1m05s"
took() { local s=$((SECONDS - $1)); printf '%dm%02ds' $((s / 60)) $((s % 60)); }

# The Wine prefix of the windows build: whatever runs in it is ended when this
# script ends, however it ends.
wineprefix="$PWD/build/windows/wine"
stop_wine() {
  if [[ -d "$wineprefix" ]] && command -v wineserver >/dev/null 2>&1; then
    WINEPREFIX="$wineprefix" wineserver -k >/dev/null 2>&1 || true
  fi
}
trap stop_wine EXIT

start=$SECONDS
echo "==== [format] clang-format ===="
scripts/check-format.sh || fail "format"
summary+=("format: every source as clang-format 14 makes it ($(took "$start"))")

for preset in dev asan windows; do
  start=$SECONDS
  echo "==== [$preset] configure ===="
  cmake --preset "$preset" || fail "$preset configure"
  echo "==== [$preset] build ===="
  cmake --build --preset "$preset" -j"$jobs" || fail "$preset build"
  built=$(took "$start")
  start=$SECONDS
  echo "==== [$preset] test ===="
  log="build/$preset/ctest-output.log"
  ctest --preset "$preset" -j"$jobs" 2>&1 | tee "$log"
  [[ ${PIPESTATUS[0]} -eq 0 ]] || fail "$preset tests"
  ran=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$log" | tail -n 1)
  skipped=$(grep -c '^[[:space:]]*[0-9]* - .* (Skipped)$' "$log")
  [[ "$preset" != windows ]] || stop_wine
  summary+=("$preset: ${ran:-?} tests, none failed, $skipped skipped (configure and build $built, tests $(took "$start"))")
done

# The API reference from the dev build: any warning on the library's
# headers (an undocumented member among them) fails it.
start=$SECONDS
echo "==== [docs] API reference ===="
cmake --build --preset dev --target docs || fail "docs"
summary+=("docs: API reference without warnings, build/dev/docs/html/index.html ($(took "$start"))")

start=$SECONDS
echo "==== [fuzz] scene loader ===="
scripts/run-fuzz.sh || fail "fuzz"
summary+=("fuzz: corpus and regressions replayed, fuzzing clean ($(took "$start"))")

echo ""
echo "==== summary ===="
printf '  %s\n' "${summary[@]}"
echo "  (benchmarks compiled in the dev build; the examples run in dev, asan and windows)"
echo "  total: $(took 0) with $jobs jobs"

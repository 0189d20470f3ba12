#!/usr/bin/env bash
# Builds and runs the whole test suite twice: the dev preset (RelWithDebInfo,
# also compiles the benchmarks and examples) and the asan preset (Debug with
# AddressSanitizer and UBSan); then replays the fuzz corpus and fuzzes the
# scene loader for about a minute (scripts/run-fuzz.sh).
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.." || exit 1

scripts/check-prereqs.sh --tests --benchmarks --fuzz || exit 1

jobs=${JOBS:-$(nproc)}  # JOBS=4 on a shared machine
summary=()
fail() {
  echo "" >&2
  echo "FAILED: $1" >&2
  printf '  %s\n' "${summary[@]}" "$1: FAILED" >&2
  exit 1
}

for preset in dev asan; do
  echo "==== [$preset] configure ===="
  cmake --preset "$preset" || fail "$preset configure"
  echo "==== [$preset] build ===="
  cmake --build --preset "$preset" -j"$jobs" || fail "$preset build"
  echo "==== [$preset] test ===="
  ctest --preset "$preset" -j"$jobs" || fail "$preset tests"
  summary+=("$preset: configure, build, tests passed")
done

echo "==== [fuzz] scene loader ===="
scripts/run-fuzz.sh || fail "fuzz"
summary+=("fuzz: corpus and regressions replayed, fuzzing clean")

echo ""
echo "==== summary ===="
printf '  %s\n' "${summary[@]}"
echo "  (benchmarks and examples compiled in the dev build)"

#!/usr/bin/env bash
# Fails when a C++ source of the tree differs from what clang-format 14 makes
# of it with the project's .clang-format; names the files and the lines.
#
#   scripts/check-format.sh          check
#   scripts/check-format.sh --fix    format them in place
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.." || exit 1

format=${CLANG_FORMAT:-clang-format-14}
command -v "$format" >/dev/null 2>&1 || { echo "check-format: $format not found (Debian package clang-format-14)" >&2; exit 1; }

# The sources git knows, or every source below the tree when it is no checkout.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.h' '*.cpp')
else
  mapfile -t files < <(find . -path ./build -prune -o \( -name '*.h' -o -name '*.cpp' \) -print | sed 's|^\./||' | sort)
fi
[[ ${#files[@]} -gt 0 ]] || { echo "check-format: no sources found" >&2; exit 1; }

if [[ "${1:-}" == --fix ]]; then
  printf '%s\0' "${files[@]}" | xargs -0 "$format" -i
  exit $?
fi
if ! printf '%s\0' "${files[@]}" | xargs -0 "$format" --dry-run -Werror; then
  echo "check-format: the files above are not formatted; scripts/check-format.sh --fix formats them" >&2
  exit 1
fi
echo "format: ${#files[@]} sources as clang-format makes them"

#!/usr/bin/env bash
# Checks that every project include looks down the layer order of
# cmake/Layers.txt: a file may include its own folder and the folders before
# it, never one after it.
# Prints each upward include as "file:line: folder -> included folder" and
# exits 1 when there is any. Usage: scripts/check-layers.sh [source root]
set -uo pipefail
root="${1:-$(dirname "${BASH_SOURCE[0]}")/..}"
cd "$root" || exit 2

# The layers, lowest first, from the one list (a line of one word is a layer).
layers=()
while read -r layer rest; do
  [ -n "$layer" ] && [ -z "$rest" ] && layers+=("$layer")
done < <(sed -e 's/#.*//' cmake/Layers.txt)
[ "${#layers[@]}" -gt 0 ] || { echo "no layers in cmake/Layers.txt" >&2; exit 2; }

declare -A rank
for i in "${!layers[@]}"; do rank[${layers[$i]}]=$i; done

# The layer a path belongs to: host/<subsystem>/... or <folder>/...
layer_of() {
  local path="$1"
  case "$path" in
    host/*/*) path="${path#host/}"; echo "host/${path%%/*}" ;;
    */*) echo "${path%%/*}" ;;
    *) echo "" ;;
  esac
}

bad=0
unknown=0
for folder in "${layers[@]}"; do
  [ -d "$folder" ] || continue
  while IFS= read -r file; do
    from=$(layer_of "$file")
    while IFS=: read -r line include; do
      to=$(layer_of "$include")
      [ -n "$to" ] || continue          # a header of the same folder by bare name
      if [ -z "${rank[$to]+x}" ]; then
        echo "$file:$line: includes $include from a folder outside the layer order" >&2
        unknown=1
        continue
      fi
      if [ "${rank[$to]}" -gt "${rank[$from]}" ]; then
        echo "$file:$line: $from -> $to (upward include of $include)"
        bad=1
      fi
    done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" |
             sed -E 's/^([0-9]+):[^"]*"([^"]*)".*/\1:\2/')
  done < <(find "$folder" -maxdepth 1 -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
done

# A folder missing from the order would escape the check.
for dir in host/*/ */; do
  dir="${dir%/}"
  case "$dir" in host|build|tests|benchmarks|examples|fuzz|docs|scripts|cmake) continue ;; esac
  if compgen -G "$dir/*.h" >/dev/null || compgen -G "$dir/*.cpp" >/dev/null; then
    [ -n "${rank[$dir]+x}" ] || { echo "$dir: source folder missing from the layer order" >&2; unknown=1; }
  fi
done

if [ "$bad" -ne 0 ] || [ "$unknown" -ne 0 ]; then
  echo "layer check failed: lower layers must not include higher ones" >&2
  exit 1
fi
echo "layer check passed: ${#layers[@]} folders, every include looks down"

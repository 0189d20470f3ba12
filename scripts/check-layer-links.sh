#!/usr/bin/env bash
# Checks that every layer calls only the layers below it: links each layer
# alone as a shared object with --no-undefined against the archives of the
# layers before it, so that a call up the layers (or to nothing) fails to
# link. Prints each such call as "layer -> higher layer: symbol" and exits 1
# when there is any. A known upward call of the layers file ("<layer> calls
# <higher layer>") is listed as known and passes; a known call the layer no
# longer makes fails, so that the list stays true.
# The manifest (written by the build, cmake/TavloLayers.cmake) holds one line
# "layer <name> <archive>" per layer with objects, lowest first.
# Usage: check-layer-links.sh <manifest> <c++ compiler> <work dir> [layers file]
set -uo pipefail
manifest="$1" cxx="$2" work="$3"
layers_file="${4:-$(dirname "${BASH_SOURCE[0]}")/../cmake/Layers.txt}"
mkdir -p "$work" || exit 2

names=() archives=()
while read -r kind name archive; do
  [ "$kind" = layer ] || continue
  names+=("$name") archives+=("$archive")
done <"$manifest"
[ "${#names[@]}" -gt 0 ] || { echo "no layers in $manifest" >&2; exit 2; }

# The higher layers a layer is known to call.
known_calls() {
  sed -e 's/#.*//' "$layers_file" | awk -v from="$1" '$1 == from && $2 == "calls" { print $3 }'
}

# Links archive $1 into a shared object against the archives after it. On
# failure writes "archive<TAB>symbol" for each undefined symbol, demangled
# and once each, with the archive whose object refers to it.
link_alone() {
  local own="$1"; shift
  if "$cxx" -shared -o "$work/layer.so" -Wl,--no-undefined -Wl,--whole-archive "$own" -Wl,--no-whole-archive \
            -Wl,--start-group "$@" -Wl,--end-group -pthread 2>"$work/link.err"; then
    return 0
  fi
  grep -q 'undefined reference' "$work/link.err" || cat "$work/link.err" >&2
  # ld names the archive member on the line or on the "in function" line before.
  awk '
    match($0, /[^ :]*\.a\(/) { archive = substr($0, RSTART, RLENGTH - 1) }
    /undefined reference to `/ {
      symbol = $0; sub(/.*undefined reference to `/, "", symbol); sub(/'"'"'$/, "", symbol)
      print archive "\t" symbol
    }' "$work/link.err" | sort -u
  return 1
}

# The defined symbols of each archive, demangled, one file each.
for i in "${!archives[@]}"; do
  nm -C --defined-only "${archives[$i]}" 2>/dev/null | sed -n 's/^[0-9a-f]* [A-Z] //p' | sort -u >"$work/defined.$i"
done

# The layer above $1 (an index) whose archive defines symbol $2.
defined_in() {
  local k
  for ((k = $1 + 1; k < ${#names[@]}; k++)); do
    if grep -qxF -- "$2" "$work/defined.$k"; then
      echo "${names[$k]}"
      return
    fi
  done
  echo "no layer"
}

bad=0
known_count=0
for i in "${!names[@]}"; do
  name="${names[$i]}"
  below=()
  for ((j = i - 1; j >= 0; j--)); do below+=("${archives[$j]}"); done
  known=" $(known_calls "$name" | tr '\n' ' ') "
  used=" "
  if ! undefined=$(link_alone "${archives[$i]}" "${below[@]}"); then
    [ -n "$undefined" ] || { echo "$name does not link" >&2; bad=1; continue; }
    while IFS=$'\t' read -r archive symbol; do
      # A lower layer's own calls were judged when it was checked.
      [ -z "$archive" ] || [ "$(basename "$archive")" = "$(basename "${archives[$i]}")" ] || continue
      to=$(defined_in "$i" "$symbol")
      if [[ "$known" == *" $to "* ]]; then
        echo "known: $name -> $to: $symbol"
        known_count=$((known_count + 1))
        used+="$to "
      else
        echo "$name -> $to: $symbol"
        bad=1
      fi
    done <<<"$undefined"
  fi
  # A known call that is gone leaves the list: it would hide a new one.
  for to in $known; do
    if [[ "$used" != *" $to "* ]]; then
      echo "$name calls $to is listed as known, but $name calls nothing in $to: remove it from the list"
      bad=1
    fi
  done
done

if [ "$bad" -ne 0 ]; then
  echo "layer link check failed: a call up the layers, to a symbol no layer defines, or a known call that is gone" >&2
  exit 1
fi
echo "layer link check passed: ${#names[@]} layers, every call looks down except $known_count known ones"

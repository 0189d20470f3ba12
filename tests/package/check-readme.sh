#!/usr/bin/env bash
# Builds every C++ block of the README against a fresh install of the build
# tree (find_package(tavlocomposite), as a plug-in outside the tree would)
# and runs it, so that the README cannot drift from the code.
#
# A block fenced ```cpp is a whole program. A fragment names its kind after
# the language (```cpp composite); tests/package/readme/<kind>.cpp.in
# completes it. In a template
#   @INCLUDES@        becomes the block's #include lines,
#   @BLOCK@           the rest of the block (compile errors name README lines),
#   @README:<kind>@   the first block of that kind, whole (a class the
#                     fragment builds on, as the README shows it earlier).
# Each program runs in a folder of its own and must exit 0.
# Usage: check-readme.sh <README.md> <build dir> <work dir> <c++ compiler> [compile flags]
#                        [toolchain file] [emulator]
set -euo pipefail
readme="$1" build="$2" work="$3" cxx="$4" flags="${5:-}" toolchain="${6:-}" emulator="${7:-}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
templates="$here/readme"

fail() { echo "FAILED: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work/blocks" "$work/src"
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log"

# Each block to blocks/<first line>.<kind>, the fence's line numbers kept.
awk -v out="$work/blocks" '
    inside && /^```[[:space:]]*$/ { inside = 0; close(file); next }
    inside { print > file; next }
    /^```cpp([[:space:]]|$)/ {
        kind = $2 == "" ? "program" : $2
        if (kind !~ /^[a-z][a-z0-9-]*$/) { printf "line %d: a fragment kind is one word of a-z, 0-9 and -\n", NR > "/dev/stderr"; exit 1 }
        inside = 1; file = sprintf("%s/%05d.%s", out, NR + 1, kind); printf "" > file
    }
    END { if (inside) { print "the README ends inside a code block" > "/dev/stderr"; exit 1 } }
' "$readme" || fail "the README's blocks cannot be read"

readme_path="$(cd "$(dirname "$readme")" && pwd)/$(basename "$readme")"

# The block file's #include lines, and its other lines behind a #line that
# points at the README (the includes left as blank lines, so that the
# numbers hold).
includes_of() { grep '^[[:space:]]*#[[:space:]]*include' "$1" || true; }
body_of() {
  local first="${1##*/}"
  first="${first%%.*}"
  printf '#line %d "%s"\n' "$((10#$first))" "$readme_path"
  sed 's/^[[:space:]]*#[[:space:]]*include.*$//' "$1"
}

programs=()
skipped=0
for block in "$work"/blocks/*; do
  [ -e "$block" ] || continue
  name="${block##*/}"
  line=$((10#${name%%.*}))
  kind="${name#*.}"
  program="readme_line_$line"
  source="$work/src/$program.cpp"
  if [ "$kind" = program ]; then
    body_of "$block" >"$source"
  else
    template="$templates/$kind.cpp.in"
    [ -f "$template" ] || fail "README.md:$((line - 1)): no template tests/package/readme/$kind.cpp.in for the fragment kind '$kind'"
    # "// needs: <header>": a block about a part of the package that this
    # build does not install is left out, and said so.
    needed=$(sed -n 's|^// needs: *||p' "$template" | head -n 1)
    if [ -n "$needed" ] && [ -z "$(find "$prefix/include" -path "*/$needed" | head -n 1)" ]; then
      echo "left out: the block at README.md:$((line - 1)) needs $needed, which this build does not install"
      skipped=$((skipped + 1))
      continue
    fi
    # Includes of whole blocks the fragment builds on go first.
    : >"$source.top"
    : >"$source.rest"
    at=0
    while IFS= read -r text || [ -n "$text" ]; do
      at=$((at + 1))
      case "$text" in
        *@INCLUDES@*) includes_of "$block" >>"$source.rest" ;;
        *@BLOCK@*) body_of "$block" >>"$source.rest"; printf '#line %d "%s"\n' "$((at + 1))" "$template" >>"$source.rest" ;;
        *@README:*@*)
          wanted="${text#*@README:}"
          wanted="${wanted%%@*}"
          other=$(find "$work/blocks" -name "*.$wanted" | sort | head -n 1)
          [ -n "$other" ] || fail "README.md:$((line - 1)): the fragment needs a block of kind '$wanted', and the README has none"
          includes_of "$other" >>"$source.top"
          body_of "$other" >>"$source.rest"
          ;;
        *) printf '%s\n' "$text" >>"$source.rest" ;;
      esac
    done <"$template"
    cat "$source.top" "$source.rest" >"$source"
    rm "$source.top" "$source.rest"
  fi
  programs+=("$program")
done
[ "${#programs[@]}" -gt 0 ] || fail "the README has no C++ blocks"

{
  echo "cmake_minimum_required(VERSION 3.25)"
  echo "project(readme_blocks LANGUAGES CXX)"
  echo "set(CMAKE_CXX_STANDARD 17)"
  echo "set(CMAKE_CXX_STANDARD_REQUIRED ON)"
  echo "find_package(tavlocomposite 0.1 REQUIRED)"
  echo "foreach(program IN ITEMS ${programs[*]})"
  echo "  add_executable(\${program} \${program}.cpp)"
  # A fragment may name what it leaves for the reader to use.
  echo "  target_compile_options(\${program} PRIVATE -Wall -Wextra -Wpedantic -Werror -Wno-unused-variable -Wno-unused-but-set-variable)"
  echo "  target_link_libraries(\${program} PRIVATE tavlocomposite::simplecomposite)"
  echo "  if(WIN32)"
  echo "    add_custom_command(TARGET \${program} POST_BUILD COMMAND \${CMAKE_COMMAND} -E copy_if_different"
  echo "      \$<TARGET_RUNTIME_DLLS:\${program}> \$<TARGET_FILE_DIR:\${program}> COMMAND_EXPAND_LISTS)"
  echo "  endif()"
  echo "  if(MINGW)"
  echo "    target_link_options(\${program} PRIVATE -static)"
  echo "  endif()"
  echo "endforeach()"
} >"$work/src/CMakeLists.txt"

cross=()
[ -z "$toolchain" ] || cross=(-DCMAKE_TOOLCHAIN_FILE="$toolchain")
cmake -S "$work/src" -B "$work/out" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER="$cxx" \
      "${cross[@]}" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" \
      -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF >"$work/configure.log" ||
  { cat "$work/configure.log" >&2; fail "the README's blocks do not configure"; }
# All at once, going on past a block that fails; a failed one is built again
# alone for its messages.
jobs=$(getconf _NPROCESSORS_ONLN 2>/dev/null || echo 2)
[ "$jobs" -le 4 ] || jobs=4
cmake --build "$work/out" -j"$jobs" -- -k >"$work/build.log" 2>&1 || true
failed=0
for program in "${programs[@]}"; do
  if ! cmake --build "$work/out" --target "$program" >"$work/$program.build.log" 2>&1; then
    grep -E 'error|warning' "$work/$program.build.log" | head -n 20 >&2 || cat "$work/$program.build.log" >&2
    echo "FAILED: the block at README.md:$((${program#readme_line_} - 1)) does not build ($work/src/$program.cpp)" >&2
    failed=1
    continue
  fi
  run="$work/run/$program"
  mkdir -p "$run"
  exe="$work/out/$program"
  [ ! -e "$exe.exe" ] || exe="$exe.exe"
  # shellcheck disable=SC2086
  if ! (cd "$run" && $emulator "$exe") >"$work/$program.run.log" 2>&1; then
    cat "$work/$program.run.log" >&2
    echo "FAILED: the block at README.md:$((${program#readme_line_} - 1)) fails when it runs" >&2
    failed=1
    continue
  fi
  echo "ok: the block at README.md:$((${program#readme_line_} - 1)) builds and runs"
done
[ "$failed" = 0 ] || fail "some of the README's blocks do not build or run"
echo "all ${#programs[@]} C++ blocks of the README build against the installed package and run ($skipped left out)"

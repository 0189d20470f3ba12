#!/usr/bin/env bash
# Checks the installed packages of a build tree, the host's (tavlohost,
# headers under include/tavlohost) and the composite's (tavlocomposite,
# include/tavlocomposite). Installs them into a fresh prefix under <work dir>,
# then
#   headers: compiles every installed header on its own against the prefix
#            only, checks that no internal header is installed, that the
#            shared libraries carry a versioned SONAME and that the composite
#            library exports its public classes and none of its internals;
#   outside: builds tests/package (find_package(tavlocomposite)) against the
#            prefix and runs it;
#   host:    installs the host's package alone, compiles each of its headers
#            on its own against it and builds and runs tests/package/host
#            (find_package(tavlohost) and nothing else).
# A Windows build (ELF or PE is told from the installed libraries) installs
# DLLs named with their version instead of SONAMEs; the export tables are read
# with objdump and must hold every class constant of the installed headers,
# and the outside plug-in is cross-built with the build's toolchain file and
# run through its emulator (Wine).
# Usage: check-package.sh headers|outside|host <build dir> <work dir> <c++ compiler> [compile flags]
#                         [toolchain file] [emulator]
set -euo pipefail
mode="$1" build="$2" work="$3" cxx="$4" flags="${5:-}" toolchain="${6:-}" emulator="${7:-}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

rm -rf "$work"
mkdir -p "$work"
prefix="$work/prefix"
component=()
[ "$mode" != host ] || component=(--component tavlohost)
cmake --install "$build" --prefix "$prefix" "${component[@]}" >"$work/install.log"
include="$prefix/include/tavlocomposite"
host_include="$prefix/include/tavlohost"

fail() { echo "FAILED: $*" >&2; exit 1; }

if [ -n "$(find "$prefix" -name 'libtavlohost*.dll' | head -n 1)" ]; then
  pe=1
  objdump="${cxx%g++*}objdump"
  [[ "$cxx" == *g++* ]] && command -v "$objdump" >/dev/null || objdump=objdump
  cxxfilt="${cxx%g++*}c++filt"
  [[ "$cxx" == *g++* ]] && command -v "$cxxfilt" >/dev/null || cxxfilt=c++filt
else
  pe=0
  libdir=$(dirname "$(find "$prefix" -name 'libtavlohost.so' | head -n 1)")
fi

# The names a DLL exports, demangled.
pe_exports() {
  "$objdump" -p "$1" | sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/s/^.*\] //p' | "$cxxfilt"
}
# Compiles every header under $1 on its own (twice, for its include guard)
# with the include folders that follow; answers how many.
compile_alone() {
  local root="$1" count=0 header rel
  shift
  local includes=()
  for dir in "$@"; do includes+=(-I "$dir"); done
  while IFS= read -r header; do
    rel="${header#"$root/"}"
    # shellcheck disable=SC2086
    printf '#include "%s"\n#include "%s"\n' "$rel" "$rel" |
      "$cxx" -std=c++17 -fsyntax-only -Wall -Wextra -Wpedantic -Werror $flags \
             "${includes[@]}" -x c++ - 2>"$work/header.err" ||
      { cat "$work/header.err" >&2; fail "$rel does not compile on its own"; }
    count=$((count + 1))
  done < <(find "$root" -name '*.h' | sort)
  [ "$count" -gt 0 ] || fail "no headers installed under $root"
  echo "$count"
}

# Builds the outside project in folder $1 against the prefix and runs it.
build_and_run() {
  local source="$1" name="$2"
  cross=()
  [ -z "$toolchain" ] || cross=(-DCMAKE_TOOLCHAIN_FILE="$toolchain")
  cmake -S "$source" -B "$work/outside" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER="$cxx" \
        "${cross[@]}" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" \
        -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF >"$work/configure.log" ||
    { cat "$work/configure.log" >&2; fail "the outside project does not configure"; }
  cmake --build "$work/outside" >"$work/build.log" 2>&1 ||
    { cat "$work/build.log" >&2; fail "the outside project does not build"; }
  program="$work/outside/$name"
  [ ! -e "$program.exe" ] || program="$program.exe"
  # shellcheck disable=SC2086
  $emulator "$program" "$work/outside.scene"
}

# The DLLs a DLL imports from.
pe_imports() {
  "$objdump" -p "$1" | sed -n 's/^[[:space:]]*DLL Name: //p'
}

if [ "$mode" = headers ]; then
  # Internals that must stay in the source tree.
  for internal in simplecomposite/OpSelectionRestore.h simplecomposite/OpRemovalRestore.h \
                  simplecomposite/ComponentDisplayItem.h simplecomposite/UiUpdateRestore.h \
                  materialids/MtlIdProps.h materialids/IdCollector.h resources/StringTable.h \
                  host/refs/ValueRestore.h simplecomposite/ComponentTable.h simplecomposite/GeometryCache.h \
                  simplecomposite/ComponentBoxTree.h component/ComponentRecords.h; do
    for dir in "$include" "$host_include"; do
      [ ! -e "$dir/$internal" ] || fail "internal header $internal is installed"
    done
  done
  # Each package's headers under its own prefix.
  [ ! -e "$include/host" ] || fail "host headers are installed with the composite's"
  [ -z "$(find "$host_include" -mindepth 1 -maxdepth 1 ! -name host)" ] || fail "the host installs headers outside host/"

  n=$(compile_alone "$host_include" "$host_include")
  echo "$n installed host headers compile on their own"
  n=$(compile_alone "$include" "$include" "$host_include")
  echo "$n installed composite headers compile on their own"

  # All of them after what a plug-in may have included first: the platform's
  # header (on Windows) and its min and max macros.
  # shellcheck disable=SC2086
  { printf '#include "PlatformMacros.h"\n'
    for dir in "$host_include" "$include"; do
      find "$dir" -name '*.h' | sort | sed "s|^$dir/\(.*\)|#include \"\1\"|"
    done; } |
    "$cxx" -std=c++17 -fsyntax-only -Wall -Wextra -Wpedantic -Werror -DUNICODE $flags \
           -I "$include" -I "$host_include" -I "$here" -x c++ - 2>"$work/macros.err" ||
    { cat "$work/macros.err" >&2; fail "the installed headers do not compile after the platform's macros"; }
  echo "the installed headers compile after the platform's header and its min and max macros"

  if [ "$pe" = 1 ]; then
    # Each DLL is named with its version, knows itself by that name, and
    # needs nothing of the compiler's runtime (a plug-in ships no
    # libstdc++-6.dll): only the system's DLLs and the host library.
    for lib in simplecomposite tavlohost; do
      dll=$(find "$prefix" -name "lib$lib-*.dll" | head -n 1)
      name=$(basename "${dll:-none}")
      [[ "$name" =~ ^lib$lib-[0-9]+(\.[0-9]+)?\.dll$ ]] || fail "no versioned lib$lib DLL is installed"
      own=$("$objdump" -p "$dll" | sed -n 's/^Name[[:space:]].* //p')
      [ "$own" = "$name" ] || fail "$name calls itself '$own'"
      while IFS= read -r import; do
        case "$import" in
          libstdc++*|libgcc*|libwinpthread*) fail "$name needs the compiler's runtime $import" ;;
          lib*) [[ "$import" =~ ^libtavlohost-[0-9.]+\.dll$ ]] || fail "$name needs $import" ;;
        esac
      done < <(pe_imports "$dll")
      echo "$name: named with its version, needs no compiler runtime"
      [ "$lib" = simplecomposite ] && composite_dll="$dll" || host_dll="$dll"
    done
    exported=$(pe_exports "$composite_dll")

    # A class constant (static constexpr member) of an exported class is
    # imported from the DLL wherever a plug-in binds it by reference, so the
    # DLL must export every one the installed headers declare.
    all_exported=$(printf '%s\n%s\n' "$exported" "$(pe_exports "$host_dll")")
    constants=0
    while IFS= read -r constant; do
      grep -qxF "$constant" <<<"$all_exported" || fail "the DLLs do not export the class constant $constant"
      constants=$((constants + 1))
    done < <(find "$include" -name '*.h' -exec awk '
        /^(class|struct) / {
          owner = ""
          if ($2 ~ /^(HOST_API|COMPOSITE_API)$/ && $0 !~ /;[[:space:]]*$/) { owner = $3; sub(/[^A-Za-z0-9_].*/, "", owner) }
          next
        }
        /^};/ { owner = "" }
        owner != "" && /^    static +(inline +)?constexpr [^(]*[=\{]/ {
          line = $0; sub(/ *[=\{].*/, "", line); n = split(line, words, " ")
          print owner "::" words[n]
        }' {} + | sort -u)
    echo "the DLLs export the $constants class constants of the installed headers"
  else
    for lib in simplecomposite tavlohost; do
      soname=$(readelf -d "$libdir/lib$lib.so" | sed -n 's/.*SONAME.*\[\(.*\)\].*/\1/p')
      [[ "$soname" =~ ^lib$lib\.so\.[0-9]+(\.[0-9]+)?$ ]] || fail "lib$lib.so has SONAME '$soname'"
      [ -e "$libdir/$soname" ] || fail "$soname is not installed"
      echo "lib$lib.so: SONAME $soname"
    done
    exported=$(nm -D --defined-only -C "$libdir/libsimplecomposite.so")
  fi

  for public in 'SimpleComposite::Add' 'SimpleLeaf::m_classid' 'CompositeBase::LockComponent' \
                'NodeEnum::' 'AmbientTmEnumerator::' 'SimpleCompositeIterator::CreateSimpleCompositeIterator' \
                'RefArrayBase::'; do
    grep -qF "$public" <<<"$exported" || fail "the composite library does not export $public"
  done
  for private in 'OpSelectionRestore' 'OpRemovalRestore' 'OpAdditionRestore' 'ToggleHiddenRestore' \
                 'UiUpdateRestore' 'OperandSelectionChangeRestore' 'OpRenameRestore' 'CompositeRestore' \
                 'MtlIdProps' 'IdCollector::' 'tavlo::ComponentTable' 'tavlo::GeometryCache' \
                 'StringTable'; do
    if grep -F "$private" <<<"$exported" | grep -vF 'typeinfo' | grep -q .; then
      fail "the composite library exports the internal $private"
    fi
  done
  echo "the composite library exports its public classes and none of its internals"
elif [ "$mode" = outside ]; then
  build_and_run "$here" outside_plugin
  # On Windows, the plug-ins that include <windows.h> before and after the
  # library's headers (the DLLs are beside outside_plugin).
  for plugin in windows_first_plugin windows_after_plugin; do
    [ "$pe" = 1 ] || break
    [ -e "$work/outside/$plugin.exe" ] || fail "$plugin was not built"
    # shellcheck disable=SC2086
    $emulator "$work/outside/$plugin.exe" || fail "$plugin failed"
  done
elif [ "$mode" = host ]; then
  [ ! -e "$include" ] || fail "the host's package installs the composite's headers"
  [ -z "$(find "$prefix" -name 'libsimplecomposite*')" ] || fail "the host's package installs the composite library"
  n=$(compile_alone "$host_include" "$host_include")
  echo "$n host headers compile on their own against the host's package"
  build_and_run "$here/host" outside_host
else
  fail "unknown mode $mode"
fi

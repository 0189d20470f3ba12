#!/usr/bin/env bash
# Checks the installed package of a build tree. Installs it into a fresh
# prefix under <work dir>, then
#   headers: compiles every installed header on its own against the prefix
#            only, checks that no internal header is installed, that the
#            shared libraries carry a versioned SONAME and that the composite
#            library exports its public classes and none of its internals;
#   outside: builds tests/package (find_package(tavlocomposite)) against the
#            prefix and runs it.
# Usage: check-package.sh headers|outside <build dir> <work dir> <c++ compiler> [compile flags]
set -euo pipefail
mode="$1" build="$2" work="$3" cxx="$4" flags="${5:-}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

rm -rf "$work"
mkdir -p "$work"
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log"
include="$prefix/include/tavlocomposite"
libdir=$(dirname "$(find "$prefix" -name 'libsimplecomposite.so' | head -n 1)")

fail() { echo "FAILED: $*" >&2; exit 1; }

if [ "$mode" = headers ]; then
  # Internals that must stay in the source tree.
  for internal in simplecomposite/OpSelectionRestore.h simplecomposite/OpRemovalRestore.h \
                  simplecomposite/ComponentDisplayItem.h simplecomposite/UiUpdateRestore.h \
                  materialids/MtlIdProps.h materialids/IdCollector.h resources/StringTable.h \
                  host/refs/ValueRestore.h; do
    [ ! -e "$include/$internal" ] || fail "internal header $internal is installed"
  done

  count=0
  while IFS= read -r header; do
    rel="${header#"$include/"}"
    # shellcheck disable=SC2086
    printf '#include "%s"\n#include "%s"\n' "$rel" "$rel" |
      "$cxx" -std=c++17 -fsyntax-only -Wall -Wextra -Wpedantic -Werror $flags \
             -I "$include" -x c++ - 2>"$work/header.err" ||
      { cat "$work/header.err" >&2; fail "$rel does not compile on its own"; }
    count=$((count + 1))
  done < <(find "$include" -name '*.h' | sort)
  [ "$count" -gt 0 ] || fail "no headers installed"
  echo "$count installed headers compile on their own"

  for lib in simplecomposite tavlohost; do
    soname=$(readelf -d "$libdir/lib$lib.so" | sed -n 's/.*SONAME.*\[\(.*\)\].*/\1/p')
    [[ "$soname" =~ ^lib$lib\.so\.[0-9]+(\.[0-9]+)?$ ]] || fail "lib$lib.so has SONAME '$soname'"
    [ -e "$libdir/$soname" ] || fail "$soname is not installed"
    echo "lib$lib.so: SONAME $soname"
  done

  exported=$(nm -D --defined-only -C "$libdir/libsimplecomposite.so")
  for public in 'SimpleComposite::Add' 'SimpleLeaf::m_classid' 'CompositeBase::LockComponent' \
                'NodeEnum::' 'AmbientTmEnumerator::' 'SimpleCompositeIterator::CreateSimpleCompositeIterator' \
                'RefArrayBase::'; do
    grep -qF "$public" <<<"$exported" || fail "libsimplecomposite.so does not export $public"
  done
  for private in 'OpSelectionRestore' 'OpRemovalRestore' 'OpAdditionRestore' 'ToggleHiddenRestore' \
                 'UiUpdateRestore' 'OperandSelectionChangeRestore' 'OpRenameRestore' 'CompositeRestore' \
                 'MtlIdProps' 'IdCollector::' \
                 'StringTable'; do
    if grep -F "$private" <<<"$exported" | grep -vF 'typeinfo' | grep -q .; then
      fail "libsimplecomposite.so exports the internal $private"
    fi
  done
  echo "libsimplecomposite.so exports its public classes and none of its internals"
elif [ "$mode" = outside ]; then
  cmake -S "$here" -B "$work/outside" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER="$cxx" \
        -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" \
        -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF >"$work/configure.log" ||
    { cat "$work/configure.log" >&2; fail "the outside project does not configure"; }
  cmake --build "$work/outside" >"$work/build.log" 2>&1 ||
    { cat "$work/build.log" >&2; fail "the outside project does not build"; }
  "$work/outside/outside_plugin" "$work/outside.scene"
else
  fail "unknown mode $mode"
fi

#!/usr/bin/env bash
# Checks the build prerequisites and names the Debian package for each one
# that is missing.
#
#   scripts/check-prereqs.sh [--example] [--tests] [--benchmarks] [--fuzz] [--windows]
#                            [--all] [--missing-packages]
#
# --example     cmake >= 3.25, a C++17 compiler, make (also implied by the others)
# --tests       + GoogleTest / GoogleMock, assimp (reads the OBJ export back),
#               Doxygen (the API reference), clang-format 14 (the style check)
# --benchmarks  + Google Benchmark
# --fuzz        + clang 14 with libFuzzer and the sanitizer runtimes
# --windows     + mingw-w64 (posix threads), GoogleTest's sources, 64-bit Wine
# --all         everything (the default when no selection is given)
# --missing-packages  print only the missing Debian package names, exit 0
set -uo pipefail

need_tests=0 need_bench=0 need_fuzz=0 need_windows=0 list_only=0
for arg in "$@"; do
  case "$arg" in
    --example) ;;
    --tests) need_tests=1 ;;
    --benchmarks) need_bench=1 ;;
    --fuzz) need_fuzz=1 ;;
    --windows) need_windows=1 ;;
    --all) need_tests=1; need_bench=1; need_fuzz=1; need_windows=1 ;;
    --missing-packages) list_only=1 ;;
    -h|--help) sed -n '2,17p' "$0"; exit 0 ;;
    *) echo "check-prereqs: unknown argument '$arg'" >&2; exit 2 ;;
  esac
done
if [[ $# -eq 0 || ( $# -eq 1 && $list_only -eq 1 ) ]]; then
  need_tests=1; need_bench=1; need_fuzz=1; need_windows=1
fi

missing=()
report() {  # report <what> <package>
  [[ " ${missing[*]} " == *" $2 "* ]] || missing+=("$2")
  [[ $list_only -eq 1 ]] || echo "missing: $1 (Debian package: $2)" >&2
}

find_config() {  # find_config <PackageDir> <ConfigFile>
  local f
  for f in /usr/lib/*/cmake/"$1"/"$2" /usr/lib/cmake/"$1"/"$2" \
           /usr/local/lib/cmake/"$1"/"$2" /usr/local/lib/*/cmake/"$1"/"$2"; do
    [[ -f "$f" ]] && return 0
  done
  return 1
}

if ! command -v cmake >/dev/null 2>&1; then
  report "cmake >= 3.25" cmake
else
  have=$(cmake --version | sed -n '1s/[^0-9]*\([0-9][0-9.]*\).*/\1/p')
  if [[ "$(printf '%s\n3.25\n' "$have" | sort -V | head -n1)" != "3.25" ]]; then
    report "cmake >= 3.25 (found $have)" cmake
  fi
fi

cxx_ok=0
for cxx in ${CXX:-} g++ clang++ c++; do
  command -v "$cxx" >/dev/null 2>&1 || continue
  if printf 'int main() { if constexpr (true) { return 0; } }\n' |
     "$cxx" -std=c++17 -x c++ - -o /dev/null >/dev/null 2>&1; then
    cxx_ok=1; break
  fi
done
[[ $cxx_ok -eq 1 ]] || report "a C++17 compiler (g++ or clang++)" g++

command -v make >/dev/null 2>&1 || report "make" make

if [[ $need_tests -eq 1 ]]; then
  find_config GTest GTestConfig.cmake || report "GoogleTest (GTestConfig.cmake)" libgtest-dev
  [[ -f /usr/include/gmock/gmock.h || -f /usr/local/include/gmock/gmock.h ]] ||
    report "GoogleMock (gmock/gmock.h)" libgmock-dev
  compgen -G '/usr/lib/*/cmake/assimp*/assimpConfig.cmake' >/dev/null ||
    compgen -G '/usr/local/lib/cmake/assimp*/assimpConfig.cmake' >/dev/null ||
    report "assimp (assimpConfig.cmake)" libassimp-dev
  command -v doxygen >/dev/null 2>&1 || report "Doxygen" doxygen
  command -v clang-format-14 >/dev/null 2>&1 || report "clang-format 14 (the style check)" clang-format-14
fi
if [[ $need_bench -eq 1 ]]; then
  find_config benchmark benchmarkConfig.cmake ||
    report "Google Benchmark (benchmarkConfig.cmake)" libbenchmark-dev
fi

if [[ $need_fuzz -eq 1 ]]; then
  if ! command -v clang++-14 >/dev/null 2>&1; then
    report "clang++-14" clang-14
  elif ! printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' |
       clang++-14 -fsanitize=fuzzer,address,undefined -x c++ - -o /dev/null >/dev/null 2>&1; then
    report "libFuzzer and the sanitizer runtimes of clang 14" libclang-rt-14-dev
  fi
fi

if [[ $need_windows -eq 1 ]]; then
  if ! command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1; then
    report "mingw-w64 for 64-bit Windows, posix threads" g++-mingw-w64-x86-64-posix
  fi
  [[ -f /usr/src/googletest/CMakeLists.txt ]] ||
    report "GoogleTest's sources (/usr/src/googletest)" googletest
  command -v wine >/dev/null 2>&1 || report "Wine" wine
  [[ -x /usr/lib/wine/wine64 ]] || command -v wine64 >/dev/null 2>&1 || report "64-bit Wine" wine64
  command -v flock >/dev/null 2>&1 || report "flock" util-linux
fi

if [[ $list_only -eq 1 ]]; then
  [[ ${#missing[@]} -eq 0 ]] || printf '%s\n' "${missing[@]}"
  exit 0
fi
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "Install with: apt-get install ${missing[*]}" >&2
  echo "(or run scripts/install-prereqs.sh as root)" >&2
  exit 1
fi
echo "prerequisites: ok"

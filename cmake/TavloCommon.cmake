# Settings shared by the host project (host/CMakeLists.txt) and the composite
# project (the root): language, visibility, options, sanitizers, the Windows
# build's runtime and Wine launcher, warnings and library versions. Whichever
# project comes first includes it; the other finds it done.
include_guard(GLOBAL)

# The root of the source tree, whichever project is being configured.
get_filename_component(TC_TREE_DIR "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

# Off when another project builds this one (add_subdirectory, FetchContent),
# so that a packager needs neither GoogleTest nor Google Benchmark.
option(TC_BUILD_TESTS "Build the GoogleTest suites" ${PROJECT_IS_TOP_LEVEL})
option(TC_BUILD_BENCHMARKS "Build the Google Benchmark programs" ${PROJECT_IS_TOP_LEVEL})
option(TC_BUILD_EXAMPLES "Build the example programs" ${PROJECT_IS_TOP_LEVEL})
option(TC_SANITIZE "Build everything with AddressSanitizer and UBSan" OFF)
option(TC_BUILD_FUZZERS "Build the libFuzzer targets (clang only; implies TC_SANITIZE)" OFF)

if(TC_BUILD_FUZZERS)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "TC_BUILD_FUZZERS needs clang (use the fuzz preset)")
  endif()
  set(TC_SANITIZE ON)
  # Coverage for libFuzzer in everything; the fuzz target itself links the fuzzer.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

set(tc_sanitize_flags "")
if(TC_SANITIZE)
  set(tc_sanitize_flags -fsanitize=address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=all)
  add_compile_options(${tc_sanitize_flags})
  add_link_options(${tc_sanitize_flags})
endif()

if(WIN32)
  # Programs find the DLLs beside them: every program and DLL goes to one folder.
  set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin")
  # The C++ runtime and winpthread are linked into each DLL and program, as a
  # plug-in ships them: the host loads a plug-in from its own folder, where
  # Windows does not look for the plug-in's dependencies, and another
  # plug-in's libstdc++-6.dll of a different version may already be loaded.
  add_link_options(-static)
endif()
if(WIN32 AND CMAKE_CROSSCOMPILING)
  # Programs run under Wine, headless, in a prefix of this build's own.
  find_program(TC_WINE wine REQUIRED)
  set(TC_WINEPREFIX "${CMAKE_BINARY_DIR}/wine")
  configure_file("${TC_TREE_DIR}/cmake/wine-run.sh.in" "${CMAKE_BINARY_DIR}/wine-run.sh"
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                     WORLD_READ WORLD_EXECUTE @ONLY)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_BINARY_DIR}/wine-run.sh")
endif()

include("${CMAKE_CURRENT_LIST_DIR}/WindowsPlatform.cmake")

# Warnings for project code only; third-party headers come in as SYSTEM.
add_library(tc_warnings INTERFACE)
target_compile_options(tc_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Werror -Wshadow -Wnon-virtual-dtor -Wold-style-cast
  -Wcast-align -Woverloaded-virtual -Wnull-dereference -Wformat=2)

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# Shared libraries carry their project's version in their SONAME: the major
# version, or major.minor while the major version is 0 (no stable ABI yet).
# A DLL has no SONAME: its name carries the version (libsimplecomposite-0.1.dll),
# since a process holds one DLL of a name, whichever plug-in brought it.
function(tc_version_library name)
  if(PROJECT_VERSION_MAJOR EQUAL 0)
    set(soversion ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})
  else()
    set(soversion ${PROJECT_VERSION_MAJOR})
  endif()
  set_target_properties(${name} PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${soversion})
  if(WIN32)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_NAME "${name}-${soversion}")
  endif()
endfunction()

# tc_public_headers(<out> <foreign out> ROOTS <header>... [STOP <prefix>]
#                   [WITHIN <prefix>]): the headers a plug-in includes directly
# (ROOTS, paths from the tree's root) and every project header these include,
# found here so that a new include is installed with them. Headers under the
# STOP prefix, or outside the WITHIN prefix, belong to another package: they
# are not followed but go to <foreign out>, for the caller to check.
function(tc_public_headers out foreign_out)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "STOP;WITHIN" "ROOTS")
  set(found "")
  set(foreign "")
  set(pending ${arg_ROOTS})
  while(pending)
    list(POP_FRONT pending header)
    if(header IN_LIST found OR header IN_LIST foreign)
      continue()
    endif()
    if((arg_STOP AND header MATCHES "^${arg_STOP}") OR
       (arg_WITHIN AND NOT header MATCHES "^${arg_WITHIN}"))
      list(APPEND foreign ${header})
      continue()
    endif()
    if(NOT EXISTS "${TC_TREE_DIR}/${header}")
      message(FATAL_ERROR "public header ${header} does not exist")
    endif()
    list(APPEND found ${header})
    file(STRINGS "${TC_TREE_DIR}/${header}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*" "\\1" included "${line}")
      list(APPEND pending ${included})
    endforeach()
  endwhile()
  list(SORT found)
  list(SORT foreign)
  set(${out} ${found} PARENT_SCOPE)
  set(${foreign_out} ${foreign} PARENT_SCOPE)
endfunction()

# tc_install_headers(<package> <header>...): under include/<package>/, in
# the install component <package>, keeping
# the folders (so that "host/scene/INode.h" is found the same way installed).
function(tc_install_headers prefix)
  foreach(header IN LISTS ARGN)
    get_filename_component(dir "${header}" DIRECTORY)
    install(FILES "${TC_TREE_DIR}/${header}" DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/${prefix}/${dir}
      COMPONENT ${prefix})
  endforeach()
  string(REPLACE ";" "\n" listed "${ARGN}")
  file(WRITE "${CMAKE_BINARY_DIR}/${prefix}-public-headers.txt" "${listed}\n")
endfunction()

# One library target per layer of cmake/Layers.txt, each linking only the
# layers before it, and the check that their calls look down as well as
# their includes.
include_guard(GLOBAL)
include("${CMAKE_CURRENT_LIST_DIR}/TavloCommon.cmake")

# TC_LAYERS: the layers, lowest first, from the one list.
file(STRINGS "${TC_TREE_DIR}/cmake/Layers.txt" tc_layer_lines)
set(TC_LAYERS "")
foreach(line IN LISTS tc_layer_lines)
  string(REGEX REPLACE "#.*" "" line "${line}")
  string(STRIP "${line}" line)
  if(line MATCHES "^[^ \t]+$")
    list(APPEND TC_LAYERS "${line}")
  elseif(line AND NOT line MATCHES "^[^ \t]+[ \t]+calls[ \t]+[^ \t]+$")
    message(FATAL_ERROR "cmake/Layers.txt: neither a layer nor a known call: ${line}")
  endif()
endforeach()
set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  "${TC_TREE_DIR}/cmake/Layers.txt")

# The target of a layer: host/scene -> tc_layer_host_scene.
function(tc_layer_target out layer)
  string(REPLACE "/" "_" name "tc_layer_${layer}")
  set(${out} ${name} PARENT_SCOPE)
endfunction()

# tc_add_layers(<objects out> <layer>... DEFINITIONS <definition>...):
# for each layer, in the order of the one list, an OBJECT library of its
# .cpp files (an INTERFACE library when it has none) that links the layer
# before it, and so every layer below. Answers the layers' objects as a
# list of $<TARGET_OBJECTS:...>, from which a shared library is made.
function(tc_add_layers objects_out)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "DEFINITIONS")
  set(objects "")
  get_property(below GLOBAL PROPERTY TC_LAST_LAYER_TARGET)
  foreach(layer IN LISTS TC_LAYERS)
    if(NOT layer IN_LIST arg_UNPARSED_ARGUMENTS)
      continue()
    endif()
    tc_layer_target(target ${layer})
    file(GLOB sources CONFIGURE_DEPENDS "${TC_TREE_DIR}/${layer}/*.cpp")
    if(sources)
      add_library(${target} OBJECT ${sources})
      target_compile_definitions(${target} PRIVATE ${arg_DEFINITIONS})
      target_link_libraries(${target} PRIVATE tc_warnings)
      list(APPEND objects $<TARGET_OBJECTS:${target}>)
      set_property(GLOBAL APPEND PROPERTY TC_LAYERS_WITH_OBJECTS ${layer})
      set(scope PUBLIC)
    else()
      add_library(${target} INTERFACE)
      set(scope INTERFACE)
    endif()
    if(below)
      target_link_libraries(${target} ${scope} ${below})
    else()
      target_include_directories(${target} ${scope} "${TC_TREE_DIR}")
    endif()
    set(below ${target})
  endforeach()
  set_property(GLOBAL PROPERTY TC_LAST_LAYER_TARGET ${below})
  foreach(layer IN LISTS arg_UNPARSED_ARGUMENTS)
    if(NOT layer IN_LIST TC_LAYERS)
      message(FATAL_ERROR "${layer} is not in cmake/Layers.txt")
    endif()
  endforeach()
  set(${objects_out} ${objects} PARENT_SCOPE)
endfunction()

# tc_add_layer_link_check(<test name>): a test that links each layer built so
# far alone as a shared object with --no-undefined against the layers below
# it (scripts/check-layer-links.sh). The layers' objects go into archives for
# it. Linux only, and not with the sanitizers (their runtime is the
# program's, so a shared object has it undefined).
function(tc_add_layer_link_check test)
  if(WIN32 OR APPLE OR TC_SANITIZE)
    return()
  endif()
  get_property(layers GLOBAL PROPERTY TC_LAYERS_WITH_OBJECTS)
  set(manifest "")
  foreach(layer IN LISTS layers)
    tc_layer_target(target ${layer})
    if(NOT TARGET ${target}_archive)
      add_library(${target}_archive STATIC $<TARGET_OBJECTS:${target}>)
    endif()
    string(APPEND manifest "layer ${layer} $<TARGET_FILE:${target}_archive>\n")
  endforeach()
  set(file "${CMAKE_CURRENT_BINARY_DIR}/${test}.layers")
  file(GENERATE OUTPUT "${file}" CONTENT "${manifest}")
  add_test(NAME ${test}
    COMMAND "${TC_TREE_DIR}/scripts/check-layer-links.sh" "${file}" "${CMAKE_CXX_COMPILER}"
            "${CMAKE_CURRENT_BINARY_DIR}/${test}")
endfunction()

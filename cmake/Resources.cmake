# The composite library's resources come from one script, resources/composite.rc.
# On every platform a build step turns it into the window model's tables
# (cmake/RcTables.cmake); on Windows windres also compiles it into the DLL
# and into every program that takes the library's objects in, so that the
# platform's LoadStringW and the activation context find them in the module
# that holds the code. Wherever windres is at hand the script is compiled
# to a .res file as well, which the resource tests compare with the tables.

set(tc_rc_script "${PROJECT_SOURCE_DIR}/resources/composite.rc")
set(tc_rc_tables "${PROJECT_BINARY_DIR}/generated/resources/CompositeResources.cpp")
set(tc_rc_generator "${PROJECT_SOURCE_DIR}/cmake/RcTables.cmake")
add_custom_command(OUTPUT "${tc_rc_tables}"
  COMMAND "${CMAKE_COMMAND}" "-DRC_FILE=${tc_rc_script}"
          "-DRESOURCE_H=${PROJECT_SOURCE_DIR}/resources/resource.h"
          "-DWINTYPES_H=${PROJECT_SOURCE_DIR}/host/windows/WinTypes.h"
          "-DOUTPUT=${tc_rc_tables}" -P "${tc_rc_generator}"
  DEPENDS "${tc_rc_script}" "${tc_rc_generator}"
          "${PROJECT_SOURCE_DIR}/resources/resource.h" "${PROJECT_SOURCE_DIR}/host/windows/WinTypes.h"
  COMMENT "Making the window model's tables from resources/composite.rc"
  VERBATIM)
target_sources(tc_layer_resources PRIVATE "${tc_rc_tables}")

if(WIN32)
  enable_language(RC)
  # An object library of its own: windres takes none of the C++ options.
  add_library(simplecomposite_rc OBJECT "${tc_rc_script}")
  target_include_directories(simplecomposite_rc PRIVATE "${PROJECT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/resources")
  set_source_files_properties("${tc_rc_script}" PROPERTIES
    OBJECT_DEPENDS "${PROJECT_SOURCE_DIR}/resources/resource.h;${PROJECT_SOURCE_DIR}/resources/composite.manifest")
  target_sources(simplecomposite PRIVATE $<TARGET_OBJECTS:simplecomposite_rc>)
  target_link_libraries(simplecomposite_linked_in INTERFACE $<TARGET_OBJECTS:simplecomposite_rc>)
  # The objects alone carry no build order: a program that takes them in
  # waits for them (building one test target from a fresh folder).
  add_dependencies(simplecomposite_linked_in simplecomposite_rc)
else()
  find_program(TC_WINDRES NAMES x86_64-w64-mingw32-windres windres)
  if(TC_WINDRES)
    set(TC_COMPOSITE_RES "${PROJECT_BINARY_DIR}/generated/resources/composite.res")
    add_custom_command(OUTPUT "${TC_COMPOSITE_RES}"
      COMMAND "${CMAKE_COMMAND}" -E make_directory "${PROJECT_BINARY_DIR}/generated/resources"
      COMMAND "${TC_WINDRES}" -I "${PROJECT_SOURCE_DIR}" -I "${PROJECT_SOURCE_DIR}/resources"
              -O res "${tc_rc_script}" "${TC_COMPOSITE_RES}"
      DEPENDS "${tc_rc_script}" "${PROJECT_SOURCE_DIR}/resources/resource.h"
              "${PROJECT_SOURCE_DIR}/resources/composite.manifest"
      COMMENT "Compiling resources/composite.rc with windres for the resource tests"
      VERBATIM)
    add_custom_target(simplecomposite_res DEPENDS "${TC_COMPOSITE_RES}")
  else()
    message(STATUS "No windres: the resource tests do not compare composite.rc's compiled form with the tables")
  endif()
endif()

# The host's package alone (cmake --install --component tavlohost): its
# headers compile on their own against it, and a project outside the tree
# that finds tavlohost and nothing else (tests/package/host) builds and runs.
list(JOIN tc_sanitize_flags " " tc_package_flags)
add_test(NAME package_host
  COMMAND "${TC_TREE_DIR}/tests/package/check-package.sh" host
          "${CMAKE_BINARY_DIR}" "${CMAKE_CURRENT_BINARY_DIR}/package_host"
          "${CMAKE_CXX_COMPILER}" "${tc_package_flags}"
          "${CMAKE_TOOLCHAIN_FILE}" "${CMAKE_CROSSCOMPILING_EMULATOR}")

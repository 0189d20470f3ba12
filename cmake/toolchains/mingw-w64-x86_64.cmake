# 64-bit Windows with Debian's mingw-w64 (g++-mingw-w64-x86-64-posix): the
# posix thread model, so that std::thread and std::mutex are there.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(tc_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${tc_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${tc_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${tc_mingw}-windres)
set(CMAKE_OBJDUMP ${tc_mingw}-objdump)

set(CMAKE_FIND_ROOT_PATH /usr/${tc_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Packages also where the caller points (CMAKE_PREFIX_PATH): an installed package of
# this project for Windows lives outside the mingw root.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

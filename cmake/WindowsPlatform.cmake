# The platform's own <windows.h> on Windows (host/foundation/Types.h includes
# it). The project's sources are written against it without its min and max
# macros; the installed headers work with or without them.
if(NOT WIN32)
  return()
endif()
add_compile_definitions(NOMINMAX)

# The host's window model defines the platform's window and loader functions
# (SendMessageW, GetDlgItem, DialogBoxParamW, LoadStringW, ...) under their
# own names and exports them, so that the library and plug-ins, which link
# the host before the system's libraries, reach the model. Inside the host
# the platform's declarations must then not say dllimport (the host's layers
# are compiled with these, host/CMakeLists.txt).
set(TC_HOST_PLATFORM_DEFINITIONS _USER32_ _KERNEL32_)

# The interface on the platform's own windows (user32; under Wine through its
# null display driver) instead of the window model. The host then defines
# only what has no real counterpart here: the loader's string resources and
# thread calls, and the host's cursors. Its headers read the choice, so it
# reaches every layer and, through the installed target, every plug-in.
option(TAVLOHOST_REAL_WINDOWS "Windows: the interface on real windows instead of the window model" OFF)
# (host/CMakeLists.txt also puts it on the tavlohost target).
if(TAVLOHOST_REAL_WINDOWS)
  add_compile_definitions(TAVLOHOST_REAL_WINDOWS)
endif()

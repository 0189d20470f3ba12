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

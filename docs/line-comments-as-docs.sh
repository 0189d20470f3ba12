#!/bin/sh
# Doxygen's input filter for the host layer's headers: their comments are
# plain "//" lines, taken here as "///" documentation. A file's opening
# comment (before "#pragma once") stays plain: it describes the file.
exec sed -e '1,/^#pragma once/b' -e 's|^\([[:space:]]*\)//\([^/]\)|\1///\2|' -e 's|^\([[:space:]]*\)//$|\1///|' "$1"

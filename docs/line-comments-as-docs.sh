#!/bin/sh
# Doxygen's input filter for the host layer's headers, whose comments are
# plain "//" lines: those in the body are taken as "///" documentation, and
# a file's opening comment (before "#pragma once") that starts with
# "Name: ..." as the documentation of class Name. Lines keep their numbers.
exec awk '
function flush(    i, name) {
    name = ""
    if (line[1] ~ /^\/\/ [A-Z][A-Za-z0-9_]*:/) {
        name = line[1]
        sub(/^\/\/ /, "", name)
        sub(/:.*/, "", name)
    }
    for (i = 1; i <= n; ++i) {
        if (name == "") { print line[i]; continue }
        text = line[i]
        sub(/^\/\/ ?/, "", text)
        if (i == 1) text = "/** " text
        if (i == n) text = text " @class " name " */"
        print text
    }
    n = 0
}
!body && /^#pragma once/ { flush(); body = 1; print; next }
!body && /^\/\// { line[++n] = $0; next }
!body { flush(); print; next }
{
    if ($0 ~ /^[ \t]*\/\/[^\/]/ || $0 ~ /^[ \t]*\/\/$/) sub(/\/\//, "///")
    print
}
END { if (!body) flush() }
' "$1"

// A dialog template as data: the dialog's id, caption, style, rectangle and
// font, and its controls with their ids, classes, texts, styles and
// rectangles. Rectangles are x, y, width, height in dialog units.
#pragma once

#include "host/windows/WindowKind.h"
#include "host/windows/WinTypes.h"

#include <cstddef>

struct DialogItemTemplate {
    int id;  // -1 for a control nobody addresses (static texts, group boxes); made, 0xFFFF
    WindowKind kind;
    const wchar_t* text;
    DWORD style;
    int x, y, width, height;
};

struct DialogTemplate {
    int id;
    const wchar_t* caption;
    DWORD style;
    int width, height;
    const wchar_t* font;
    int pointSize;
    const DialogItemTemplate* items;
    std::size_t itemCount;
};

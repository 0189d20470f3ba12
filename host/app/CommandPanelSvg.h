// CommandPanelSvg: a picture of the command panel as an SVG image: each
// rollup page under its title bar, with its group boxes, static texts, edit
// boxes, buttons (pressed check buttons in the highlight colour, disabled
// ones greyed, hidden ones left out) and list boxes with their selected
// items highlighted. Text is measured with the dialog font's glyph table,
// so the picture is the same on every machine.
#pragma once

#include "host/foundation/HostExport.h"

#include <string>

class CommandPanel;

class HOST_API CommandPanelSvg {
public:
    static std::string ToString(CommandPanel& panel);
    // False when the file cannot be written.
    static bool Write(CommandPanel& panel, const std::string& path);
};

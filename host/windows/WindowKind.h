// The classes of window the model knows.
#pragma once

enum class WindowKind {
    Dialog,
    PushButton,
    CheckBox,
    RadioButton,
    GroupBox,
    Edit,
    ListBox,
    Static,
    CustomButton,  // the host's own button, reached through GetICustButton
    Viewport,      // a viewport of the application window
};

const wchar_t* WindowKindName(WindowKind kind);

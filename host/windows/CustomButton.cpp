/*
 * Passes the control's data to Window with the CustomButton kind.
 */
#include "host/windows/CustomButton.h"

CustomButton::CustomButton(int controlId, std::wstring s, DWORD windowStyle, RECT du)
    : Window(WindowKind::CustomButton, controlId, std::move(s), windowStyle, du) {}

/*
 * Leaves every dialog message unhandled by answering 0 to each.
 */
#include "leaf/LeafMessageRollup.h"

INT_PTR LeafMessageRollup::Proc(HWND, UINT, WPARAM, LPARAM) { return 0; }

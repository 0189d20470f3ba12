/*
 * Answers 0 to every message, leaving the dialog's default handling to act.
 */
#include "leaf/LeafMessageRollup.h"

namespace tavlo {

INT_PTR LeafMessageRollup::Proc(HWND, UINT, WPARAM, LPARAM) { return 0; }

}  // namespace tavlo

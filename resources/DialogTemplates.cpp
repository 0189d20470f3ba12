/*
 * Lays out the library's dialogs as constant data: an item array for each dialog, then one table
 * tying each array to its dialog id, caption, style, size and font. The entry point hands the
 * table and its count to the host on process attach, before a dialog can be opened by module
 * handle and id. Item counts come from std::size, so a control added to an array needs no second
 * edit.
 */
#include "resources/DialogTemplates.h"

#include "resources/resource.h"

#include <iterator>

namespace {

constexpr const wchar_t* kFont = L"MS Sans Serif";
// DS_SETFONT says that the template names a font, so it goes with the kFont and 8 given in the
// table.
constexpr DWORD kModal = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT;
constexpr DWORD kPage = WS_CHILD | DS_SETFONT;
// Shared by the labels and the group box, so it cannot be used to find one particular item.
constexpr int kNoId = -1;

// The last four numbers are x, y, width and height: the edit box starts at 82 and is 81 wide, so
// it ends at 163, inside the dialog's 171. Tab order follows item order.
const DialogItemTemplate kRenameItems[] = {
    {IDC_COMPONENT_NAME, WindowKind::Edit, L"", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 82, 10, 81, 14},
    {IDOK, WindowKind::PushButton, L"OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 32, 30, 50, 14},
    {IDCANCEL, WindowKind::PushButton, L"Cancel", WS_TABSTOP | BS_PUSHBUTTON, 89, 30, 50, 14},
    {kNoId, WindowKind::Static, L"New Component Name:", 0, 8, 12, 74, 8},
};

// WS_GROUP on Copy starts the radio group and Instance, without it, joins: checking one clears the
// other. Keep the two adjacent and in this order.
const DialogItemTemplate kCloneItems[] = {
    {IDOK, WindowKind::PushButton, L"OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 28, 39, 50, 14},
    {IDC_CLONE_COPY, WindowKind::RadioButton, L"Copy", WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 22, 7, 67, 10},
    {IDC_CLONE_INSTANCE, WindowKind::RadioButton, L"Instance", BS_AUTORADIOBUTTON, 22, 20, 67, 10},
};

const DialogItemTemplate kMessageItems[] = {
    {kNoId, WindowKind::Static,
     L"The parameters of objects \nwith sub-object modes can \nnot be edited when they are \npart of a MorvaBlock.",
     SS_CENTER | SS_SUNKEN, 6, 6, 96, 40},
};

const DialogItemTemplate kPivotItems[] = {
    {kNoId, WindowKind::GroupBox, L"Relative Pivot", BS_GROUPBOX, 3, 3, 102, 30},
    {IDC_ADJUST_GEOMETRY, WindowKind::CustomButton, L"Adjust Geometry", WS_TABSTOP, 18, 15, 72, 12},
};

// LBS_NOINTEGRALHEIGHT keeps the list at its full 82 units instead of shrinking it to whole lines.
const DialogItemTemplate kListItems[] = {
    {IDC_COMPONENT_LIST, WindowKind::ListBox, L"",
     WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | LBS_EXTENDEDSEL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 1, 4,
     105, 82},
    {IDC_EXTRACT, WindowKind::CustomButton, L"Extract", WS_TABSTOP, 3, 92, 49, 12},
    {IDC_RENAME, WindowKind::PushButton, L"Rename...", WS_TABSTOP | BS_PUSHBUTTON, 55, 92, 49, 12},
    {IDC_ATTACH, WindowKind::CustomButton, L"Attach", WS_TABSTOP, 25, 112, 58, 12},
};

}  // namespace

const DialogTemplate kCompositeDialogs[] = {
    {IDD_RENAME_COMPONENT, L"Rename Component", kModal | WS_SYSMENU, 171, 49, kFont, 8, kRenameItems,
     std::size(kRenameItems)},
    // No system menu, so no close box: the dialog ends only through OK.
    {IDD_CLONE_OPTIONS, L"Clone Component Options", kModal, 105, 56, kFont, 8, kCloneItems, std::size(kCloneItems)},
    {IDD_LEAF_MESSAGE, L"", kPage, 108, 52, kFont, 8, kMessageItems, std::size(kMessageItems)},
    {IDD_RELATIVE_PIVOT, L"", kPage, 108, 38, kFont, 8, kPivotItems, std::size(kPivotItems)},
    {IDD_COMPONENT_LIST, L"", kPage, 108, 131, kFont, 8, kListItems, std::size(kListItems)},
};

// Counted here because the header declares the array without a size.
const std::size_t kCompositeDialogCount = std::size(kCompositeDialogs);

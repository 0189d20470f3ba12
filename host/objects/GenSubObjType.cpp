/*
 * Keeps a flag beside the name, so that a missing name reads back as null while an empty string
 * stays a real name.
 */
#include "host/objects/GenSubObjType.h"

GenSubObjType::GenSubObjType(const wchar_t* name, const wchar_t* iconSet, int iconIndex)
    : GenSubObjType(iconSet, iconIndex) {
    SetName(name);
}

void GenSubObjType::SetName(const wchar_t* name) {
    named_ = name != nullptr;
    name_ = name ? WStr(name) : WStr();
}

const wchar_t* GenSubObjType::GetName() { return named_ ? name_.data() : nullptr; }
const wchar_t* GenSubObjType::GetIconSet() { return iconSet_.data(); }

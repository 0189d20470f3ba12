/*
 * Keeps a flat list of descriptor pointers and makes objects by looking one up and calling its
 * Create. Lookups are linear and the first match wins.
 */
#include "host/refs/ClassDesc.h"

#include <algorithm>

ClassDesc::~ClassDesc() = default;
const wchar_t* ClassDesc::Category() { return L""; }

ClassDirectory& ClassDirectory::Get() {
    // Built on first use, so descriptors registering during static initialisation in any source
    // file find it ready.
    static ClassDirectory directory;
    return directory;
}

void ClassDirectory::Register(ClassDesc* desc) {
    if (!desc) return;
    for (ClassDesc*& d : descs_) {
        if (d->SuperClassID() == desc->SuperClassID() && d->ClassID() == desc->ClassID()) {
            // Replaced in its old position, which keeps the search order of the lookup by class
            // alone.
            d = desc;
            return;
        }
    }
    descs_.push_back(desc);
}

void ClassDirectory::Unregister(ClassDesc* desc) {
    descs_.erase(std::remove(descs_.begin(), descs_.end(), desc), descs_.end());
}

ClassDesc* ClassDirectory::Find(SClass_ID superClass, const Class_ID& id) const {
    for (ClassDesc* d : descs_)
        if (d->SuperClassID() == superClass && d->ClassID() == id) return d;
    return nullptr;
}

ClassDesc* ClassDirectory::Find(const Class_ID& id) const {
    for (ClassDesc* d : descs_)
        if (d->ClassID() == id) return d;
    return nullptr;
}

void* CreateInstance(SClass_ID superClassID, Class_ID classID) {
    ClassDesc* desc = ClassDirectory::Get().Find(superClassID, classID);
    return desc ? desc->Create(0) : nullptr;
}

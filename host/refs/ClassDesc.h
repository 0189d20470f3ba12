// Class descriptors: how the host makes an object of a class it knows only by
// its identifiers, as when a scene file is loaded. Every class that can be
// made this way registers one descriptor with the ClassDirectory.
#pragma once

#include "host/foundation/HostExport.h"
#include "host/foundation/Types.h"

#include <vector>

class HOST_API ClassDesc {
public:
    virtual ~ClassDesc();
    // A new object of the class. With loading set the object is about to be
    // filled from a file, so it should skip making what the file brings.
    virtual void* Create(BOOL loading = 0) = 0;
    virtual const wchar_t* ClassName() = 0;
    virtual SClass_ID SuperClassID() = 0;
    virtual Class_ID ClassID() = 0;
    virtual const wchar_t* Category();
};

// The process-wide directory of descriptors. It does not own them.
class HOST_API ClassDirectory {
public:
    static ClassDirectory& Get();
    // Registers desc; a second descriptor for the same identifiers replaces the first.
    void Register(ClassDesc* desc);
    void Unregister(ClassDesc* desc);
    // The descriptor for (super class, class), or null.
    ClassDesc* Find(SClass_ID superClass, const Class_ID& id) const;
    // The first descriptor with class id under any super class, or null: an
    // object may report another super class than its descriptor's (a wrapper
    // reports the one of what it wraps).
    ClassDesc* Find(const Class_ID& id) const;
    int Count() const { return static_cast<int>(descs_.size()); }

private:
    std::vector<ClassDesc*> descs_;
};

// A new object of the class (superClassID, classID) made by its registered
// descriptor, owned by the caller; null when no descriptor is registered.
HOST_API void* CreateInstance(SClass_ID superClassID, Class_ID classID);

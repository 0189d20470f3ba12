// RemapDir: the map from originals to clones while a reference hierarchy is
// copied. Every target is cloned at most once, so a target shared by several
// references stays shared among the clones. Pointers that must name a clone
// made later are registered with PatchPointer and fixed by Backpatch().
#pragma once

#include "host/foundation/HostExport.h"

class ReferenceTarget;

class HOST_API RemapDir {
public:
    virtual ~RemapDir();
    // The clone already made for from, or null.
    virtual ReferenceTarget* FindMapping(ReferenceTarget* from) = 0;
    virtual void AddEntry(ReferenceTarget* from, ReferenceTarget* to) = 0;
    // The clone of target: the one already made, or a new one from
    // target->Clone(*this). Null for a null target or one that cannot clone.
    virtual ReferenceTarget* CloneRef(ReferenceTarget* target);
    // Makes *patchThis name the clone of oldTarget, now or at Backpatch().
    virtual void PatchPointer(ReferenceTarget** patchThis, ReferenceTarget* oldTarget) = 0;
    virtual void Backpatch() = 0;
    virtual void Clear() = 0;
    virtual void DeleteThis() = 0;

    template <class T>
    T* CloneRef(T* target) {
        return static_cast<T*>(CloneRef(static_cast<ReferenceTarget*>(target)));
    }
};

// A new remap directory; its owner frees it with DeleteThis().
HOST_API RemapDir* NewRemapDir(bool useA_WORK2Flag = false);

// Clones target with everything it refers to, each shared target once.
HOST_API ReferenceTarget* CloneRefHierarchy(ReferenceTarget* target);

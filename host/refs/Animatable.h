// Animatable: the root of every host object. It carries the object's flag
// word, its class identity, its sub-animatables (the tracks a user sees) and
// the interface query.
#pragma once

#include "host/foundation/HeapOperators.h"
#include "host/foundation/Types.h"
#include "host/foundation/WStr.h"

class IObjParam;

// Bits of the Animatable flag word that the host itself uses.
constexpr DWORD A_WORK1 = 0x00000001;
constexpr DWORD A_WORK2 = 0x00000002;
// Set by the host on every maker that a dependency test (REFMSG_TEST_DEPENDENCY)
// reaches; whoever asks clears it first on the maker it asks about.
constexpr DWORD A_DEPENDENCY_TEST = 0x04000000;
constexpr DWORD A_LOCK_TARGET = 0x08000000;  // set while an operation must not delete the target

class HOST_API Animatable : public TavloHeapOperators {
public:
    Animatable();
    Animatable(const Animatable&) = delete;
    Animatable& operator=(const Animatable&) = delete;
    virtual ~Animatable();

    DWORD GetAFlag() const { return aflag; }
    void SetAFlag(DWORD mask) { aflag |= mask; }
    void ClearAFlag(DWORD mask) { aflag &= ~mask; }
    bool TestAFlag(DWORD mask) const { return (aflag & mask) != 0; }

    virtual void GetClassName(WStr& s) const;
    virtual Class_ID ClassID();
    virtual SClass_ID SuperClassID();
    // Deletes the object; only objects made with new may be deleted this way.
    virtual void DeleteThis();
    virtual void FreeCaches();
    virtual int NumSubs();
    virtual Animatable* SubAnim(int i);
    virtual WStr SubAnimName(int i);
    virtual void* GetInterface(ULONG id);
    // The command panel opens the object's parameters with the editing
    // interface (flags bit 0: the object is being created) and closes them
    // again (flags bit 0: the panel's pages go); prev and next are the objects
    // edited before and after. Nothing by default.
    virtual void BeginEditParams(IObjParam* ip, ULONG flags, Animatable* prev = nullptr);
    virtual void EndEditParams(IObjParam* ip, ULONG flags, Animatable* next = nullptr);

protected:
    DWORD aflag = 0;
};

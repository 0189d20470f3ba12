// SimpleComposite: the composite object plug-ins make or derive from. Each
// component i is column i of two reference rows (row 0 its object, row 1 its
// transform controller) with a name in componentNames and bit i of selBits
// and hiddenBits. Columns are never removed: a removed component leaves a
// hole (a null object or controller) and component numbers never change.
#pragma once

#include "compositebase/CompositeBase.h"
#include "host/BitArray.h"
#include "host/Box3.h"
#include "host/Interval.h"
#include "host/Matrix3.h"
#include "host/NameTab.h"

struct NotifyInfo;

class COMPOSITE_API SimpleComposite : public CompositeBase {
public:
    SimpleComposite();
    ~SimpleComposite() override;

    void GetClassName(WStr& s) const override;
    // Frees the caches of the components' base objects; not this object's own.
    void FreeCaches() override;
    void* GetInterface(ULONG id) override;
    // A component's object track is its name; its controller track is the
    // name followed by " (controller)".
    WStr SubAnimName(int i) override;
    // The composite's own chunks: version, base data, column count, names,
    // hidden flags, classification and material ID. The references are
    // saved and restored by the host.
    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;
    // A new composite with cloned (or, through remap, shared) components,
    // the same names and flags; null when out of memory.
    ReferenceTarget* Clone(RemapDir& remap) override;
    const wchar_t* GetObjectName() override;
    void InitNodeName(WStr& s) override;

    // IRefArray: row 1 holds the controllers, every other row the objects.
    int NumRefRows() const override;
    void EnlargeAndInitializeArrays(int columns) override;
    const Tab<ReferenceTarget*>& RefRow(int row) const override;
    Tab<ReferenceTarget*>& RefRow(int row) override;

    // IComponent
    void DisposeTemporary() override;
    ComponentIterator* MakeIterator() override;
    ComponentIterator* MakeReverseIterator() override;
    bool IsLeaf() override;

    // Component i's transform relative to the composite at time t, composed
    // onto tm; valid (when given) is narrowed to its validity. Throws
    // TabOutOfRangeException for a column outside the table.
    virtual void GetOpTM(TimeValue t, int i, Matrix3& tm, Interval* valid) const;
    // Forgets the cached validity and classification, and the cached box when
    // the part mask has geometry or topology (0x1002). Does nothing while
    // classifying. Sends nothing.
    virtual void Invalidate(const PartID& partID);
    // False for an index outside the flag arrays.
    virtual bool IsSubObjSelected(int i);
    virtual bool IsSubObjHidden(int i);
    virtual void RenameOp(int i, const wchar_t* name);
    virtual void SetOpName(int i, const wchar_t* name);
    // A copy of component i's name; throws TabOutOfRangeException for an
    // index outside the name table.
    virtual WStr GetOpName(int i);

protected:
    // True from the first composite Load of a file operation until the host
    // announces that the operation has ended.
    static bool loadInProgress;

    // Copies this object's state into dest, for classes that derive from this
    // one and make their own instance.
    void Clone(SimpleComposite* dest, RemapDir& remap);

    Tab<ReferenceTarget*> componentObjects;
    Tab<ReferenceTarget*> componentControls;
    NameTab componentNames;
    BitArray selBits;
    BitArray hiddenBits;
    bool inCreateMode = false;
    Matrix3 ambientTM;
    Interval objValid;
    MtlID assignedMtlID = 0xFFFF;  // none
    Interval meshValid;
    Interval shapeValid;
    unsigned int operandFlags = 0;  // 0: not classified yet
    bool classifying = false;
    Box3 bboxCache;

private:
    void CopyComponentState(SimpleComposite& dest) const;
    // Registered for the end of a file operation by the first Load of it.
    static void EndOfLoad(void* param, NotifyInfo* info);
    // Takes composite off the list of those loaded in the current file
    // operation, whose restored references the end-of-load fix-up checks.
    static void ForgetLoaded(SimpleComposite* composite);
};

// IRefArray: references held in a table of rows and columns instead of one
// flat list. Every row has the same length; a column is one entry of every
// row. Obtained from an object with GetInterface(I_REFARRAY).
#pragma once

#include "export/CompositeExport.h"
#include "host/refs/Reference.h"
#include "host/foundation/Tab.h"

class RemapDir;

constexpr ULONG I_REFARRAY = 0x12B0;

class COMPOSITE_API IRefArray {
public:
    // Length of row 0; 0 while the row has no table.
    virtual int NumRefCols() const = 0;
    virtual int NumRefRows() const = 0;
    // Makes every row at least columns long; new entries are null.
    virtual void EnlargeAndInitializeArrays(int columns) = 0;
    virtual const Tab<ReferenceTarget*>& RefRow(int row) const = 0;
    virtual Tab<ReferenceTarget*>& RefRow(int row) = 0;

protected:
    virtual int TotalRefs() const = 0;

public:
    // A nested array whose rows this one carries, if any.
    virtual IRefArray* InnerArray() const = 0;
    // Kept for the layout of this interface; answers 0.
    virtual int InnerArrayStart() const = 0;

protected:
    virtual int InnerArrays() const = 0;
    virtual int Remap(int row, int column) const = 0;
    virtual int ArrayOffset() const = 0;

public:
    // True for the flat indices below ArrayOffset(): the base object's own references.
    virtual bool IsSubArrayIndex(int i) = 0;

protected:
    virtual ReferenceTarget* GetSubArrayReference(int i) = 0;
    virtual void SetSubArrayReference(int i, ReferenceTarget* target) = 0;

public:
    // Throws TabOutOfRangeException for a row or column outside the table.
    virtual ReferenceTarget* GetReference(int row, int column) = 0;
    // Stores target after growing every row to column + 1; the host's own
    // reference bookkeeping is the caller's.
    virtual void SetReference(int row, int column, ReferenceTarget* target) = 0;
    virtual RefResult MakeRefByID(Interval interval, int row, int column, ReferenceTarget* target) = 0;
    virtual RefResult ReplaceReference(int row, int column, ReferenceTarget* target, int deleteOld) = 0;
    virtual RefResult DeleteReference(int row, int column) = 0;
    virtual int CanTransferReference(int row, int column) = 0;
    // Finds target, rows first; leaves row and column alone when it is absent.
    virtual bool FindRef(ReferenceTarget* target, int& row, int& column) = 0;
    // Makes to's references clones (through remap) of this object's.
    virtual void CloneRefs(ReferenceMaker* to, RemapDir& remap) = 0;

protected:
    ~IRefArray() = default;
};

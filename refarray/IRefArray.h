// IRefArray: references held in a table of rows and columns instead of one
// flat list.
#pragma once

#include "export/CompositeExport.h"
#include "host/foundation/Tab.h"
#include "host/refs/Reference.h"

class RemapDir;

/// The interface ID of IRefArray, for Animatable::GetInterface.
/// @ingroup refarray
constexpr ULONG I_REFARRAY = 0x12B0;

/// References held in a table of rows and columns instead of one flat list.
/// Every row has the same length; a column is one entry of every row.
/// Obtained from an object with GetInterface(I_REFARRAY); never deleted
/// through this interface.
/// @ingroup refarray
class COMPOSITE_API IRefArray {
public:
    /// The number of columns: the length of row 0, or 0 while that row has
    /// no table yet.
    virtual int NumRefCols() const = 0;
    /// The number of rows, fixed by the class (at least one).
    virtual int NumRefRows() const = 0;
    /// Makes every row at least columns long; new entries are null. Never
    /// shortens a row.
    virtual void EnlargeAndInitializeArrays(int columns) = 0;
    /// The entries of one row, a column each; row must lie in
    /// [0, NumRefRows()).
    virtual const Tab<ReferenceTarget*>& RefRow(int row) const = 0;
    /// The entries of one row, to be written by the class's own bookkeeping.
    virtual Tab<ReferenceTarget*>& RefRow(int row) = 0;

protected:
    /// Every flat reference index: the table's entries and the ArrayOffset()
    /// references of the object before them.
    virtual int TotalRefs() const = 0;

public:
    /// A nested array whose rows this one carries, or null.
    virtual IRefArray* InnerArray() const = 0;
    /// Kept for the layout of this interface; answers 0.
    virtual int InnerArrayStart() const = 0;

protected:
    /// The rows of InnerArray(), 0 without one.
    virtual int InnerArrays() const = 0;
    /// The flat indices that the inner array's rows take before column
    /// (InnerArrays() per column).
    virtual int Remap(int row, int column) const = 0;
    /// The number of the object's own references, which come before the
    /// table in flat numbering.
    virtual int ArrayOffset() const = 0;

public:
    /// True for the flat indices below ArrayOffset(): the object's own
    /// references, outside the table.
    virtual bool IsSubArrayIndex(int i) = 0;

protected:
    /// The object's own reference i (i below ArrayOffset()).
    virtual ReferenceTarget* GetSubArrayReference(int i) = 0;
    /// Stores the object's own reference i (i below ArrayOffset()).
    virtual void SetSubArrayReference(int i, ReferenceTarget* target) = 0;

public:
    /// The entry at (row, column). Throws TabOutOfRangeException for a row
    /// or column outside the table.
    virtual ReferenceTarget* GetReference(int row, int column) = 0;
    /// Stores target after growing every row to column + 1; the host's own
    /// reference bookkeeping is the caller's. Throws TabOutOfRangeException,
    /// with nothing grown, for a row outside the table, a negative column or
    /// one past what flat indices can number.
    virtual void SetReference(int row, int column, ReferenceTarget* target) = 0;
    /// Makes a reference from the object to target at (row, column), growing
    /// the rows as needed; REF_FAIL for a place outside the table or a
    /// target the host refuses.
    virtual RefResult MakeRefByID(Interval interval, int row, int column, ReferenceTarget* target) = 0;
    /// Puts target at (row, column) through the host's reference calls; with
    /// deleteOld the old target may be deleted when nothing else refers to
    /// it. REF_FAIL, with the old reference kept, for a target that depends
    /// on the object or would nest too deep.
    virtual RefResult ReplaceReference(int row, int column, ReferenceTarget* target, int deleteOld) = 0;
    /// Drops the reference at (row, column), leaving null; REF_FAIL for a
    /// place outside the table.
    virtual RefResult DeleteReference(int row, int column) = 0;
    /// Whether the reference at (row, column) may be handed to another maker.
    virtual int CanTransferReference(int row, int column) = 0;
    /// Finds target, rows first, and answers whether it is in the table;
    /// row and column are left alone when it is absent.
    virtual bool FindRef(ReferenceTarget* target, int& row, int& column) = 0;
    /// Makes to's references, every flat index, clones (through remap) of
    /// this object's; nothing for a null to.
    virtual void CloneRefs(ReferenceMaker* to, RemapDir& remap) = 0;

protected:
    ~IRefArray() = default;
};

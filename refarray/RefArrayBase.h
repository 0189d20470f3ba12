// RefArrayBase: a shape object whose references, after the shape's own, form
// a table of rows and columns.
#pragma once

#include "export/CompositeExport.h"
#include "host/objects/Object.h"
#include "refarray/IRefArray.h"

/// A shape object whose references, after the shape's own, form a table of
/// rows and columns. Flat index A + c * R + r is row r, column c (R rows,
/// A = ArrayOffset(), here 1), so appending a column appends R references at
/// the end and keeps every existing index. The derived class owns the rows
/// and says how they grow (NumRefRows, EnlargeAndInitializeArrays, RefRow).
/// @ingroup refarray
class COMPOSITE_API RefArrayBase : public ShapeObject, public IRefArray {
public:
    /// An object with an empty table.
    RefArrayBase();
    ~RefArrayBase() override;

    // IRefArray
    int NumRefCols() const override;
    int NumRefRows() const override = 0;
    void EnlargeAndInitializeArrays(int columns) override = 0;
    const Tab<ReferenceTarget*>& RefRow(int row) const override = 0;
    Tab<ReferenceTarget*>& RefRow(int row) override = 0;

protected:
    int TotalRefs() const override;

public:
    IRefArray* InnerArray() const override;
    int InnerArrayStart() const override;

protected:
    int InnerArrays() const override;
    int Remap(int row, int column) const override;
    int ArrayOffset() const override;

public:
    bool IsSubArrayIndex(int i) override;

protected:
    ReferenceTarget* GetSubArrayReference(int i) override;
    void SetSubArrayReference(int i, ReferenceTarget* target) override;

public:
    ReferenceTarget* GetReference(int row, int column) override;
    void SetReference(int row, int column, ReferenceTarget* target) override;
    RefResult MakeRefByID(Interval interval, int row, int column, ReferenceTarget* target) override;
    RefResult ReplaceReference(int row, int column, ReferenceTarget* target, int deleteOld) override;
    RefResult DeleteReference(int row, int column) override;
    int CanTransferReference(int row, int column) override;
    bool FindRef(ReferenceTarget* target, int& row, int& column) override;
    void CloneRefs(ReferenceMaker* to, RemapDir& remap) override;

    /// SHAPE_CLASS_ID.
    SClass_ID SuperClassID() override;
    /// This object as an IRefArray for I_REFARRAY, else what the shape answers.
    void* GetInterface(ULONG id) override;
    /// The shape's own sub-animatable, then one per table entry, in flat order.
    int NumSubs() override;
    /// Sub-animatable i: the shape's own for 0, else the table entry of flat
    /// index i (null for an empty entry).
    Animatable* SubAnim(int i) override;
    /// "Row r, Column c" for a table entry, the shape's own name for 0.
    WStr SubAnimName(int i) override;
    /// ArrayOffset() plus one per table entry.
    int NumRefs() override;
    /// Reference i by flat index: the shape's own below ArrayOffset(), else
    /// its table entry. i must be below NumRefs().
    ReferenceTarget* GetReference(int i) override;
    /// "Object"; derived classes name themselves.
    const wchar_t* GetObjectName() override;
    /// "Shape", the name a new node of this object starts from.
    void InitNodeName(WStr& s) override;
    /// node itself: the table's entries have no nodes of their own here.
    INode* GetBranchINode(TimeValue t, INode* node, int i, bool selectedOnly = true) override;
    /// Whether the shape makes texture coordinates on channel 1 (the only
    /// channel it has); 0 for any other.
    int HasUVW(int mapChannel) override;
    /// Whether the shape makes texture coordinates on channel 1.
    int HasUVW() override;
    /// Switches channel 1's generated coordinates; other channels are ignored.
    void SetGenUVW(int mapChannel, BOOL sw) override;
    /// Switches channel 1's generated coordinates.
    void SetGenUVW(BOOL sw) override;
    /// The number of map channels in use.
    int NumMapsUsed() override;

    // The host's reference operations by flat index stay reachable beside
    // the row/column forms.
    /// The host's form by flat index, beside the row/column one.
    using ReferenceMaker::CanTransferReference;
    /// The host's form by flat index, beside the row/column one.
    using ReferenceMaker::DeleteReference;
    /// The host's form by flat index, beside the row/column one.
    using ReferenceMaker::MakeRefByID;
    /// The host's form by flat index, beside the row/column one.
    using ReferenceMaker::ReplaceReference;

protected:
    /// Splits a flat index into (row, column); false, with both left alone,
    /// for the object's own references below ArrayOffset().
    bool RowColumnIndex(int i, int& row, int& column);

private:
    // The flat index of (row, column); false for a row outside the table, a
    // negative column or a column past what flat indices can number.
    bool FlatIndex(int row, int column, int& flat) const;
    // RefRow(row), or the host's Tab range error for a row outside the table.
    Tab<ReferenceTarget*>& CheckedRow(int row);

protected:
    /// The host's flat store: the object's own references, else the
    /// row/column SetReference.
    void SetReference(int i, ReferenceTarget* target) override;
};

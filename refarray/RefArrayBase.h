// RefArrayBase: a shape object whose references, after the shape's own, form
// a table of rows and columns. Flat index A + c * R + r is row r, column c
// (R rows, A = ArrayOffset()), so appending a column appends R references at
// the end and keeps every existing index. The derived class owns the rows and
// says how they grow.
#pragma once

#include "host/objects/Object.h"
#include "export/CompositeExport.h"
#include "refarray/IRefArray.h"

class COMPOSITE_API RefArrayBase : public ShapeObject, public IRefArray {
public:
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

    // The host's object operations.
    SClass_ID SuperClassID() override;
    void* GetInterface(ULONG id) override;
    int NumSubs() override;
    Animatable* SubAnim(int i) override;
    WStr SubAnimName(int i) override;
    int NumRefs() override;
    ReferenceTarget* GetReference(int i) override;
    const wchar_t* GetObjectName() override;
    void InitNodeName(WStr& s) override;
    INode* GetBranchINode(TimeValue t, INode* node, int i, bool selectedOnly = true) override;
    int HasUVW(int mapChannel) override;
    int HasUVW() override;
    void SetGenUVW(int mapChannel, BOOL sw) override;
    void SetGenUVW(BOOL sw) override;
    int NumMapsUsed() override;

    // The host's reference operations by flat index stay reachable beside
    // the row/column forms.
    using ReferenceMaker::CanTransferReference;
    using ReferenceMaker::DeleteReference;
    using ReferenceMaker::MakeRefByID;
    using ReferenceMaker::ReplaceReference;

protected:
    // Splits a flat index into (row, column); false for the base's own references.
    bool RowColumnIndex(int i, int& row, int& column);

private:
    // The flat index of (row, column); false for a row outside the table, a
    // negative column or a column past what flat indices can number.
    bool FlatIndex(int row, int column, int& flat) const;
    // RefRow(row), or the host's Tab range error for a row outside the table.
    Tab<ReferenceTarget*>& CheckedRow(int row);

protected:
    // The host's flat store: the base's own references, else the row/column
    // SetReference.
    void SetReference(int i, ReferenceTarget* target) override;
};

// IParamBlock: the older kind of parameter block, a numbered row of constant
// integer or float parameters that a modifier or an object keeps its settings
// in (as one of its references). A change while the hold is holding puts an
// undo record, and every change tells the dependents (REFMSG_CHANGE, all
// parts). Reading an integer parameter as a float, or a float one as an
// integer (truncated, clamped to the int range, NaN as 0), converts it.
#pragma once

#include "host/refs/Reference.h"

#include <vector>

class ClassDesc;

// Parameter types of a block description; stored values, never renumber.
constexpr int TYPE_FLOAT = 0;
constexpr int TYPE_INT = 1;

class HOST_API ParamBlockDesc {
public:
    int type = TYPE_FLOAT;
};

constexpr ULONG PARAMBLOCK_CLASS_ID = 0x5ab1e010;
constexpr Class_ID paramBlockClassID(PARAMBLOCK_CLASS_ID, 0);

class HOST_API IParamBlock : public ReferenceTarget {
public:
    // count parameters of the types desc gives, every value 0; an empty
    // block for a null desc or a count below 1.
    IParamBlock(const ParamBlockDesc* desc, int count);
    ~IParamBlock() override;

    Class_ID ClassID() override;
    SClass_ID SuperClassID() override;
    void GetClassName(WStr& s) const override;
    RefResult NotifyRefChanged(const Interval& changeInt, RefTargetHandle hTarget, PartID& partID, RefMessage message,
                               BOOL propagate) override;
    ReferenceTarget* Clone(RemapDir& remap) override;
    // Chunk 0x0500: int32 count, then per parameter int32 type and its
    // 4-byte value. A block whose data does not load keeps what it had.
    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;

    int NumParams() const { return static_cast<int>(params_.size()); }
    // The type of parameter i; -1 outside the block.
    int GetParameterType(int i) const;
    // The parameters are constant, so ivalid is left as it is. FALSE (v
    // untouched) for an index outside the block.
    BOOL GetValue(int i, TimeValue t, int& v, Interval& ivalid);
    BOOL GetValue(int i, TimeValue t, float& v, Interval& ivalid);
    // Stored in the parameter's own type. FALSE for an index outside the block.
    BOOL SetValue(int i, TimeValue t, int v);
    BOOL SetValue(int i, TimeValue t, float v);

    // A parameter: its type and its value in that type (the other field unused).
    struct Param {
        int type = TYPE_FLOAT;
        int i = 0;
        float f = 0.0f;
    };
    // Host internal: sets parameter i back (undo, redo) and tells the
    // dependents, without recording.
    void RestoreParam(int i, const Param& value);

private:
    BOOL Set(int i, const Param& value);

    std::vector<Param> params_;
};

// A new block of count parameters described by desc, owned by the caller
// until something refers to it.
HOST_API IParamBlock* CreateParameterBlock(const ParamBlockDesc* desc, int count);
// The class descriptor of parameter blocks (registered with the ClassDirectory).
HOST_API ClassDesc* GetParamBlockDescriptor();

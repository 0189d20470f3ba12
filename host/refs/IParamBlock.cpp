/*
 * Keeps a row of constant int or float parameters, converts them on reading and writing, and saves
 * and loads them as one chunk. Both SetValue overloads convert into the parameter's own type and
 * end in Set, which records the change if the hold is holding, stores it and tells the dependents.
 * Undo and redo come back through RestoreParam, which stores and tells but records nothing. Load
 * replaces the whole row without a record or a message to the dependents. A static object
 * registers the class descriptor at start-up.
 */
#include "host/refs/IParamBlock.h"

#include "host/foundation/ILoad.h"
#include "host/foundation/ISave.h"
#include "host/refs/ClassDesc.h"
#include "host/refs/Hold.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

namespace {

// Stored chunk id: never renumber.
constexpr USHORT kParamsChunk = 0x0500;

class ParamBlockClassDesc : public ClassDesc {
public:
    // Starts with no parameters; Load sizes the row from the stored count.
    void* Create(BOOL) override { return new IParamBlock(nullptr, 0); }
    const wchar_t* ClassName() override { return L"Parameter Block"; }
    SClass_ID SuperClassID() override { return REF_TARGET_CLASS_ID; }
    Class_ID ClassID() override { return paramBlockClassID; }
};

ParamBlockClassDesc descriptor;

// Must stay below descriptor: statics of one source file are constructed in order, so the
// descriptor is complete when its address is registered.
struct Registration {
    Registration() { ClassDirectory::Get().Register(&descriptor); }
} registration;

// The undo record of one parameter change; it pins the block.
class ParamRestore : public RestoreObj {
public:
    // Holds whole copies of the parameter from both sides of the change, so undo and redo need
    // nothing from the block's present state. The pin keeps the reference system from deleting an
    // unreferenced block while this record may still need it.
    ParamRestore(IParamBlock* block, int index, const IParamBlock::Param& before, const IParamBlock::Param& after)
        : block_(block), index_(index), before_(before), after_(after) {
        HoldPin(block_);
    }
    // After TargetDestroyed block_ is null, which HoldUnpin ignores. Otherwise releasing the last
    // pin may delete the block, if it was only waiting for that.
    ~ParamRestore() override { HoldUnpin(block_); }
    void Restore(int) override {
        if (block_) block_->RestoreParam(index_, before_);
    }
    void Redo() override {
        if (block_) block_->RestoreParam(index_, after_);
    }
    WStr Description() override { return WStr(L"Parameter value"); }
    void TargetDestroyed(ReferenceTarget* t) override {
        if (t == block_) block_ = nullptr;
    }

private:
    IParamBlock* block_;
    int index_;
    IParamBlock::Param before_;
    IParamBlock::Param after_;
};

}  // namespace

IParamBlock::IParamBlock(const ParamBlockDesc* desc, int count) {
    if (!desc || count < 1) return;
    params_.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) params_[static_cast<std::size_t>(i)].type = desc[i].type;
}

IParamBlock::~IParamBlock() = default;

Class_ID IParamBlock::ClassID() { return paramBlockClassID; }
SClass_ID IParamBlock::SuperClassID() { return REF_TARGET_CLASS_ID; }
void IParamBlock::GetClassName(WStr& s) const { s = L"ParamBlock"; }

RefResult IParamBlock::NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage, BOOL) {
    return REF_SUCCEED;
}

// The values are copied directly, not through SetValue, so cloning makes no undo record and sends
// no message.
ReferenceTarget* IParamBlock::Clone(RemapDir& remap) {
    auto* clone = new IParamBlock(nullptr, 0);
    clone->params_ = params_;
    BaseClone(this, clone, remap);
    return clone;
}

int IParamBlock::GetParameterType(int i) const {
    return i >= 0 && i < NumParams() ? params_[static_cast<std::size_t>(i)].type : -1;
}

namespace {
// A float read as an int: truncated, clamped to the int range, NaN as 0. A
// block loaded from a file may hold any float.
int ToInt(float f) {
    if (!(f == f)) return 0;
    // 2147483648.0f is 2^31, exact as a float, while the greatest int is not; hence the test with
    // >= against one past the range. Casting a float outside the range would be undefined. Within
    // it the cast drops the fraction: -2.7 gives -2.
    if (f >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (f <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(f);
}
}  // namespace

BOOL IParamBlock::GetValue(int i, TimeValue, int& v, Interval&) {
    if (i < 0 || i >= NumParams()) return 0;
    const Param& p = params_[static_cast<std::size_t>(i)];
    v = p.type == TYPE_INT ? p.i : ToInt(p.f);
    return 1;
}

BOOL IParamBlock::GetValue(int i, TimeValue, float& v, Interval&) {
    if (i < 0 || i >= NumParams()) return 0;
    const Param& p = params_[static_cast<std::size_t>(i)];
    // A float holds whole numbers exactly only up to 2^24: a stored 16777217 reads as 16777216.
    v = p.type == TYPE_INT ? static_cast<float>(p.i) : p.f;
    return 1;
}

BOOL IParamBlock::SetValue(int i, TimeValue, int v) {
    if (i < 0 || i >= NumParams()) return 0;
    Param p = params_[static_cast<std::size_t>(i)];
    if (p.type == TYPE_INT)
        p.i = v;
    else
        p.f = static_cast<float>(v);
    return Set(i, p);
}

BOOL IParamBlock::SetValue(int i, TimeValue, float v) {
    if (i < 0 || i >= NumParams()) return 0;
    Param p = params_[static_cast<std::size_t>(i)];
    if (p.type == TYPE_INT)
        p.i = ToInt(v);
    else
        p.f = v;
    return Set(i, p);
}

// Takes an index its callers have already checked. Setting an equal value still records and
// notifies.
BOOL IParamBlock::Set(int i, const Param& value) {
    Param& slot = params_[static_cast<std::size_t>(i)];
    // Before the store, while slot still holds the old value for the record to copy; if allocating
    // or putting the record throws, the parameter is unchanged.
    if (theHold.Holding()) theHold.Put(new ParamRestore(this, i, slot, value));
    slot = value;
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    return 1;
}

void IParamBlock::RestoreParam(int i, const Param& value) {
    // The row may have become shorter since the record was made, as a Load replaces it; such a
    // record then does nothing.
    if (i < 0 || i >= NumParams()) return;
    Param& param = params_[static_cast<std::size_t>(i)];
    const Param was = param;
    param = value;
    try {
        // Told after the store, so that a dependent reading the block meanwhile gets the new
        // value.
        NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    } catch (...) {
        param = was;  // an undo or redo that fails changes nothing
        throw;
    }
}

// The layout has a fixed size: three parameters take 4 + 3 * 8 = 28 bytes. The first failing write
// ends the loop, but the chunk is closed all the same and the earlier error is the one answered.
IOResult IParamBlock::Save(ISave* isave) {
    isave->BeginChunk(kParamsChunk);
    unsigned long written = 0;
    const auto count = static_cast<std::int32_t>(params_.size());
    IOResult res = isave->Write(&count, sizeof count, &written);
    for (const Param& p : params_) {
        if (res != IO_OK) break;
        const std::int32_t type = p.type;
        unsigned char value[4];
        if (p.type == TYPE_INT) {
            const std::int32_t i = p.i;
            std::memcpy(value, &i, sizeof value);
        } else {
            std::memcpy(value, &p.f, sizeof value);
        }
        res = isave->Write(&type, sizeof type, &written);
        if (res == IO_OK) res = isave->Write(value, sizeof value, &written);
    }
    const IOResult closed = isave->EndChunk();
    return res != IO_OK ? res : closed;
}

IOResult IParamBlock::Load(ILoad* iload) {
    // The 4-byte type plus the 4-byte value that Save writes for each parameter; change them
    // together.
    constexpr std::size_t kParamSize = 8;
    while (iload->PeekNextChunkID() != 0) {
        IOResult res = iload->OpenChunk();
        if (res != IO_OK) return res;
        if (iload->CurChunkID() == kParamsChunk) {
            unsigned long read = 0;
            std::int32_t count = 0;
            res = iload->Read(&count, sizeof count, &read);
            // Checked before the vector is sized, so that a damaged count cannot ask for a huge
            // allocation. With 20 bytes remaining, 20 / 8 allows 2 parameters and a count of 3
            // fails. Dividing the remainder, not multiplying the count, avoids overflow.
            if (res == IO_OK && (count < 0 || static_cast<std::size_t>(count) > iload->RemainingInChunk() / kParamSize))
                res = iload->Fail(WStr(L"a parameter block counts more parameters than it holds"));
            std::vector<Param> loaded(res == IO_OK ? static_cast<std::size_t>(count) : 0);
            for (Param& p : loaded) {
                if (res != IO_OK) break;
                std::int32_t type = 0;
                unsigned char value[4];
                res = iload->Read(&type, sizeof type, &read);
                if (res == IO_OK) res = iload->Read(value, sizeof value, &read);
                // Needed because the rest of the class takes every type other than TYPE_INT as a
                // float.
                if (res == IO_OK && type != TYPE_INT && type != TYPE_FLOAT)
                    res = iload->Fail(WStr(L"a parameter block holds a parameter of an unknown type"));
                if (res != IO_OK) break;
                p.type = type;
                if (type == TYPE_INT) {
                    std::int32_t i = 0;
                    std::memcpy(&i, value, sizeof i);
                    p.i = i;
                } else {
                    std::memcpy(&p.f, value, sizeof p.f);
                }
            }
            // The row is replaced only once every parameter has been read; a failure part way
            // leaves the old one. A count of 0 is valid and empties the block.
            if (res == IO_OK) params_ = std::move(loaded);
        }
        // Also reached for chunks of other ids, which are closed unread, and after a failed read,
        // whose error is answered before one from closing.
        const IOResult closed = iload->CloseChunk();
        if (res != IO_OK) return res;
        if (closed != IO_OK) return closed;
    }
    return IO_OK;
}

IParamBlock* CreateParameterBlock(const ParamBlockDesc* desc, int count) { return new IParamBlock(desc, count); }

ClassDesc* GetParamBlockDescriptor() { return &descriptor; }

// Sample plug-in classes and scenes for the file tests, the fuzz target and
// the seed corpus: a geometry object with data of its own and one reference
// slot, a composite with a class ID of its own, their class descriptors, and
// a few scenes that use every kind of chunk. Free of GoogleTest, so that the
// fuzz target can build it too.
#pragma once

#include "host/objects/Object.h"
#include "simplecomposite/SimpleComposite.h"

#include <vector>

class Scene;

namespace samples {

// A geometry object with a size and a tag, and one reference slot (to
// another object, as a modifier would have).
class SampleObject : public GeomObject {
public:
    static constexpr Class_ID kClassID{0x7E570001, 1};

    explicit SampleObject(int size = 0) : size_(size) {}
    ~SampleObject() override;

    Class_ID ClassID() override { return kClassID; }
    void GetClassName(WStr& s) const override { s = L"SampleObject"; }
    int NumRefs() override { return 1; }
    ReferenceTarget* GetReference(int i) override { return i == 0 ? inner_ : nullptr; }
    ReferenceTarget* Clone(RemapDir& remap) override;
    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;

    int Size() const { return size_; }
    void SetSize(int size) { size_ = size; }
    ReferenceTarget* Inner() const { return inner_; }
    void Refer(ReferenceTarget* target) { ReplaceReference(0, target); }

protected:
    void SetReference(int i, RefTargetHandle target) override {
        if (i == 0) inner_ = target;
    }

private:
    int size_;
    ReferenceTarget* inner_ = nullptr;
};

// A plug-in's composite: SimpleComposite under a class ID of its own, with
// its stored state open to the tests.
class SampleComposite : public SimpleComposite {
public:
    static constexpr Class_ID kClassID{0x7E570002, 1};

    Class_ID ClassID() override { return kClassID; }

    NameTab& Names() { return componentNames; }
    BitArray& Hidden() { return hiddenBits; }
    BitArray& Selected() { return selBits; }
    unsigned int& OperandFlags() { return operandFlags; }
    MtlID& AssignedMtlID() { return assignedMtlID; }
    static bool LoadInProgress() { return loadInProgress; }
};

// Registers the descriptors of the sample classes, and one for SimpleLeaf,
// with the class directory (again on every call: a repeat changes nothing).
void RegisterSampleClasses();

// Appends a component made of object, a fixed transform at (x, 0, 0) and name
// (null for none) to the composite through its reference rows; answers its
// column.
int AppendComponent(SimpleComposite& composite, Object* object, float x, const wchar_t* name);

// Fills scene with sample scene number variant (0 .. kSampleScenes - 1):
// nested composites, holes, shared objects, null names, hidden flags, a
// material ID, a node hierarchy, shape settings, leaves between them, and
// components of every geometry kind under material modifiers.
constexpr int kSampleScenes = 5;
void BuildSampleScene(Scene& scene, int variant);

// The scene saved into a buffer.
std::vector<unsigned char> SaveSceneBytes(Scene& scene);

}  // namespace samples

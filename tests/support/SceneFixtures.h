// Shared helpers for the tests of scene nodes, the node walkers and component
// management: plain scene objects and a modifier pipeline stand-in, a maker
// that logs what it is told, a composite whose protected state tests may
// read, snapshots of a composite and of the scene for undo and redo checks,
// and a fixture that leaves the scene, the hold and the editing state clean.
#pragma once

#include "host/app/CoreInterface.h"
#include "host/app/IObjParam.h"
#include "host/objects/Object.h"
#include "host/refs/Hold.h"
#include "host/scene/Control.h"
#include "host/scene/INode.h"
#include "host/scene/Scene.h"
#include "simplecomposite/SimpleComposite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scenetest {

// A piece of geometry with a label; clones copy the label.
class Solid : public GeomObject {
public:
    explicit Solid(const wchar_t* label = L"solid", int* destroyed = nullptr) : label_(label), destroyed_(destroyed) {}
    ~Solid() override;
    const wchar_t* GetObjectName() override { return label_.c_str(); }
    ReferenceTarget* Clone(RemapDir& remap) override;

private:
    std::wstring label_;
    int* destroyed_;
};

// One reference slot for a test maker.
template <class Base>
class OneSlot : public Base {
public:
    int NumRefs() override { return 1; }
    ReferenceTarget* GetReference(int i) override { return i == 0 ? slot_ : nullptr; }

protected:
    void SetReference(int i, RefTargetHandle target) override {
        if (i == 0) slot_ = target;
    }
    // Lets the slot go without delete intent and unrecorded: watching is not owning.
    void LetGo() {
        theHold.Suspend();
        this->ReplaceReference(0, nullptr, 0);
        theHold.Resume();
    }

    ReferenceTarget* slot_ = nullptr;
};

// A modifier pipeline over a base object: it refers to the object below it
// and answers that object's base as its own.
class Pipeline : public OneSlot<Object> {
public:
    explicit Pipeline(Object* below);
    ~Pipeline() override;
    SClass_ID SuperClassID() override { return GEN_DERIVOB_CLASS_ID; }
    Object* FindBaseObject() override;
};

// A maker referring to one target and logging the messages it receives.
class Watcher : public OneSlot<ReferenceMaker> {
public:
    struct Message {
        RefMessage message;
        PartID part;
    };
    explicit Watcher(ReferenceTarget* target);
    ~Watcher() override;
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID& part, RefMessage message, BOOL) override;
    int Count(RefMessage message, PartID part) const;

    std::vector<Message> messages;
};

// A composite whose component state tests may read, and which counts the
// refills of its component list (with the selection each one saw).
class EditableComposite : public SimpleComposite {
public:
    using SimpleComposite::ambientTM;
    using SimpleComposite::componentNames;
    using SimpleComposite::hiddenBits;
    using SimpleComposite::objValid;
    using SimpleComposite::selBits;

    void SetupUI2() override;

    int refills = 0;
    std::vector<BitArray> selectionAtRefill;
};

// Success when a and b agree to within eps in every entry.
::testing::AssertionResult SameTM(const Matrix3& a, const Matrix3& b, float eps = 1e-4f);

// One column of a composite, as undo and redo must bring it back.
struct Column {
    ReferenceTarget* object = nullptr;
    ReferenceTarget* control = nullptr;
    bool named = false;
    std::wstring name;
    bool selected = false;
    bool hidden = false;
    Matrix3 tm;  // the controller's value at time 0 (identity without one)
    bool operator==(const Column& o) const;
};

struct CompositeState {
    std::vector<Column> columns;
    bool operator==(const CompositeState& o) const { return columns == o.columns; }
    bool operator!=(const CompositeState& o) const { return !(*this == o); }
};

CompositeState Capture(EditableComposite& composite);
void PrintTo(const CompositeState& state, std::ostream* os);

// One node of the scene, in scene order.
struct NodeState {
    INode* node = nullptr;
    std::wstring name;
    ReferenceTarget* object = nullptr;
    ReferenceTarget* control = nullptr;
    INode* parent = nullptr;
    std::vector<INode*> children;
    Matrix3 tm;  // node transform at time 0
    bool operator==(const NodeState& o) const;
};

struct SceneState {
    std::vector<NodeState> nodes;
    bool operator==(const SceneState& o) const { return nodes == o.nodes; }
    bool operator!=(const SceneState& o) const { return !(*this == o); }
};

SceneState CaptureScene();
void PrintTo(const SceneState& state, std::ostream* os);

// The scene, the hold, the time, the animate switch and the editing state
// start and end clean.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static Scene& TheScene() { return GetCOREInterface()->GetScene(); }
    static IObjParam* Editing() { return GetEditingInterface(); }
    // A top-level node showing object, named name, at tm.
    static INode* MakeNode(Object* object, const wchar_t* name, const Matrix3& tm = Matrix3());
    // A composite shown by a new node at tm; the node is returned in node.
    static EditableComposite* MakeComposite(INode** node = nullptr, const wchar_t* name = L"Block",
                                            const Matrix3& tm = Matrix3());
    // Adds object as a component named name at tm (relative to the composite).
    static int AddPart(SimpleComposite& composite, Object* object, const wchar_t* name, const Matrix3& tm = Matrix3());
    // Component i's transform relative to its composite at time t.
    static Matrix3 PartTM(SimpleComposite& composite, int i, TimeValue t = 0);
};

}  // namespace scenetest

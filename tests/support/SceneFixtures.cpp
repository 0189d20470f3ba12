/*
 * Builds scenes of nodes and composites for tests and takes snapshots that can be compared before
 * and after an undo or redo. Capture and CaptureScene read the state into plain structs, whose
 * operators compare pointers by address and matrices with a tolerance. The PrintTo functions make
 * a failed comparison readable. The fixture clears the hold, scene, time, animate switch and
 * editing interface around each test.
 */
#include "support/SceneFixtures.h"

#include "host/refs/RemapDir.h"
#include "host/scene/SetXFormPacket.h"
#include "refarray/IRefArray.h"

#include <ostream>
#include <sstream>

namespace scenetest {

namespace {
// Characters from 128 up become a question mark, so the output stays plain ASCII whatever the name
// holds.
std::string Narrow(const std::wstring& s) {
    std::string out;
    for (wchar_t c : s) out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

// Prints the four rows in order with the translation last; identity gives [1,0,0 | 0,1,0 | 0,0,1 |
// 0,0,0].
void PrintMatrix(const Matrix3& m, std::ostream* os) {
    *os << "[";
    for (int r = 0; r < 4; ++r) *os << (r ? " | " : "") << m[r].x << "," << m[r].y << "," << m[r].z;
    *os << "]";
}
}  // namespace

::testing::AssertionResult SameTM(const Matrix3& a, const Matrix3& b, float eps) {
    if (a.Equals(b, eps)) return ::testing::AssertionSuccess();
    std::ostringstream os;
    PrintMatrix(a, &os);
    os << " and ";
    PrintMatrix(b, &os);
    return ::testing::AssertionFailure() << os.str() << " differ";
}

Solid::~Solid() {
    // Clones receive the same counter, so it counts the deaths of the whole family. The counter
    // must outlive them all.
    if (destroyed_) ++*destroyed_;
}

ReferenceTarget* Solid::Clone(RemapDir& remap) {
    auto* clone = new Solid(label_.c_str(), destroyed_);
    BaseClone(this, clone, remap);
    return clone;
}

Pipeline::Pipeline(Object* below) { ReplaceReference(0, below); }

// Gives up the reference before the object goes, so that the object below is not left with a
// dependent that no longer exists.
Pipeline::~Pipeline() { DeleteAllRefsFromMe(); }

// Stacked pipelines are followed down by recursion until an object answers for itself. With an
// empty slot the pipeline is its own base.
Object* Pipeline::FindBaseObject() {
    auto* below = dynamic_cast<Object*>(slot_);
    return below ? below->FindBaseObject() : this;
}

Watcher::Watcher(ReferenceTarget* target) { ReplaceReference(0, target, 0); }

// Goes through LetGo, so that no undo record is made for a watcher that is being destroyed.
Watcher::~Watcher() { LetGo(); }

RefResult Watcher::NotifyRefChanged(const Interval&, RefTargetHandle, PartID& part, RefMessage message, BOOL) {
    messages.push_back({message, part});
    return REF_SUCCEED;
}

// The part mask must match exactly; an overlap is not enough. A message with mask 3 is not counted
// when 1 is asked for.
int Watcher::Count(RefMessage message, PartID part) const {
    int n = 0;
    for (const Message& m : messages) n += m.message == message && m.part == part ? 1 : 0;
    return n;
}

void EditableComposite::SetupUI2() {
    ++refills;
    // Stores a copy, so later selection changes do not alter what an earlier refill saw.
    selectionAtRefill.push_back(selBits);
}

// Objects and controllers must be the very same instances, so an undo that puts back an equal copy
// does not pass.
bool Column::operator==(const Column& o) const {
    return object == o.object && control == o.control && named == o.named && name == o.name && selected == o.selected &&
           hidden == o.hidden && tm.Equals(o.tm, 1e-4f);
}

CompositeState Capture(EditableComposite& composite) {
    CompositeState state;
    // Seen as an array, the composite has its objects in row 0 and its controllers in row 1, with
    // one column a component.
    IRefArray& rows = composite;
    for (int i = 0; i < composite.NumRefCols(); ++i) {
        Column c;
        c.object = rows.GetReference(0, i);
        c.control = rows.GetReference(1, i);
        const wchar_t* name = composite.ComponentName(i);
        // Kept apart from the text, because a null name and an empty one would both be stored as
        // an empty string.
        c.named = name != nullptr;
        c.name = name ? name : L"";
        c.selected = composite.IsSubObjSelected(i);
        c.hidden = composite.IsSubObjHidden(i);
        if (auto* control = static_cast<Control*>(c.control)) {
            Interval valid = FOREVER;
            // A relative read applies the controller's value to the matrix passed in. That matrix
            // starts as identity, so what comes out is the controller's value alone.
            control->GetValue(0, &c.tm, valid, CTRL_RELATIVE);
        }
        state.columns.push_back(c);
    }
    return state;
}

void PrintTo(const CompositeState& state, std::ostream* os) {
    *os << state.columns.size() << " columns:";
    for (const Column& c : state.columns) {
        *os << "\n  {" << c.object << " " << c.control << " " << (c.named ? Narrow(c.name) : "<null>")
            << (c.selected ? " sel" : "") << (c.hidden ? " hidden" : "") << " ";
        PrintMatrix(c.tm, os);
        *os << "}";
    }
}

// Children are compared in order, so the same children in a different sequence make two states
// differ.
bool NodeState::operator==(const NodeState& o) const {
    return node == o.node && name == o.name && object == o.object && control == o.control && parent == o.parent &&
           children == o.children && tm.Equals(o.tm, 1e-4f);
}

SceneState CaptureScene() {
    SceneState state;
    Scene& scene = GetCOREInterface()->GetScene();
    for (int i = 0; i < scene.NodeCount(); ++i) {
        INode* node = scene.GetNode(i);
        NodeState n;
        n.node = node;
        n.name = node->GetName();
        n.object = node->GetObjectRef();
        n.control = node->GetTMController();
        n.parent = node->GetParentNode();
        for (int c = 0; c < node->NumberOfChildren(); ++c) n.children.push_back(node->GetChildNode(c));
        n.tm = node->GetNodeTM(0);
        state.nodes.push_back(n);
    }
    return state;
}

void PrintTo(const SceneState& state, std::ostream* os) {
    *os << state.nodes.size() << " nodes:";
    for (const NodeState& n : state.nodes) {
        *os << "\n  {" << n.node << " " << Narrow(n.name) << " obj " << n.object << " ctrl " << n.control << " parent "
            << n.parent << " children " << n.children.size() << " ";
        PrintMatrix(n.tm, os);
        *os << "}";
    }
}

void SceneTest::SetUp() {
    theHold.Reset();
    TheScene().Clear();
    GetCOREInterface()->SetTime(0);
    AnimateOff();
    SimpleComposite::ip = nullptr;
}

void SceneTest::TearDown() {
    SimpleComposite::ip = nullptr;
    AnimateOff();
    GetCOREInterface()->SetTime(0);
    // The hold is emptied before the scene, so that undo records go before the nodes they may
    // refer to.
    theHold.Reset();
    TheScene().Clear();
}

INode* SceneTest::MakeNode(Object* object, const wchar_t* name, const Matrix3& tm) {
    INode* node = TheScene().CreateNode(object, name);
    SetXFormPacket set(idTM, tm);
    node->GetTMController()->SetValue(0, &set);
    return node;
}

EditableComposite* SceneTest::MakeComposite(INode** node, const wchar_t* name, const Matrix3& tm) {
    auto* composite = new EditableComposite();
    INode* made = MakeNode(composite, name, tm);
    if (node) *node = made;
    return composite;
}

int SceneTest::AddPart(SimpleComposite& composite, Object* object, const wchar_t* name, const Matrix3& tm) {
    // Read before the add, since the new component becomes the last column: a composite with three
    // columns answers 3.
    const int n = composite.NumRefCols();
    Matrix3 value = tm;
    Matrix3 identity;
    Matrix3 identity2;
    static_cast<IComponent&>(composite).Add(0, object, WStr(name), value, identity, identity2, nullptr);
    return n;
}

Matrix3 SceneTest::PartTM(SimpleComposite& composite, int i, TimeValue t) {
    Matrix3 tm;
    composite.GetOpTM(t, i, tm, nullptr);
    return tm;
}

}  // namespace scenetest

// An example plug-in: it builds a composite of three components, leaves a
// hole by dropping one component's controller, and walks the components
// forwards and backwards, printing what it finds.
#include "component/ComponentIterator.h"
#include "host/Control.h"
#include "host/Object.h"
#include "simplecomposite/SimpleComposite.h"

#include <cstdio>

namespace {

// The plug-in's own kind of object; a real plug-in would have geometry here.
class Marker : public GeomObject {
public:
    explicit Marker(const wchar_t* kind) : kind_(kind) {}
    const wchar_t* GetObjectName() override { return kind_; }

private:
    const wchar_t* kind_;
};

// A plug-in's composite: it derives from SimpleComposite to fill it.
class Vehicle : public SimpleComposite {
public:
    void AddPart(const wchar_t* name, Object* object, const Point3& at) {
        // Component i is column i: its object is flat reference 1 + 2i, its
        // controller 2 + 2i, and its name entry i.
        const int i = NumRefCols();
        ReplaceReference(1 + 2 * i, object);
        ReplaceReference(2 + 2 * i, new FixedMatrix3Control(TransMatrix(at)));
        componentNames.AddName(name);
    }
};

void Walk(Vehicle& block, ComponentIterator* it, const char* title) {
    std::printf("%s:\n", title);
    if (!it) return;
    for (it->First(); !it->IsDone(); it->Next()) {
        Matrix3 tm;
        block.GetOpTM(0, it->SubObjIndex(), tm, nullptr);
        const Point3 p = tm.GetTrans();
        std::printf("  component %d  %-8ls %-8ls at (%g, %g, %g)\n", it->SubObjIndex(), it->GetComponentName().data(),
                    it->GetComponentObject()->GetObjectName(), static_cast<double>(p.x), static_cast<double>(p.y),
                    static_cast<double>(p.z));
    }
    it->DeleteThis();  // whoever asks for an iterator frees it
}

}  // namespace

int main() {
    auto* block = new Vehicle();
    WStr nodeName;
    block->InitNodeName(nodeName);
    std::printf("a new %ls\n", nodeName.data());

    block->AddPart(L"Wheel", new Marker(L"disc"), Point3(0, 0, 0));
    block->AddPart(L"Axle", new Marker(L"rod"), Point3(1, 0, 0));
    block->AddPart(L"Body", new Marker(L"box"), Point3(0, 2, 1));
    block->AddPart(L"Seat", new Marker(L"box"), Point3(0, 2, 2));
    std::printf("%d columns, %d references\n", block->NumRefCols(), block->NumRefs());

    // Dropping component 1's controller leaves a hole: walks skip it and the
    // other components keep their numbers.
    block->DeleteReference(1, 1);
    Walk(*block, block->MakeIterator(), "forwards");
    Walk(*block, block->MakeReverseIterator(), "backwards");

    // The composite's references own the components: they go with it.
    block->DeleteThis();
    return 0;
}

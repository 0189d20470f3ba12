// The Component level at work. A composite of three boxes stands in a scene
// under a turned node. The example enters the "Component" level, selects two
// boxes with one rectangle drag in a top viewport (the composite's hit test
// logs a hit per box, and SelectSubComponent walks the hit list), moves them
// and turns them about their common centre as the transform gizmo would, and
// clones one of them; the host's scripted user answers "Copy" in the
// "Clone Component Options" dialog. Last it prints the curves of a composite
// of shapes, numbered across its components.
//
// With --timing it then drags one component of a composite of 10^5 boxes
// and prints the time of a drag step and of bringing the combined mesh and
// the local box up to date after it, beside rebuilding them whole.
#include "host/app/IObjParam.h"
#include "host/foundation/AngAxis.h"
#include "host/foundation/Quat.h"
#include "host/graphics/HitRegion.h"
#include "host/objects/ISubObjType.h"
#include "host/objects/ModContext.h"
#include "host/objects/Primitives.h"
#include "host/refs/Hold.h"
#include "host/scene/Control.h"
#include "host/scene/INode.h"
#include "host/scene/Scene.h"
#include "host/scene/SetXFormPacket.h"
#include "host/viewport/SubObjAxisCollector.h"
#include "host/viewport/ViewExp.h"
#include "host/windows/DialogScript.h"
#include "resources/resource.h"
#include "simplecomposite/SimpleComposite.h"

#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

constexpr float kQuarter = 1.57079632679f;

void PrintComponents(SimpleComposite& composite, INode* node) {
    for (int i = 0; i < composite.NumRefCols(); ++i) {
        Matrix3 tm;
        composite.GetOpTM(0, i, tm, nullptr);
        const Point3 world = tm.GetTrans() * node->GetObjectTM(0);
        std::printf("  %-8ls at (%5.2f, %5.2f, %5.2f) in the world%s\n", composite.ComponentName(i), world.x, world.y,
                    world.z, composite.IsSubObjSelected(i) ? "  [selected]" : "");
    }
}

// Component index of the first component of composite showing object, or -1.
int ComponentShowing(SimpleComposite& composite, ReferenceTarget* object, int after) {
    for (int i = after + 1; i < composite.NumRefCols(); ++i)
        if (composite.GetReference(0, i) == object) return i;
    return -1;
}

// Microseconds per run of work, over runs.
template <class Work>
double MicrosecondsEach(int runs, Work work) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i) work();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / runs;
}

// One component of a composite of 10^5 boxes dragged as the transform box
// drags it: each step undoes the last one's records, then moves again.
void PrintDragTiming(Scene& scene) {
    constexpr int kBoxes = 100000, kSteps = 200;
    auto* many = new SimpleComposite();
    scene.CreateNode(many, L"Many");
    IComponent& parts = *many;
    for (int i = 0; i < kBoxes; ++i) {
        Matrix3 at = TransMatrix(Point3(3.0f * static_cast<float>(i % 300), 3.0f * static_cast<float>(i / 300), 0));
        Matrix3 parent, old;
        parts.Add(0, CreateBoxObject(1, 1, 1), WStr(L"Box"), at, parent, old, nullptr);
    }
    theHold.Reset();
    parts.SelectOp(kBoxes / 2, 1);
    const auto update = [&] {
        // Nobody keeps the mesh, as in a drag: the cache is updated in place.
        Mesh combined;
        many->CombineComponentMeshes(0, combined);
        Box3 local;
        many->GetLocalBoundBox(0, nullptr, nullptr, local);
    };
    update();
    many->TransformStart(0);
    theHold.Begin();
    const int mark = theHold.NumOpenRecords();
    Matrix3 partm, axes;
    Point3 offset(0, 0, 0);
    const auto step = [&] {
        theHold.RestoreTo(mark);
        offset.x += 0.01f;
        many->Move(0, partm, axes, offset);
    };
    // The first update after a rebuild also indexes the components by what
    // they refer to; it is timed on its own.
    const double firstUs = MicrosecondsEach(1, [&] {
        step();
        update();
    });
    const double stepUs = MicrosecondsEach(kSteps, step);
    const double updateUs = MicrosecondsEach(kSteps,
                                             [&] {
                                                 step();
                                                 update();
                                             }) -
                            stepUs;
    const double rebuildUs = MicrosecondsEach(5, [&] {
        many->Invalidate(PART_ALL);
        update();
    });
    theHold.Cancel();
    std::printf(
        "\nDragging 1 of %d boxes: %.2f us a step; the combined mesh and local box after it %.2f us "
        "(the first %.0f us), %.0f us rebuilt whole\n",
        kBoxes, stepUs, updateUs, firstUs, rebuildUs);
}

}  // namespace

int main(int argc, char** argv) {
    const bool timing = argc > 1 && std::strcmp(argv[1], "--timing") == 0;
    IObjParam* ip = GetEditingInterface();
    Scene& scene = ip->GetScene();

    // ---- a composite of three boxes, its node turned a quarter about z
    auto* blocks = new SimpleComposite();
    INode* node = scene.CreateNode(blocks, L"Blocks");
    SetXFormPacket place(idTM, RotateZMatrix(kQuarter) * TransMatrix(Point3(0, 0, 1)));
    node->GetTMController()->SetValue(0, &place);
    node->SetSelected(true);
    IComponent& parts = *blocks;
    const float ys[3] = {4, 0, -4};  // turned by the node, they lie along world x at -4, 0, 4
    const wchar_t* names[3] = {L"West", L"Middle", L"East"};
    for (int i = 0; i < 3; ++i) {
        Matrix3 at = TransMatrix(Point3(0, ys[i], 0)), parent, old;
        parts.Add(0, CreateBoxObject(2, 2, 1), WStr(names[i]), at, parent, old, nullptr);
    }

    // ---- the user opens the composite and picks the "Component" level
    SimpleComposite::ip = ip;
    ip->SetCurEditObject(blocks);
    ip->SetSubObjectLevel(1);
    std::printf("Level %d: \"%ls\"\n", blocks->GetSubObjectLevel(), blocks->GetSubObjType(0)->GetName());

    // ---- a rectangle drag over the two boxes at world x = 0 and x = -4
    ViewExp viewport(200, 200);
    viewport.getGW()->setView(TransMatrix(Point3(0, 0, -100)));
    viewport.getGW()->setOrthographic(10.0f);  // 10 pixels a unit, the world origin at the centre
    IPoint2 drag[2] = {{35, 80}, {115, 120}};
    ModContext mc;
    blocks->HitTest(0, node, RECT_RGN, 0, 0, drag, &viewport, &mc);
    blocks->SelectSubComponent(viewport.GetSubObjHitList().First(), 1, 1);
    std::printf("%d hits, %d components selected (undo: \"%ls\")\n", viewport.GetSubObjHitList().Count(),
                blocks->GetSubSelectionCount(), theHold.UndoName(0).data());

    // ---- move them 3 units along world y, then turn them a quarter about their centre
    blocks->TransformStart(0);
    Matrix3 parentTM = node->GetObjectTM(0), worldAxes;
    Point3 offset(0, 3, 0);
    blocks->Move(0, parentTM, worldAxes, offset);
    SubObjAxisCollector gizmo;
    blocks->GetSubObjectCenters(&gizmo, 0, node, nullptr);
    const Point3 centre = gizmo.SelectionCenter();
    Matrix3 aboutCentre = TransMatrix(centre);
    Quat quarter(AngAxis(Point3(0, 0, 1), kQuarter));
    blocks->Rotate(0, parentTM, aboutCentre, quarter);
    std::printf("Moved by (0, 3, 0), turned about (%.2f, %.2f, %.2f):\n", centre.x, centre.y, centre.z);
    PrintComponents(*blocks, node);

    // ---- shift-drag of the east box alone: a clone, made a copy
    blocks->ClearSelection(1);
    IPoint2 onEast{150, 100};  // world (5, 0): the east box's outer edge, which its wireframe shows
    viewport.ClearSubObjHitList();
    blocks->HitTest(0, node, POINT_RGN, 0, 0, &onEast, &viewport, &mc);
    blocks->SelectSubComponent(viewport.GetSubObjHitList().First(), 1, 0);
    blocks->CloneSelSubComponents(0);
    Point3 down(0, -5, 0);
    blocks->Move(0, parentTM, worldAxes, down);
    DialogScript::QueueClick(IDC_CLONE_COPY);  // the user answers the dialog
    DialogScript::QueueClick(IDOK);
    blocks->AcceptCloneSelSubComponents(0);
    const int clone = blocks->NumRefCols() - 1;
    std::printf("Cloned \"%ls\" as \"%ls\", moved 5 down; an object of its own: %s (undo: \"%ls\")\n",
                blocks->ComponentName(2), blocks->ComponentName(clone),
                ComponentShowing(*blocks, blocks->GetReference(0, clone), -1) == clone ? "yes" : "no",
                theHold.UndoName(0).data());
    PrintComponents(*blocks, node);
    ip->SetSubObjectLevel(0);
    ip->SetCurEditObject(nullptr);
    SimpleComposite::ip = nullptr;

    // ---- a composite of shapes: its curves numbered across the components
    auto* outlines = new SimpleComposite();
    scene.CreateNode(outlines, L"Outlines");
    IComponent& shapes = *outlines;
    SplineShape* pair = CreateRectangleShape(4, 4);
    BezierShape circle;
    BuildCircleShape(circle, 1);
    pair->shape += circle;
    Matrix3 here, away = TransMatrix(Point3(10, 0, 0)), parent, old;
    shapes.Add(0, pair, WStr(L"Window"), here, parent, old, nullptr);
    shapes.Add(0, CreateCircleShape(3), WStr(L"Hidden"), here, parent, old, nullptr);
    shapes.Add(0, CreateRectangleShape(2, 6), WStr(L"Door"), away, parent, old, nullptr);
    outlines->HideOp(1, 1);
    std::printf("Composite of shapes: %d curves, %d vertices\n", outlines->NumberOfCurves(),
                outlines->NumberOfVertices(0, -1));
    for (int c = 0; c < outlines->NumberOfCurves(); ++c) {
        const Point3 start = outlines->InterpCurve3D(0, c, 0.0f);
        std::printf("  curve %d: %s, %d pieces, length %6.3f, starts at (%5.2f, %5.2f) in its component\n", c,
                    outlines->CurveClosed(0, c) ? "closed" : "open", outlines->NumberOfPieces(0, c),
                    outlines->LengthOfCurve(0, c), start.x, start.y);
    }
    BezierShape combined;
    outlines->MakeBezier(0, combined);
    std::printf("  MakeBezier: %d splines, the door's first knot at x = %.2f\n", combined.SplineCount(),
                combined.GetSpline(2)->GetKnotPoint(0).x);
    ShapeHierarchy& nesting = outlines->OrganizeCurves(0);
    std::printf("  OrganizeCurves: curve %d lies inside curve %d\n", nesting.hier.GetData(nesting.hier.Count() - 1),
                nesting.hier.GetData(nesting.hier.GetParent(nesting.hier.Count() - 1)));

    theHold.Reset();
    scene.Clear();
    if (timing) PrintDragTiming(scene);
    return 0;
}

/*
 * Fills a composite through its flat reference slots, watches a target for change messages, and
 * measures meshes so that tests can check combined geometry. The fixture empties the hold around
 * each test. Composites and watchers both attach to their targets through ReplaceReference, so the
 * host's reference system knows of them.
 */
#include "support/GeometryFixtures.h"

#include "component/ComponentIterator.h"
#include "host/refs/Hold.h"
#include "host/scene/Control.h"

int GeometryTestComposite::AddComponent(Object* obj, const Matrix3& tm, const wchar_t* name) {
    // Component i is column i: its object is flat reference 1 + 2i, its
    // controller 2 + 2i.
    const int i = NumRefCols();
    // The index i was read before these calls, so both references go to the same new column:
    // component 2 takes references 5 and 6.
    ReplaceReference(1 + 2 * i, obj);
    ReplaceReference(2 + 2 * i, new FixedMatrix3Control(tm));
    while (componentNames.Count() <= i) componentNames.AddName(nullptr);
    // The loop above pads the list with null names, so entry i exists even if earlier columns were
    // added without a name.
    componentNames.SetName(i, name);
    return i;
}

ChangeWatcher::ChangeWatcher(ReferenceTarget* target) { ReplaceReference(0, target, 0); }

// Lets go without deleting: the test owns the target.
ChangeWatcher::~ChangeWatcher() { ReplaceReference(0, nullptr, 0); }

RefResult ChangeWatcher::NotifyRefChanged(const Interval&, RefTargetHandle, PartID& partID, RefMessage message, BOOL) {
    if (message == REFMSG_CHANGE) {
        ++changes;
        parts |= partID;
    }
    return REF_SUCCEED;
}

void GeometryTest::SetUp() { theHold.Reset(); }

// The load flag is static and would otherwise stay on for the next test.
void GeometryTest::TearDown() {
    GeometryTestComposite::SetLoadInProgress(false);
    theHold.Reset();
}

std::vector<int> WalkOrder(SimpleComposite& composite) {
    std::vector<int> order;
    ComponentIterator* it = composite.MakeIterator();
    for (it->First(); !it->IsDone(); it->Next()) order.push_back(it->SubObjIndex());
    it->DeleteThis();
    return order;
}

// Only the newly added mesh gets a matrix, because the running result is already in place. An
// empty list gives an empty mesh.
Mesh PairwiseCombination(const std::vector<const Mesh*>& meshes, const std::vector<Matrix3>& tms) {
    Mesh result;
    for (std::size_t i = 0; i < meshes.size(); ++i) {
        Mesh tmp;
        CombineMeshes(tmp, result, *meshes[i], nullptr, &tms[i], 0);
        result = tmp;
    }
    return result;
}

Ray RayDown(const Point3& p) {
    Ray r;
    r.p = p;
    r.dir = Point3(0, 0, -1);
    return r;
}

Point3 FaceCentre(const Mesh& mesh, int f) {
    const Face& face = mesh.getFace(f);
    return (mesh.getVert(static_cast<int>(face.v[0])) + mesh.getVert(static_cast<int>(face.v[1])) +
            mesh.getVert(static_cast<int>(face.v[2]))) /
           3.0f;
}

float SurfaceArea(const Mesh& mesh) {
    float area = 0.0f;
    for (int f = 0; f < mesh.getNumFaces(); ++f) {
        const Face& face = mesh.getFace(f);
        const Point3& a = mesh.getVert(static_cast<int>(face.v[0]));
        // Half the length of the cross product of two edges: edges (2, 0, 0) and (0, 3, 0) give 3.
        area += 0.5f *
                CrossProd(mesh.getVert(static_cast<int>(face.v[1])) - a, mesh.getVert(static_cast<int>(face.v[2])) - a)
                    .Length();
    }
    return area;
}

// A face whose plane passes through centre fails too, as its product is zero. A mesh without faces
// passes.
bool FacesPointAwayFrom(const Mesh& mesh, const Point3& centre) {
    for (int f = 0; f < mesh.getNumFaces(); ++f)
        if (DotProd(mesh.getFaceNormal(f), FaceCentre(mesh, f) - centre) <= 0.0f) return false;
    return true;
}

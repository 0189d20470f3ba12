// Shared fixtures of the geometry, conversion and notification tests: a
// composite filled through its references (the way a plug-in deriving from
// SimpleComposite fills it) that shows its caches to the tests, a test base
// that leaves the hold clean, and small comparisons of meshes.
#pragma once

#include "host/foundation/Interval.h"
#include "host/foundation/Matrix3.h"
#include "host/foundation/Ray.h"
#include "host/geometry/Mesh.h"
#include "host/objects/Object.h"
#include "simplecomposite/SimpleComposite.h"

#include <gtest/gtest.h>

class GeometryTestComposite : public SimpleComposite {
public:
    // Appends obj as a new component placed by tm with a controller of its
    // own; answers the component's index.
    int AddComponent(Object* obj, const Matrix3& tm = Matrix3(), const wchar_t* name = L"part");
    void SetHidden(int i, bool on = true) { hiddenBits.Set(i, on); }
    void SetSelected(int i, bool on = true) { selBits.Set(i, on); }
    void SetSubObjLevel(int level) { subObjLevel = level; }

    unsigned int OperandFlags() const { return operandFlags; }
    void SetOperandFlags(unsigned int flags) { operandFlags = flags; }
    void SetClassifying(bool on) { classifying = on; }
    const Interval& MeshValid() const { return meshValid; }
    const Interval& ShapeValid() const { return shapeValid; }
    const Interval& ObjValid() const { return objValid; }
    Box3& BBoxCache() { return bboxCache; }
    const Mesh& MeshCache() const { return meshCache; }
    const BezierShape& ShapeCache() const { return shapeCache; }
    Tab<ReferenceTarget*>& Objects() { return componentObjects; }
    Tab<ReferenceTarget*>& Controls() { return componentControls; }

    static void SetLoadInProgress(bool on) { loadInProgress = on; }
};

// Refers to a target (without owning it) and records the changes it
// announces: how many, and the union of their part masks.
class ChangeWatcher : public ReferenceMaker {
public:
    explicit ChangeWatcher(ReferenceTarget* target);
    ~ChangeWatcher() override;
    int NumRefs() override { return 1; }
    ReferenceTarget* GetReference(int) override { return target_; }
    RefResult NotifyRefChanged(const Interval& changeInt, RefTargetHandle hTarget, PartID& partID, RefMessage message,
                               BOOL propagate) override;

    int changes = 0;
    PartID parts = 0;

protected:
    void SetReference(int, RefTargetHandle target) override { target_ = target; }

private:
    ReferenceTarget* target_ = nullptr;
};

// Every test starts and ends with an empty hold.
class GeometryTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// The components' indices in forward walk order.
std::vector<int> WalkOrder(SimpleComposite& composite);
// What combining the meshes in turn, each with its transform, gives: the
// host's pairwise CombineMeshes, the reference for the composite's result.
Mesh PairwiseCombination(const std::vector<const Mesh*>& meshes, const std::vector<Matrix3>& tms);
// A ray from p straight down (along -z).
Ray RayDown(const Point3& p);
// The centre of face f.
Point3 FaceCentre(const Mesh& mesh, int f);
// The sum of the faces' areas.
float SurfaceArea(const Mesh& mesh);
// Every face's normal points away from centre.
bool FacesPointAwayFrom(const Mesh& mesh, const Point3& centre);

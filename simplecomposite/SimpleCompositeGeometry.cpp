// SimpleComposite's combined geometry: the visible components' meshes,
// shapes and render meshes placed by their transforms and merged in
// component order, the caches that keep them, the classification of the
// components as shapes or not, and the answers built on it.
//
// The merged meshes are built by gathering the components' meshes first,
// then sizing the result once and appending each in turn: exactly what
// combining the result so far with each component in turn gives, without
// copying the result at every component or growing it step by step.
//
// Every cache's interval is the intersection of the components' object
// validities and of their transforms' validities, so a cache is never
// reused at a time when a component has moved.
#include "simplecomposite/SimpleComposite.h"

#include "component/ComponentCursor.h"
#include "compositebase/NestingWalk.h"
#include "host/objects/SplineShape.h"
#include "host/objects/TriObject.h"
#include "host/refs/Hold.h"
#include "host/scene/Control.h"
#include "host/scene/INode.h"
#include "simplecomposite/ComponentStep.h"
#include "simplecomposite/GeometryCache.h"

#include <memory>
#include <utility>
#include <vector>

namespace {

using tavlo::ComponentBoxTree;
using tavlo::ComponentCursor;
using tavlo::ComponentRecords;
using tavlo::ComponentStep;
using tavlo::Converted;
using tavlo::NestingWalk;
using tavlo::PlacedBox;

// Classification bits of operandFlags. Stored in scene files: do not renumber.
constexpr unsigned int kClassified = 0x01;
constexpr unsigned int kBaseNotShape = 0x02;
constexpr unsigned int kBaseShape = 0x04;
constexpr unsigned int kComponentNotShape = 0x08;
constexpr unsigned int kComponentShape = 0x10;
constexpr unsigned int kRenderableShape = 0x20;
constexpr unsigned int kAllKinds = kBaseNotShape | kBaseShape | kComponentNotShape | kComponentShape;

// The meshes of a combination, gathered before they are merged, each with
// its placement. Copies of meshes share their storage, so gathering copies
// nothing.
class MeshGathering {
public:
    void Add(const Mesh& mesh, const Matrix3& tm) { parts_.push_back(Part{mesh, tm}); }
    const Mesh& Last() const { return parts_.back().mesh; }

    // Appends the gathered meshes to into, in order, after making room for
    // all of them at once.
    void AppendTo(Mesh& into) const {
        long verts = into.getNumVerts(), faces = into.getNumFaces(), tVerts = into.getNumTVerts(), tvFaces = 0;
        bool mapped = into.mapSupport();
        for (const Part& part : parts_) {
            verts += part.mesh.getNumVerts();
            faces += part.mesh.getNumFaces();
            mapped = mapped || part.mesh.mapSupport();
            // A part without a channel adds one shared texture vertex.
            tVerts += part.mesh.mapSupport() ? part.mesh.getNumTVerts() : 1;
        }
        if (mapped) tvFaces = faces;
        into.Reserve(Clamp(verts), Clamp(faces), mapped ? Clamp(tVerts + 1) : 0, Clamp(tvFaces));
        for (const Part& part : parts_) into.Append(part.mesh, &part.tm);
    }

private:
    struct Part {
        Mesh mesh;
        Matrix3 tm;
    };
    static int Clamp(long n) { return n > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(n); }

    std::vector<Part> parts_;
};

// Marks the classification walk; a walk left by an exception leaves the
// bits unknown rather than half gathered.
class ClassificationGuard {
public:
    ClassificationGuard(bool& classifying, unsigned int& flags) : classifying_(classifying), flags_(flags) {
        classifying_ = true;
        flags_ = 0;
    }
    ClassificationGuard(const ClassificationGuard&) = delete;
    ClassificationGuard& operator=(const ClassificationGuard&) = delete;
    ~ClassificationGuard() {
        if (!done_) flags_ = 0;
        classifying_ = false;
    }
    void Done() {
        flags_ |= kClassified;
        done_ = true;
    }

private:
    bool& classifying_;
    unsigned int& flags_;
    bool done_ = false;
};

// Treats each visible component that evaluates to an object, in component
// order: treat(evaluated object, step).
template <class Treat>
void ForEachVisible(SimpleComposite& composite, const ComponentRecords* records, TimeValue t, Treat treat) {
    for (ComponentCursor walk(composite, records, true); !walk.Done(); walk.Next()) {
        if (walk.Hidden()) continue;
        const ComponentStep step(composite, t, walk);
        if (Object* evaluated = step.Evaluated()) treat(*evaluated, step);
    }
}

// The same, telling treat the component's column too.
template <class Treat>
void ForEachVisibleAt(SimpleComposite& composite, const ComponentRecords* records, TimeValue t, Treat treat) {
    for (ComponentCursor walk(composite, records, true); !walk.Done(); walk.Next()) {
        if (walk.Hidden()) continue;
        const ComponentStep step(composite, t, walk);
        if (Object* evaluated = step.Evaluated()) treat(walk.Index(), *evaluated, step);
    }
}

// Gathers the triangle-mesh conversion of evaluated, placed by tm; answers
// the mesh gathered, or null.
const Mesh* GatherConverted(MeshGathering& parts, Object& evaluated, TimeValue t, const Matrix3& tm) {
    const Converted tri(&evaluated, evaluated.ConvertToType(t, triObjectClassID));
    auto* triObject = dynamic_cast<TriObject*>(tri.get());
    if (!triObject) return nullptr;
    parts.Add(triObject->GetMesh(), tm);
    return &parts.Last();
}

}  // namespace

void SimpleComposite::CombineComponentMeshes(TimeValue t, Mesh& mesh) {
    if (meshValid.InInterval(t)) {
        mesh = meshCache;
        return;
    }
    const NestingWalk level(this);
    if (!level.Allowed()) return;
    // The caller's mesh is overwritten below. Letting go of it first leaves
    // the cache its own storage when the two still share it, so the cache is
    // updated or rebuilt in place.
    mesh.FreeAll();
    if (cache_->UpdateMeshInPlace(t)) {
        mesh = meshCache;
        return;
    }
    // The cache is known again only once it is whole.
    meshValid.SetEmpty();
    cache_->meshLayout.pending.Forget();
    cache_->meshLayout.parts.clear();
    Interval valid = FOREVER;
    // Emptied, not freed: a rebuild of the same size allocates nothing.
    meshCache.Clear();
    MeshGathering parts;
    std::vector<tavlo::MeshPart>& layout = cache_->meshLayout.parts;
    long verts = 0;
    for (ComponentCursor walk(*this, Records(), true); !walk.Done(); walk.Next()) {
        const ComponentStep step(*this, t, walk);
        Object* evaluated = step.Evaluated();
        if (!evaluated) continue;
        valid &= evaluated->ObjectValidity(t);
        valid &= step.PlacementValidity();
        const Mesh* part = GatherConverted(parts, *evaluated, t, step.Placement());
        if (!part) continue;
        layout.push_back(tavlo::MeshPart{walk.Index(), static_cast<int>(verts), part->getNumVerts(),
                                         part->getNumFaces(), part->getNumTVerts(), part->mapSupport()});
        verts += part->getNumVerts();
    }
    parts.AppendTo(meshCache);
    meshValid = valid;
    mesh = meshCache;
    // Laid out for updates in place, unless the vertices outnumber what a
    // part's first vertex can hold.
    if (verts > 0x7FFFFFFF) return;
    cache_->meshLayout.columns = NumRefCols();
    cache_->meshLayout.partOf.assign(static_cast<std::size_t>(cache_->meshLayout.columns), -1);
    for (std::size_t i = 0; i < layout.size(); ++i)
        cache_->meshLayout.partOf[static_cast<std::size_t>(layout[i].column)] = static_cast<int>(i);
    cache_->meshLayout.pending.Start(valid, hiddenBits.Stamp());
}

void SimpleComposite::CombineComponentShapes(TimeValue t, BezierShape& shape) {
    if (shapeValid.InInterval(t)) {
        shape = shapeCache;
        return;
    }
    const NestingWalk level(this);
    if (!level.Allowed()) return;
    shapeValid.SetEmpty();
    Interval valid = FOREVER;
    shape.NewShape();
    shapeCache.NewShape();
    ForEachVisible(*this, Records(), t, [&](Object& evaluated, const ComponentStep& step) {
        const Matrix3 tm = step.Placement();
        const Converted spline(&evaluated, evaluated.ConvertToType(t, splineShapeClassID));
        if (!spline.get()) return;
        valid &= evaluated.ObjectValidity(t);
        valid &= step.PlacementValidity();
        auto* splineShape = dynamic_cast<SplineShape*>(spline.get());
        if (!splineShape) return;
        BezierShape copy(splineShape->GetShape());
        copy.Transform(tm);
        if (shapeCache.SplineCount() > 0)
            shapeCache += copy;
        else
            shapeCache = std::move(copy);
    });
    // Sizing the selections after each component would end in this same
    // state: sized to the whole shape, nothing selected.
    shapeCache.UpdateSels(false);
    shapeCache.ReadyCachedPolyShape();
    shapeValid = valid;
    shape = shapeCache;
}

void SimpleComposite::CombineRenderMeshes(TimeValue t, INode* inode, View& view, Mesh& mesh) {
    const NestingWalk level(this);
    if (!level.Allowed()) return;
    Interval valid = FOREVER;
    mesh.FreeAll();
    MeshGathering parts;
    ForEachVisible(*this, Records(), t, [&](Object& evaluated, const ComponentStep& step) {
        valid &= evaluated.ObjectValidity(t);
        valid &= step.PlacementValidity();
        const Matrix3& tm = step.Placement();
        const SClass_ID superClass = evaluated.SuperClassID();
        if (superClass == GEOMOBJECT_CLASS_ID || superClass == SHAPE_CLASS_ID) {
            auto* geometry = dynamic_cast<GeomObject*>(&evaluated);
            BOOL needDelete = 0;
            Mesh* rendered = geometry ? geometry->GetRenderMesh(t, inode, view, needDelete) : nullptr;
            // The gathered copy shares the storage, which outlives the mesh deleted here.
            const std::unique_ptr<Mesh> owned(needDelete ? rendered : nullptr);
            if (rendered) parts.Add(*rendered, tm);
        } else if (evaluated.CanConvertToType(triObjectClassID)) {
            GatherConverted(parts, evaluated, t, tm);
        }
    });
    parts.AppendTo(mesh);
    objValid = valid;
}

int SimpleComposite::IntersectRay(TimeValue t, Ray& ray, float& at, Point3& norm) {
    const NestingWalk level(this);
    if (!level.Allowed()) return 0;
    Mesh combined;
    CombineComponentMeshes(t, combined);
    return combined.IntersectRay(ray, at, norm);
}

unsigned int SimpleComposite::Classify() {
    if (operandFlags != 0 || theHold.RestoreOrRedoing() || classifying) return operandFlags;
    const NestingWalk level(this);
    if (!level.Allowed()) return kBaseNotShape | kComponentNotShape;
    ClassificationGuard guard(classifying, operandFlags);
    for (ComponentCursor walk(*this, Records(), true); !walk.Done(); walk.Next()) {
        if (walk.Hidden()) continue;
        Object* object = walk.GetObject();
        Object* base = object->FindBaseObject();
        if (IsAShape(base)) {
            operandFlags |= kBaseShape;
            // A pipeline on a shape may make something else of it.
            Object* result = base == object ? object : object->Eval(0).obj;
            operandFlags |= base == object || IsAShape(result) ? kComponentShape : kComponentNotShape;
            if (result && result->IsRenderable()) operandFlags |= kRenderableShape;
        } else {
            operandFlags |= kBaseNotShape | kComponentNotShape;
        }
        if ((operandFlags & kAllKinds) == kAllKinds) break;
    }
    guard.Done();
    return operandFlags;
}

bool SimpleComposite::HasOnlyShapeOperands(TimeValue) {
    if (loadInProgress) return false;
    const unsigned int flags = Classify();
    return (flags & kComponentShape) && !(flags & kComponentNotShape);
}

BOOL SimpleComposite::IsShapeObject() { return (Classify() & kComponentShape) ? 1 : 0; }

int SimpleComposite::IsRenderable() {
    if (Classify() & (kComponentNotShape | kRenderableShape)) return 1;
    return ShapeObject::IsRenderable();
}

void SimpleComposite::GetLocalBoundBox(TimeValue t, INode* inode, ViewExp* vpt, Box3& box) {
    if (!bboxCache.IsEmpty() && bboxValid.InInterval(t)) {
        box = bboxCache;
        return;
    }
    const NestingWalk level(this);
    if (!level.Allowed()) return;
    if (cache_->RefitLocalBox(t, inode, vpt) && !bboxCache.IsEmpty()) {
        box += bboxCache;
        return;
    }
    // Only the components' box is kept: what the caller's box held is added
    // to for this call but never cached as the composite's.
    cache_->boxPending.Forget();
    Interval valid = FOREVER;
    std::vector<ComponentBoxTree::Entry> entries;
    ForEachVisibleAt(*this, Records(), t, [&](int column, Object& evaluated, const ComponentStep& step) {
        valid &= evaluated.ObjectValidity(t);
        valid &= step.PlacementValidity();
        entries.push_back(ComponentBoxTree::Entry{column, PlacedBox(evaluated, step, t, inode, vpt)});
    });
    cache_->boxTree.Build(std::move(entries));
    cache_->boxTreeColumns = NumRefCols();
    const Box3 components = cache_->boxTree.Bounds();
    box += components;
    if (box.IsEmpty()) box.EnlargeBy(0.001f);
    bboxCache = components;
    bboxValid = valid;
    cache_->boxPending.Start(valid, hiddenBits.Stamp());
}

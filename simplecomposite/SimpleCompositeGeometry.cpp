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
#include "component/TemporaryComponent.h"
#include "compositebase/NestingWalk.h"
#include "host/refs/Hold.h"
#include "simplecomposite/GeometryCache.h"
#include "host/scene/Control.h"
#include "host/scene/INode.h"
#include "host/objects/SplineShape.h"
#include "host/objects/TriObject.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Classification bits of operandFlags. Stored in scene files: do not renumber.
constexpr unsigned int kClassified = 0x01;
constexpr unsigned int kBaseNotShape = 0x02;
constexpr unsigned int kBaseShape = 0x04;
constexpr unsigned int kComponentNotShape = 0x08;
constexpr unsigned int kComponentShape = 0x10;
constexpr unsigned int kRenderableShape = 0x20;
constexpr unsigned int kAllKinds = kBaseNotShape | kBaseShape | kComponentNotShape | kComponentShape;

// The interface id under which a component's own container is asked for.
constexpr ULONG kContainerInterface = 0x1090;

// One visible component being treated: its object evaluated at t, its own
// container interface (released when the component is done) and its
// transform at t with the time over which that transform holds.
class ComponentStep {
public:
    ComponentStep(SimpleComposite& composite, TimeValue t, const ComponentCursor& it)
        : state_(composite.EvalPipeObj(t, it.GetObject())), container_(it.GetComponent(nullptr, kContainerInterface)) {
        it.Place(t, placement_, &placementValid_);
    }

    Object* Evaluated() const { return state_.obj; }
    const Matrix3& Placement() const { return placement_; }
    const Interval& PlacementValidity() const { return placementValid_; }

private:
    ObjectState state_;
    TemporaryComponent container_;
    Matrix3 placement_;
    Interval placementValid_ = FOREVER;
};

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

// A converted object that is not the one converted goes when it is done with.
class Converted {
public:
    Converted(Object* from, Object* result) : from_(from), result_(result) {}
    Converted(const Converted&) = delete;
    Converted& operator=(const Converted&) = delete;
    ~Converted() {
        if (result_ && result_ != from_) result_->DeleteMe();
    }
    Object* get() const { return result_; }

private:
    Object* from_;
    Object* result_;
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

bool SimpleComposite::UpdateMeshInPlace(TimeValue t) {
    tavlo::MeshLayout& layout = cache_->meshLayout;
    tavlo::PendingChanges& pending = layout.pending;
    if (pending.targets.empty() || !cache_->Updatable(pending, layout.columns, t)) return false;
    std::vector<int> columns;
    if (!cache_->ColumnsOf(pending.targets, columns)) return false;
    Interval valid = pending.valid;
    for (const int column : columns) {
        if (column < 0 || static_cast<std::size_t>(column) >= layout.partOf.size()) return false;
        const int index = layout.partOf[static_cast<std::size_t>(column)];
        if (index < 0) {
            // A hidden component adds nothing, moved or not; any other that
            // added nothing may add something now.
            if (hiddenBits[column]) continue;
            return false;
        }
        ComponentCursor walk(*this, Records(), true);
        walk.SeekForward(column);
        if (walk.Done() || walk.Index() != column) return false;
        const ComponentStep step(*this, t, walk);
        Object* evaluated = step.Evaluated();
        if (!evaluated) return false;
        valid &= evaluated->ObjectValidity(t);
        valid &= step.PlacementValidity();
        const Converted tri(evaluated, evaluated->ConvertToType(t, triObjectClassID));
        auto* triObject = dynamic_cast<TriObject*>(tri.get());
        if (!triObject) return false;
        const Mesh& part = triObject->GetMesh();
        const tavlo::MeshPart& was = layout.parts[static_cast<std::size_t>(index)];
        // The same topology is what lets the vertices go back where they were.
        if (part.getNumVerts() != was.numVerts || part.getNumFaces() != was.numFaces ||
            part.mapSupport() != was.mapped || (was.mapped && part.getNumTVerts() != was.numTVerts))
            return false;
        if (!meshCache.PlaceVerts(was.firstVert, part, step.Placement())) return false;
    }
    if (!valid.InInterval(t)) return false;
    pending.valid = valid;
    pending.targets.clear();
    meshValid = valid;
    return true;
}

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
    if (UpdateMeshInPlace(t)) {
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

namespace {

// The evaluated component's own box placed by its transform, in the
// composite's space; empty when the object has none.
Box3 PlacedBox(Object& evaluated, const ComponentStep& step, TimeValue t, INode* inode, ViewExp* vpt) {
    const Matrix3& tm = step.Placement();
    const std::unique_ptr<INodeTransformed, void (*)(INodeTransformed*)> placed(CreateINodeTransformed(inode, tm, 1),
                                                                                 DeleteINodeTransformed);
    Box3 cbox;
    evaluated.GetLocalBoundBox(t, placed.get(), vpt, cbox);
    return cbox.IsEmpty() ? cbox : cbox * tm;
}

// The changed components' boxes put in tree, each evaluated at t; hidden
// ones (skipHidden) are not in it. False when tree must be built again.
template <class Boxes>
bool RefitChanged(SimpleComposite& composite, const ComponentRecords* records, const std::vector<int>& columns,
                  bool skipHidden, TimeValue t, Interval& valid, Boxes placedBox, ComponentBoxTree& tree) {
    for (const int column : columns) {
        if (skipHidden && composite.IsSubObjHidden(column)) continue;
        ComponentCursor walk(composite, records, skipHidden);
        walk.SeekForward(column);
        if (walk.Done() || walk.Index() != column) return false;
        const ComponentStep step(composite, t, walk);
        valid &= step.PlacementValidity();
        Object* evaluated = step.Evaluated();
        if (!evaluated) return false;
        valid &= evaluated->ObjectValidity(t);
        if (!tree.Refit(column, placedBox(*evaluated, step))) return false;
    }
    return true;
}

}  // namespace

bool SimpleComposite::RefitPickTree(TimeValue t, INode* inode, ViewExp* vpt) {
    tavlo::PendingChanges& pending = cache_->pickPending;
    if (pending.targets.empty() || !cache_->Updatable(pending, cache_->pickTreeColumns, t)) return false;
    std::vector<int> columns;
    if (!cache_->ColumnsOf(pending.targets, columns)) return false;
    Interval valid = pending.valid;
    const auto placed = [&](Object& evaluated, const ComponentStep& step) {
        return PlacedBox(evaluated, step, t, inode, vpt);
    };
    if (!RefitChanged(*this, Records(), columns, false, t, valid, placed, cache_->pickTree) || !valid.InInterval(t))
        return false;
    pending.valid = valid;
    pending.targets.clear();
    cache_->pickTreeValid = valid;
    return true;
}

void SimpleComposite::UpdatePickTree(TimeValue t, INode* inode, ViewExp* vpt) {
    if (cache_->pickTreeValid.InInterval(t) && cache_->pickTreeColumns == NumRefCols()) return;
    if (RefitPickTree(t, inode, vpt)) return;
    cache_->pickTreeValid.SetEmpty();
    cache_->pickPending.Forget();
    Interval valid = FOREVER;
    std::vector<ComponentBoxTree::Entry> entries;
    // Hidden components too: hiding one changes no box, so the tree outlives it.
    for (ComponentCursor walk(*this, Records()); !walk.Done(); walk.Next()) {
        const ComponentStep step(*this, t, walk);
        Object* evaluated = step.Evaluated();
        valid &= step.PlacementValidity();
        // Without an evaluated object the component is never hit.
        if (!evaluated) continue;
        valid &= evaluated->ObjectValidity(t);
        entries.push_back(ComponentBoxTree::Entry{walk.Index(), PlacedBox(*evaluated, step, t, inode, vpt)});
    }
    cache_->pickTree.Build(std::move(entries));
    cache_->pickTreeColumns = NumRefCols();
    cache_->pickTreeValid = valid;
    cache_->pickPending.Start(valid, hiddenBits.Stamp());
}

bool SimpleComposite::RefitLocalBox(TimeValue t, INode* inode, ViewExp* vpt) {
    tavlo::PendingChanges& pending = cache_->boxPending;
    if (pending.targets.empty() || !cache_->Updatable(pending, cache_->boxTreeColumns, t)) return false;
    std::vector<int> columns;
    if (!cache_->ColumnsOf(pending.targets, columns)) return false;
    Interval valid = pending.valid;
    const auto placed = [&](Object& evaluated, const ComponentStep& step) {
        return PlacedBox(evaluated, step, t, inode, vpt);
    };
    if (!RefitChanged(*this, Records(), columns, true, t, valid, placed, cache_->boxTree) || !valid.InInterval(t))
        return false;
    pending.valid = valid;
    pending.targets.clear();
    bboxCache = cache_->boxTree.Bounds();
    bboxValid = valid;
    return true;
}

void SimpleComposite::GetLocalBoundBox(TimeValue t, INode* inode, ViewExp* vpt, Box3& box) {
    if (!bboxCache.IsEmpty() && bboxValid.InInterval(t)) {
        box = bboxCache;
        return;
    }
    const NestingWalk level(this);
    if (!level.Allowed()) return;
    if (RefitLocalBox(t, inode, vpt) && !bboxCache.IsEmpty()) {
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

/*
 * Flattens the graph of objects reachable from a scene's nodes into one nested chunk in a save
 * stream. A first pass gives each reachable object a number, and a second writes the objects in
 * that order, so every link between them can be stored as a number, even one pointing forward. The
 * numbering must therefore be finished before the first object is written, and the graph must not
 * change in between. Each object's chunk holds its class, then its data, then its reference slots.
 * The first failure stops the walk, but chunks already begun are still ended.
 */
#include "host/scene/SceneFileWriter.h"

#include "host/foundation/CodeHints.h"
#include "host/foundation/ISave.h"
#include "host/foundation/NameTab.h"
#include "host/foundation/PointerMap.h"
#include "host/foundation/PrefetchLine.h"
#include "host/objects/ExtrudeModifier.h"
#include "host/objects/Object.h"
#include "host/objects/SplineShape.h"
#include "host/objects/TriObject.h"
#include "host/refs/ClassDesc.h"
#include "host/scene/Control.h"
#include "host/scene/INode.h"
#include "host/scene/KeyedMatrix3Control.h"
#include "host/scene/Scene.h"
#include "host/scene/SceneFileChunks.h"
#include "host/scene/SceneFileClasses.h"

#include <cstdint>
#include <cstring>
#include <typeinfo>
#include <vector>

using tavlo::PointerMap;
using tavlo::PrefetchLine;

namespace TavloSceneFile {
namespace {

template <class T>
IOResult Put(ISave& isave, const T& value) {
    unsigned long written = 0;
    return isave.Write(&value, sizeof value, &written);
}

// Row by row, three floats each, without a fourth column: row 3, column 1 lands in f[10].
IOResult PutMatrix(ISave& isave, USHORT id, const Matrix3& m) {
    float f[12];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) f[r * 3 + c] = m.GetRow(r)[c];
    return isave.WriteChunk(id, f, sizeof f);
}

// A chunk's payload built up in memory and written at once.
class Payload {
public:
    // Copies the value's bytes as they lie in memory, so the width written is that of the
    // argument's type. Callers cast counts and enums to fixed-width types for this reason.
    template <class T>
    void Put(const T& value) {
        const auto* p = reinterpret_cast<const unsigned char*>(&value);
        bytes_.insert(bytes_.end(), p, p + sizeof value);
    }
    // Chosen over the template for a Point3, so exactly three coordinates are written, whatever
    // else the struct's layout might contain.
    void Put(const Point3& p) {
        Put(p.x);
        Put(p.y);
        Put(p.z);
    }
    IOResult Write(ISave& isave, USHORT id) const {
        return isave.WriteChunk(id, bytes_.data(), static_cast<unsigned long>(bytes_.size()));
    }

private:
    std::vector<unsigned char> bytes_;
};

// Serves a single run: order_ and index_ are filled once and never cleared. It keeps only
// references to the scene and the stream, so both must outlive it.
class Writer {
public:
    Writer(Scene& scene, ISave& isave) : scene_(scene), isave_(isave) {}

    IOResult Run() {
        // Room for about what the objects take, so that the stream does not
        // copy itself over and over as it grows.
        isave_.Reserve(Collect());
        isave_.BeginChunk(kSceneChunk);
        IOResult res = isave_.WriteChunk(kVersionChunk, &kVersion, sizeof kVersion);
        for (std::size_t i = 0; i < order_.size() && res == IO_OK; ++i) {
            PrefetchObject(i + kWritesAhead);
            res = WriteObject(static_cast<int>(i));
        }
        // Ended even after a failed object, to keep begin and end paired. The earlier error is the
        // one answered, and the result of closing counts only when everything before it succeeded.
        const IOResult closed = isave_.EndChunk();
        return res != IO_OK ? res : closed;
    }

private:
    // Nodes first, in the scene's order, then whatever they reach, each once.
    // Answers a rough size of the file: its chunks and slots, and the data
    // of a small object each.
    std::size_t Collect() {
        // An object with three slots counts as 128 + 3 * 8 = 152 bytes. The sum only sizes the
        // reservation, so large meshes may exceed it without affecting what is written.
        constexpr std::size_t kObjectSize = 128, kSlotSize = 8;
        for (int i = 0; i < scene_.NodeCount(); ++i) Visit(scene_.GetNode(i));
        std::size_t size = 0;
        // order_ grows while this loop runs, as the visits below append to it. The size is
        // therefore read again on each pass, and elements are reached by index because an append
        // may move the storage. Cycles end because a target already indexed is not appended again.
        for (std::size_t k = 0; k < order_.size(); ++k) {
#if defined(__GNUC__) || defined(__clang__)
            // Only what NumRefs needs, the object's class, is asked here.
            if (k + kObjectsAhead < order_.size()) PrefetchLine(order_[k + kObjectsAhead]);
#endif
            ReferenceTarget* t = order_[k];
            const int slots = t->NumRefs();
            // A target's place in the index depends on its address only: the
            // one this far ahead is fetched meanwhile.
            constexpr int kAhead = 16;
            for (int s = 0; s < slots; ++s) {
                // The test keeps s + kAhead below slots: with 20 slots, only s = 0 to 3 fetch
                // ahead, for slots 16 to 19.
                if (slots - s > kAhead) index_.Prefetch(t->GetReference(s + kAhead));
                Visit(t->GetReference(s));
            }
            // A negative slot count is taken as zero before the cast, which would otherwise turn
            // it into a huge size.
            size += kObjectSize + kSlotSize * static_cast<std::size_t>(slots > 0 ? slots : 0);
        }
        return size;
    }

    void Visit(ReferenceTarget* t) {
        if (!t) return;
        bool added = false;
        // The number given is the size before the append, which is the position t then takes in
        // order_. The two containers must change together for stored numbers to match the order of
        // writing.
        index_.Insert(t, static_cast<int>(order_.size()), added);
        if (added) order_.push_back(t);
    }

    // BuiltinOf, its casts run once per class met in a row: the answer
    // depends only on the object's class and the id it reports.
    Builtin KindOf(ReferenceTarget* t) {
        const std::type_info* type = &typeid(*t);
        const Class_ID id = t->ClassID();
        // The type is compared by the address of its type_info. Should one class have two such
        // addresses, the only cost is another call to BuiltinOf. The ID is compared too, since
        // objects of one C++ class may report different ones.
        if (type != kindType_ || !(id == kindID_)) {
            kind_ = BuiltinOf(t, id);
            kindType_ = type;
            kindID_ = id;
        }
        return kind_;
    }

    // Answers kNone for a null target and for one the collecting pass did not reach.
    int IndexOf(ReferenceTarget* t) const {
        const int* found = t ? index_.Find(t) : nullptr;
        return found ? *found : kNone;
    }

    // The descriptor is looked up before the object's chunk begins, so that failure can return at
    // once with no chunk of this object left open. Built-in kinds skip the lookup.
    IOResult WriteObject(int i) {
        ReferenceTarget* t = order_[static_cast<std::size_t>(i)];
        const Builtin kind = KindOf(t);
        SClass_ID super = t->SuperClassID();
        if (kind == Builtin::None) {
            ClassDesc* desc = ClassDirectory::Get().Find(super, t->ClassID());
            if (!desc) desc = ClassDirectory::Get().Find(t->ClassID());
            if (!desc) {
                // Named by its class ID: the object's own name may be its base
                // class's, and the index means nothing to the user. The advice
                // is what the lookup above needs: the class ID, under any super class.
                const Class_ID id = t->ClassID();
                return isave_.Fail(
                    Printf(L"an object of class ID (0x%08lX, 0x%08lX), super class %ls, cannot be saved: no plug-in "
                           L"registered a class descriptor for that class ID. Register the plug-in's descriptor "
                           L"(ClassDirectory::Get().Register) before saving: a descriptor whose ClassID() answers "
                           L"(0x%08lX, 0x%08lX) is found whatever super class it reports",
                           id.PartA(), id.PartB(), SuperClassText(super).data(), id.PartA(), id.PartB()));
            }
            // The second lookup may find a descriptor under another super class than the object
            // reports. The descriptor's own is written, so the file names a pair that is
            // registered.
            super = desc->SuperClassID();
        }
        isave_.BeginChunk(kObjectChunk);
        const std::uint32_t cls[3] = {static_cast<std::uint32_t>(super),
                                      static_cast<std::uint32_t>(t->ClassID().PartA()),
                                      static_cast<std::uint32_t>(t->ClassID().PartB())};
        IOResult res = isave_.WriteChunk(kClassChunk, cls, sizeof cls);
        if (res == IO_OK) {
            isave_.BeginChunk(kDataChunk);
            res = WriteData(t, kind);
            const IOResult closed = isave_.EndChunk();
            if (res == IO_OK) res = closed;
        }
        // Skipped after a failure, while the object's chunk is still ended below.
        if (res == IO_OK) res = WriteRefs(t);
        const IOResult closed = isave_.EndChunk();
        return res != IO_OK ? res : closed;
    }

    // The casts are unchecked and rely on kind being KindOf's answer for this same object. What is
    // written lands inside the data chunk the caller has open.
    IOResult WriteData(ReferenceTarget* t, Builtin kind) {
        switch (kind) {
            case Builtin::Node:
                return WriteNode(static_cast<INode*>(t));
            case Builtin::FixedMatrix:
            case Builtin::DefaultMatrix:
                return PutMatrix(isave_, kMatrixValueChunk, static_cast<FixedMatrix3Control*>(t)->Value());
            case Builtin::KeyedMatrix:
                return WriteKeys(static_cast<KeyedMatrix3Control*>(t));
            case Builtin::Mesh:
                return WriteMesh(static_cast<TriObject*>(t)->GetMesh());
            case Builtin::Splines:
                return WriteSplines(static_cast<SplineShape*>(t));
            case Builtin::Derived:
                return IO_OK;  // the base and the modifiers are its references
            case Builtin::Extrude: {
                auto* e = static_cast<ExtrudeModifier*>(t);
                Payload p;
                p.Put(e->GetAmount());
                // Bit 0 is the start cap and bit 1 the end cap: an end cap alone gives 2, both
                // give 3.
                p.Put(static_cast<std::uint32_t>((e->CapStart() ? 1u : 0u) | (e->CapEnd() ? 2u : 0u)));
                return p.Write(isave_, kExtrudeChunk);
            }
            case Builtin::RenderParams: {
                auto* p = static_cast<ShapeRenderParams*>(t);
                const std::int32_t renderable = p->renderable ? 1 : 0, sides = p->sides;
                isave_.BeginChunk(kRenderParamsChunk);
                IOResult res = Put(isave_, renderable);
                if (res == IO_OK) res = Put(isave_, p->thickness);
                if (res == IO_OK) res = Put(isave_, sides);
                const IOResult closed = isave_.EndChunk();
                return res != IO_OK ? res : closed;
            }
            case Builtin::None:
                break;
        }
        // An object of no built-in kind writes its own data, straight into the open data chunk.
        return t->Save(&isave_);
    }

    // The key count, then for each key its time and twelve matrix floats in PutMatrix's order.
    // With 4-byte floats a key takes 52 bytes, so two keys make 4 + 2 * 52 = 108. No keys still
    // gives a chunk, holding a zero count.
    IOResult WriteKeys(KeyedMatrix3Control* control) {
        std::vector<unsigned char> out;
        const auto put = [&out](const void* p, std::size_t n) {
            const auto* b = static_cast<const unsigned char*>(p);
            out.insert(out.end(), b, b + n);
        };
        const auto count = static_cast<std::int32_t>(control->Keys().size());
        put(&count, sizeof count);
        for (const KeyedMatrix3Control::Key& key : control->Keys()) {
            const std::int32_t t = key.first;
            put(&t, sizeof t);
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 3; ++c) {
                    const float f = key.second.GetRow(r)[c];
                    put(&f, sizeof f);
                }
        }
        return isave_.WriteChunk(kKeysChunk, out.data(), static_cast<unsigned long>(out.size()));
    }

    // Both counts come first, as the vertices and faces after them carry no end mark. Face flags
    // are not part of this chunk; their edge bits go into a chunk of their own.
    IOResult WriteMesh(const Mesh& mesh) {
        Payload p;
        p.Put(static_cast<std::int32_t>(mesh.getNumVerts()));
        p.Put(static_cast<std::int32_t>(mesh.getNumFaces()));
        for (int i = 0; i < mesh.getNumVerts(); ++i) p.Put(mesh.getVert(i));
        for (int f = 0; f < mesh.getNumFaces(); ++f) {
            const Face& face = mesh.getFace(f);
            for (std::uint32_t v : face.v) p.Put(v);
            p.Put(face.mtlID);
        }
        IOResult res = p.Write(isave_, kMeshChunk);
        if (res == IO_OK) res = WriteMeshEdges(mesh);
        // A mesh without mapping leaves here with IO_OK and no map chunk.
        if (res != IO_OK || !mesh.mapSupport()) return res;
        Payload map;
        map.Put(static_cast<std::int32_t>(mesh.getNumTVerts()));
        for (int i = 0; i < mesh.getNumTVerts(); ++i) map.Put(mesh.getTVert(i));
        // No face count is written here: there is one mapping face per mesh face, in the same
        // order, so the mesh chunk's count applies.
        for (int f = 0; f < mesh.getNumFaces(); ++f)
            for (std::uint32_t v : mesh.getTVFace(f).t) map.Put(v);
        return map.Write(isave_, kMeshMapChunk);
    }

    // One byte per face, in face order. The chunk is left out when every face has all its edge
    // bits set, and so also for a mesh without faces.
    IOResult WriteMeshEdges(const Mesh& mesh) {
        bool anyHidden = false;
        for (int f = 0; f < mesh.getNumFaces() && !anyHidden; ++f)
            anyHidden = (mesh.getFace(f).flags & EDGE_ALL) != EDGE_ALL;
        if (!anyHidden) return IO_OK;
        Payload edges;
        for (int f = 0; f < mesh.getNumFaces(); ++f)
            edges.Put(static_cast<std::uint8_t>(mesh.getFace(f).flags & EDGE_ALL));
        return edges.Write(isave_, kMeshEdgesChunk);
    }

    IOResult WriteSplines(SplineShape* shape) {
        // The qualified call runs the base class's Save itself, not an override, so the base's
        // data precedes the splines chunk.
        IOResult res = shape->ShapeObject::Save(&isave_);
        if (res != IO_OK) return res;
        const BezierShape& bezier = shape->GetShape();
        Payload p;
        p.Put(static_cast<std::int32_t>(bezier.steps));
        p.Put(static_cast<std::int32_t>(bezier.SplineCount()));
        for (int i = 0; i < bezier.SplineCount(); ++i) {
            const Spline3D* spline = bezier.GetSpline(i);
            p.Put(static_cast<std::int32_t>(spline->Closed() ? 1 : 0));
            p.Put(static_cast<std::int32_t>(spline->KnotCount()));
            for (int k = 0; k < spline->KnotCount(); ++k) {
                const SplineKnot& knot = spline->GetKnot(k);
                p.Put(static_cast<std::int32_t>(knot.ktype));
                p.Put(knot.knot);
                p.Put(knot.inVec);
                p.Put(knot.outVec);
                p.Put(knot.matID);
            }
        }
        return p.Write(isave_, kSplinesChunk);
    }

    IOResult WriteNode(INode* node) {
        NameTab name;
        name.AddName(node->GetName());
        isave_.BeginChunk(kNodeNameChunk);
        IOResult res = name.Save(&isave_);
        const IOResult closed = isave_.EndChunk();
        if (res == IO_OK) res = closed;
        if (res == IO_OK) res = PutMatrix(isave_, kNodeOffsetChunk, node->GetObjOffsetTM());
        if (res == IO_OK) {
            const std::uint32_t flags[2] = {node->Selected() ? 1u : 0u,
                                            static_cast<std::uint32_t>(node->GetWireColor())};
            res = isave_.WriteChunk(kNodeFlagsChunk, flags, sizeof flags);
        }
        if (res == IO_OK) {
            // A parent that comes later in the order already has its number, since collecting is
            // complete. A node without a parent, or with one that was not collected, stores kNone.
            const std::int32_t parent = IndexOf(node->GetParentNode());
            res = isave_.WriteChunk(kNodeParentChunk, &parent, sizeof parent);
        }
        return res;
    }

    // The count and the slots, written in place in one piece. Collect
    // numbered the targets in slot order, so a slot's target is most often
    // the one after the last new one met, or else the one met just before
    // (a shared object): both are tried before the index.
    IOResult WriteRefs(ReferenceTarget* t) {
        const int count = t->NumRefs() > 0 ? t->NumRefs() : 0;
        isave_.BeginChunk(kRefsChunk);
        // Stands as the answer if Append gives no room.
        IOResult res = IO_ERROR;
        if (unsigned char* out = isave_.Append(4 + 4 * static_cast<unsigned long>(count))) {
            const std::int32_t n = count;
            std::memcpy(out, &n, 4);
            // Suppose the slots hold A, B, A, A, C, numbered 5, 6, 5, 5, 7. A is looked up, which
            // sets next to 6 and remembers A. B matches order_[6], both further A's match the
            // remembered target, and C matches order_[7]: one lookup for five slots.
            std::size_t next = 0;  // the index after the last target met in order
            ReferenceTarget* repeated = nullptr;
            std::int32_t repeatedAt = kNone;
            for (int s = 0; s < count; ++s) {
                ReferenceTarget* target = t->GetReference(s);
                std::int32_t at;
                if (!target) {
                    at = kNone;
                } else if (next < order_.size() && order_[next] == target) {
                    at = static_cast<std::int32_t>(next++);
                } else if (target == repeated) {
                    at = repeatedAt;
                } else {
                    at = IndexOf(target);
                    repeated = target;
                    repeatedAt = at;
                    // kNone is no position in order_, so the guess for the next slot stays as it
                    // was.
                    if (at != kNone) next = static_cast<std::size_t>(at) + 1;
                }
                // Copied bytewise because the stream's buffer need not be aligned for a 32-bit
                // integer. Slot s starts at byte 4 + 4 * s, after the count.
                std::memcpy(out + 4 + 4 * static_cast<std::size_t>(s), &at, 4);
            }
            res = IO_OK;
        }
        const IOResult closed = isave_.EndChunk();
        return res != IO_OK ? res : closed;
    }

    // The walks over every object ask each one something; the objects lie
    // all over the heap, so one further on is fetched meanwhile (fewer ahead
    // for the writing, which does more per object).
    static constexpr std::size_t kObjectsAhead = 64;
    static constexpr std::size_t kWritesAhead = 8;
    // Callers pass positions beyond the end during the last objects; those are ignored.
    void PrefetchObject(std::size_t k) const {
        if (k < order_.size()) order_[k]->Prefetch();
    }

    Scene& scene_;
    ISave& isave_;
    // Null until the first call of KindOf, so that call never takes the cached kind.
    const std::type_info* kindType_ = nullptr;
    Class_ID kindID_;
    Builtin kind_ = Builtin::None;
    PointerMap<ReferenceTarget, int> index_;
    // Borrowed pointers, none of them null. An object's position here is the number by which slots
    // and parents refer to it.
    std::vector<ReferenceTarget*> order_;
};

}  // namespace

// Line-aligned: the writer's loops are inlined here.
TAVLO_LINE_ALIGNED IOResult Write(Scene& scene, ISave& isave) { return Writer(scene, isave).Run(); }

}  // namespace TavloSceneFile

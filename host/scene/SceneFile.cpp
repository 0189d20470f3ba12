#include "host/scene/SceneFile.h"

#include "host/refs/ClassDesc.h"
#include "host/scene/Control.h"
#include "host/scene/DefaultMatrix3Control.h"
#include "host/objects/DerivedObject.h"
#include "host/objects/ExtrudeModifier.h"
#include "host/refs/Hold.h"
#include "host/refs/HoldSuspension.h"
#include "host/foundation/CodeHints.h"
#include "host/foundation/FileSystem.h"
#include "host/foundation/ILoad.h"
#include "host/scene/INode.h"
#include "host/foundation/ISave.h"
#include "host/scene/KeyedMatrix3Control.h"
#include "host/foundation/NameTab.h"
#include "host/foundation/PrefetchLine.h"
#include "host/foundation/PointerMap.h"
#include "host/refs/Notify.h"
#include "host/objects/Object.h"
#include "host/scene/Scene.h"
#include "host/objects/SplineShape.h"
#include "host/objects/TriObject.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <typeinfo>
#include <vector>

namespace {

// Stored chunk ids: never renumber.
constexpr USHORT kSceneChunk = 0x5C00;
constexpr USHORT kVersionChunk = 0x5C01;
constexpr USHORT kObjectChunk = 0x5C02;
constexpr USHORT kClassChunk = 0x5C10;
constexpr USHORT kDataChunk = 0x5C11;
constexpr USHORT kRefsChunk = 0x5C12;
constexpr USHORT kNodeNameChunk = 0x0100;
constexpr USHORT kNodeOffsetChunk = 0x0110;
constexpr USHORT kNodeFlagsChunk = 0x0120;
constexpr USHORT kNodeParentChunk = 0x0130;
constexpr USHORT kMatrixValueChunk = 0x0200;
constexpr USHORT kKeysChunk = 0x0210;  // int32 count, then per key int32 time and 12 floats
constexpr USHORT kRenderParamsChunk = 0x0300;
constexpr USHORT kMeshChunk = 0x0400;     // int32 vertices, int32 faces; 3 floats each; 3 uint32 and uint16 each
constexpr USHORT kMeshMapChunk = 0x0401;  // int32 texture vertices; 3 floats each; 3 uint32 per face
constexpr USHORT kMeshEdgesChunk = 0x0402;  // one byte per face, bits 0-2 its visible edges; only when one is hidden
constexpr USHORT kSplinesChunk = 0x0410;  // int32 steps, int32 splines; each int32 closed, int32 knots, knots
constexpr USHORT kExtrudeChunk = 0x0420;  // float amount, uint32 bit 0 cap start, bit 1 cap end

// Version history of the scene file (the version chunk, first in the scene
// chunk); a reader refuses a version it does not know:
//   1  the only version: the version, then one object chunk per reference
//      target (class, data, references), nodes first. Files written before
//      the extrude modifier had a class ID of its own store it under the
//      default controller's ID with the modifier super class; they are
//      version 1 too and are read as extrudes (BuiltinOf). The class ID
//      changed, not the layout, so the version stayed.
//      The mesh's edge visibility chunk came later as an optional chunk,
//      written only for a mesh with a hidden edge; a reader without it
//      skips it and shows every edge.
constexpr std::int32_t kVersion = 1;
constexpr std::int32_t kNone = -1;
// What an object made again is taken to cost in the load's budget, beyond
// what its counts claim.
constexpr std::size_t kObjectCost = 1024;
// How deeply references (and node hierarchies) may nest in a file: the
// host's own walks along them recurse (evaluation of pipelines, wrapped
// objects, node transforms), so a file cannot make them overflow the stack.
constexpr int kMaxDepth = 256;

// The host's own classes that have no descriptor: the scene file makes,
// saves and loads them itself.
enum class Builtin : std::uint8_t {
    None, Node, FixedMatrix, DefaultMatrix, KeyedMatrix, RenderParams, Mesh, Splines, Derived, Extrude };

Builtin BuiltinOf(ReferenceTarget* t, const Class_ID& id) {
    // The class id first: the casts only confirm what it says.
    if (id == nodeClassID && dynamic_cast<INode*>(t)) return Builtin::Node;
    if (id == defaultMatrix3ControlClassID && dynamic_cast<DefaultMatrix3Control*>(t)) return Builtin::DefaultMatrix;
    if (id == fixedMatrix3ControlClassID && dynamic_cast<FixedMatrix3Control*>(t)) return Builtin::FixedMatrix;
    if (id == keyedMatrix3ControlClassID && dynamic_cast<KeyedMatrix3Control*>(t)) return Builtin::KeyedMatrix;
    if (id == shapeRenderParamsClassID && dynamic_cast<ShapeRenderParams*>(t)) return Builtin::RenderParams;
    if (id == triObjectClassID && dynamic_cast<TriObject*>(t)) return Builtin::Mesh;
    if (id == splineShapeClassID && dynamic_cast<SplineShape*>(t)) return Builtin::Splines;
    if (id == derivedObjectClassID && dynamic_cast<DerivedObject*>(t)) return Builtin::Derived;
    if (id == extrudeModifierClassID && dynamic_cast<ExtrudeModifier*>(t)) return Builtin::Extrude;
    return Builtin::None;
}

Builtin BuiltinOf(SClass_ID super, const Class_ID& id) {
    if (super == NODE_SUPER_CLASS_ID && id == nodeClassID) return Builtin::Node;
    if (super == CTRL_MATRIX3_CLASS_ID && id == fixedMatrix3ControlClassID) return Builtin::FixedMatrix;
    if (super == CTRL_MATRIX3_CLASS_ID && id == defaultMatrix3ControlClassID) return Builtin::DefaultMatrix;
    if (super == CTRL_MATRIX3_CLASS_ID && id == keyedMatrix3ControlClassID) return Builtin::KeyedMatrix;
    if (super == 0 && id == shapeRenderParamsClassID) return Builtin::RenderParams;
    if (super == GEOMOBJECT_CLASS_ID && id == triObjectClassID) return Builtin::Mesh;
    if (super == SHAPE_CLASS_ID && id == splineShapeClassID) return Builtin::Splines;
    if (super == GEN_DERIVOB_CLASS_ID && id == derivedObjectClassID) return Builtin::Derived;
    if (super == OSM_CLASS_ID && (id == extrudeModifierClassID || id == extrudeModifierOldClassID))
        return Builtin::Extrude;
    return Builtin::None;
}

template <class... Args>
WStr Printf(const wchar_t* format, Args... args) {
    WStr s;
    s.printf(format, args...);
    return s;
}

WStr ClassText(SClass_ID super, const Class_ID& id) {
    WStr s;
    s.printf(L"class (0x%08lX, 0x%08lX) of super class 0x%lX", id.PartA(), id.PartB(), super);
    return s;
}

WStr ObjectText(int index) {
    WStr s;
    s.printf(L"object %d", index);
    return s;
}

// An object named in a message, written out only when a message is made.
struct Who {
    int index;
    operator WStr() const { return ObjectText(index); }
};
WStr operator+(Who who, const WStr& rest) { return ObjectText(who.index) + rest; }

// ---- writing ----------------------------------------------------------------

template <class T>
IOResult Put(ISave& isave, const T& value) {
    unsigned long written = 0;
    return isave.Write(&value, sizeof value, &written);
}

IOResult PutMatrix(ISave& isave, USHORT id, const Matrix3& m) {
    float f[12];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) f[r * 3 + c] = m.GetRow(r)[c];
    return isave.WriteChunk(id, f, sizeof f);
}

// A chunk's payload built up in memory and written at once.
class Payload {
public:
    template <class T>
    void Put(const T& value) {
        const auto* p = reinterpret_cast<const unsigned char*>(&value);
        bytes_.insert(bytes_.end(), p, p + sizeof value);
    }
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
        const IOResult closed = isave_.EndChunk();
        return res != IO_OK ? res : closed;
    }

private:
    // Nodes first, in the scene's order, then whatever they reach, each once.
    // Answers a rough size of the file: its chunks and slots, and the data
    // of a small object each.
    std::size_t Collect() {
        constexpr std::size_t kObjectSize = 128, kSlotSize = 8;
        for (int i = 0; i < scene_.NodeCount(); ++i) Visit(scene_.GetNode(i));
        std::size_t size = 0;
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
                if (slots - s > kAhead) index_.Prefetch(t->GetReference(s + kAhead));
                Visit(t->GetReference(s));
            }
            size += kObjectSize + kSlotSize * static_cast<std::size_t>(slots > 0 ? slots : 0);
        }
        return size;
    }

    void Visit(ReferenceTarget* t) {
        if (!t) return;
        bool added = false;
        index_.Insert(t, static_cast<int>(order_.size()), added);
        if (added) order_.push_back(t);
    }

    // BuiltinOf, its casts run once per class met in a row: the answer
    // depends only on the object's class and the id it reports.
    Builtin KindOf(ReferenceTarget* t) {
        const std::type_info* type = &typeid(*t);
        const Class_ID id = t->ClassID();
        if (type != kindType_ || !(id == kindID_)) {
            kind_ = BuiltinOf(t, id);
            kindType_ = type;
            kindID_ = id;
        }
        return kind_;
    }

    int IndexOf(ReferenceTarget* t) const {
        const int* found = t ? index_.Find(t) : nullptr;
        return found ? *found : kNone;
    }

    IOResult WriteObject(int i) {
        ReferenceTarget* t = order_[static_cast<std::size_t>(i)];
        const Builtin kind = KindOf(t);
        SClass_ID super = t->SuperClassID();
        if (kind == Builtin::None) {
            ClassDesc* desc = ClassDirectory::Get().Find(super, t->ClassID());
            if (!desc) desc = ClassDirectory::Get().Find(t->ClassID());
            if (!desc) {
                // Named by its class: the index means nothing to the user,
                // the class tells a plug-in which descriptor it did not register.
                WStr name;
                t->GetClassName(name);
                return isave_.Fail(WStr(L"a \"") + name + WStr(L"\" cannot be saved: no class descriptor makes its ") +
                                   ClassText(super, t->ClassID()) +
                                   WStr(L"; register one for the class, with the super class the object reports"));
            }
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
        if (res == IO_OK) res = WriteRefs(t);
        const IOResult closed = isave_.EndChunk();
        return res != IO_OK ? res : closed;
    }

    IOResult WriteData(ReferenceTarget* t, Builtin kind) {
        switch (kind) {
            case Builtin::Node: return WriteNode(static_cast<INode*>(t));
            case Builtin::FixedMatrix:
            case Builtin::DefaultMatrix:
                return PutMatrix(isave_, kMatrixValueChunk, static_cast<FixedMatrix3Control*>(t)->Value());
            case Builtin::KeyedMatrix: return WriteKeys(static_cast<KeyedMatrix3Control*>(t));
            case Builtin::Mesh: return WriteMesh(static_cast<TriObject*>(t)->GetMesh());
            case Builtin::Splines: return WriteSplines(static_cast<SplineShape*>(t));
            case Builtin::Derived: return IO_OK;  // the base and the modifiers are its references
            case Builtin::Extrude: {
                auto* e = static_cast<ExtrudeModifier*>(t);
                Payload p;
                p.Put(e->GetAmount());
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
            case Builtin::None: break;
        }
        return t->Save(&isave_);
    }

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
        if (res != IO_OK || !mesh.mapSupport()) return res;
        Payload map;
        map.Put(static_cast<std::int32_t>(mesh.getNumTVerts()));
        for (int i = 0; i < mesh.getNumTVerts(); ++i) map.Put(mesh.getTVert(i));
        for (int f = 0; f < mesh.getNumFaces(); ++f)
            for (std::uint32_t v : mesh.getTVFace(f).t) map.Put(v);
        return map.Write(isave_, kMeshMapChunk);
    }

    IOResult WriteMeshEdges(const Mesh& mesh) {
        bool anyHidden = false;
        for (int f = 0; f < mesh.getNumFaces() && !anyHidden; ++f) anyHidden = (mesh.getFace(f).flags & EDGE_ALL) != EDGE_ALL;
        if (!anyHidden) return IO_OK;
        Payload edges;
        for (int f = 0; f < mesh.getNumFaces(); ++f)
            edges.Put(static_cast<std::uint8_t>(mesh.getFace(f).flags & EDGE_ALL));
        return edges.Write(isave_, kMeshEdgesChunk);
    }

    IOResult WriteSplines(SplineShape* shape) {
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
            const std::uint32_t flags[2] = {node->Selected() ? 1u : 0u, static_cast<std::uint32_t>(node->GetWireColor())};
            res = isave_.WriteChunk(kNodeFlagsChunk, flags, sizeof flags);
        }
        if (res == IO_OK) {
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
        IOResult res = IO_ERROR;
        if (unsigned char* out = isave_.Append(4 + 4 * static_cast<unsigned long>(count))) {
            const std::int32_t n = count;
            std::memcpy(out, &n, 4);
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
                    if (at != kNone) next = static_cast<std::size_t>(at) + 1;
                }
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
    void PrefetchObject(std::size_t k) const {
        if (k < order_.size()) order_[k]->Prefetch();
    }

    Scene& scene_;
    ISave& isave_;
    const std::type_info* kindType_ = nullptr;
    Class_ID kindID_;
    Builtin kind_ = Builtin::None;
    PointerMap<ReferenceTarget, int> index_;
    std::vector<ReferenceTarget*> order_;
};

// ---- reading ----------------------------------------------------------------

// What the reading learnt of one object. Its slot list lies in the
// reader's one array of slot lists (so that an entry stays small: every
// pass of the load walks all of them).
struct Loaded {
    ReferenceTarget* object = nullptr;
    std::uint32_t refsAt = 0;  // where its slot list starts
    std::uint32_t refsCount = 0;
    std::int32_t parent = kNone;
    Builtin kind = Builtin::None;
    bool hasRefs = false;
};

// An object's slot list, read in place.
struct Slots {
    const std::int32_t* data;
    std::size_t count;
    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    std::int32_t operator[](std::size_t s) const { return data[s]; }
    const std::int32_t* begin() const { return data; }
    const std::int32_t* end() const { return data + count; }
};

class Reader {
public:
    explicit Reader(ILoad& iload) : iload_(iload) {}
    ~Reader() { Discard(); }

    IOResult Run(Scene& scene) {
        IOResult res = IO_OK;
        {
            // Nothing the load does is an undoable change; the suspension
            // ends however the load does (a message may fail to be made).
            const HoldSuspension suspended;
            try {
                res = ReadScene();
                if (res == IO_OK) res = Restore();
                // While every loaded object is still kept from deletion.
                if (res == IO_OK && (res = iload_.RunPostLoadCallbacks()) != IO_OK)
                    res = FailFrom(res, WStr(L"the end of the load"));
                // The new scene is made apart; the open one changes only once
                // nothing can fail any more.
                if (res == IO_OK) Stage();
            } catch (const std::exception& e) {
                WStr what;
                what.printf(L"loading stopped: %ls", WStr::FromUtf8(e.what()).data());
                res = Fail(what);
            }
            if (res != IO_OK) return res;
        }
        // Opening a file ends the undo history of the scene it replaces; the
        // records go first, while the nodes they may name still exist.
        theHold.Reset();
        const HoldSuspension suspended;
        Commit(scene);
        return IO_OK;
    }

    const WStr& Message() const { return message_; }

private:
    IOResult Fail(const WStr& message) {
        if (message_.isNull()) message_ = message;
        return IO_ERROR;
    }
    // The stream's own reason when it has one, else message.
    IOResult FailFrom(IOResult res, const WStr& context) {
        if (res == IO_OK || res == IO_END) res = IO_ERROR;
        const WStr& inner = iload_.ErrorMessage();
        Fail(inner.isNull() ? context : context + WStr(L": ") + inner);
        return res;
    }

    IOResult ReadScene() {
        if (iload_.OpenChunk() != IO_OK || iload_.CurChunkID() != kSceneChunk)
            return FailFrom(IO_ERROR, WStr(L"this is not a scene file"));
        // Room for as many objects as a file of the host's controllers (the
        // smallest common object, 94 bytes) would hold; a file of smaller
        // ones grows the list as it goes. Bounded by the file's size.
        constexpr std::size_t kCommonObjectSize = 94;
        loaded_.reserve(iload_.RemainingInChunk() / kCommonObjectSize + 1);
        bool versionSeen = false;
        IOResult res;
        while ((res = iload_.OpenChunk()) == IO_OK) {
            if (iload_.CurChunkID() == kVersionChunk) {
                std::int32_t version = 0;
                unsigned long read = 0;
                if ((res = iload_.Read(&version, sizeof version, &read)) != IO_OK)
                    return FailFrom(res, WStr(L"the scene's version"));
                if (version < 1 || version > kVersion)
                    return Fail(Printf(L"the scene file has version %d; this host reads version %d", version, kVersion));
                versionSeen = true;
            } else if (iload_.CurChunkID() == kObjectChunk) {
                if (!versionSeen) return Fail(WStr(L"the scene's objects come before its version"));
                if (!ReadControlAtOnce(res)) res = ReadObject();
                if (res != IO_OK) return res;
            }
            if ((res = iload_.CloseChunk()) != IO_OK) return FailFrom(res, WStr(L"the scene"));
        }
        if (res != IO_END) return FailFrom(res, WStr(L"the scene"));
        if (!versionSeen) return Fail(WStr(L"the scene has no version"));
        if ((res = iload_.CloseChunk()) != IO_OK) return FailFrom(res, WStr(L"the scene"));
        if (iload_.RemainingInChunk() != 0) return Fail(WStr(L"the file holds data after its scene"));
        return IO_OK;
    }

    // The host's fixed and default controllers, the most numerous objects
    // of a scene (one per node and per component), are read in one piece
    // when their chunk is laid out as the writer lays it out: the class, the
    // data holding only the value, no references. Answers false, having read
    // nothing, for any other object chunk, which ReadObject then reads.
    bool ReadControlAtOnce(IOResult& res) {
        // Offsets in the object chunk's payload, and its size.
        constexpr std::size_t kClass = 0, kData = 18, kValue = 24, kRefs = 78, kSize = 88;
        if (iload_.RemainingInChunk() != kSize) return false;
        const unsigned char* p = iload_.Unread();
        if (!p) return false;
        const auto u16 = [p](std::size_t at) { return static_cast<USHORT>(p[at] | (p[at + 1] << 8)); };
        const auto u32 = [p](std::size_t at) {
            std::uint32_t v;
            std::memcpy(&v, p + at, sizeof v);
            return v;
        };
        const auto header = [&](std::size_t at, USHORT id, std::uint32_t length) {
            return u16(at) == id && u32(at + 2) == length;
        };
        if (!header(kClass, kClassChunk, 12) || !header(kData, kDataChunk, 54) ||
            !header(kValue, kMatrixValueChunk, 48) || !header(kRefs, kRefsChunk, 4) || u32(kRefs + 6) != 0)
            return false;
        const Builtin kind = BuiltinOf(u32(kClass + 6), Class_ID(u32(kClass + 10), u32(kClass + 14)));
        if (kind != Builtin::FixedMatrix && kind != Builtin::DefaultMatrix) return false;
        const Who who{static_cast<int>(loaded_.size())};
        if ((res = iload_.Claim(kObjectCost + 2 * sizeof(Loaded), L"an object")) != IO_OK) {
            res = FailFrom(res, who);
            return true;
        }
        Loaded& entry = loaded_.emplace_back();
        entry.kind = kind;
        entry.hasRefs = true;
        entry.refsAt = static_cast<std::uint32_t>(slots_.size());
        FixedMatrix3Control* control =
            kind == Builtin::FixedMatrix ? new FixedMatrix3Control() : new DefaultMatrix3Control();
        entry.object = control;
        control->SetAFlag(A_LOCK_TARGET);
        static_assert(FixedMatrix3Control::kStoredValueSize == 48, "the value chunk holds 12 floats");
        control->SetLoadedValue(p + kValue + 6);
        res = iload_.Skip(kSize);
        return true;
    }

    IOResult ReadObject() {
        const int index = static_cast<int>(loaded_.size());
        const Who who{index};
        // An object costs about this much, wherever its chunks are cut off.
        IOResult res = iload_.Claim(kObjectCost + 2 * sizeof(Loaded), L"an object");
        if (res != IO_OK) return FailFrom(res, who);
        loaded_.emplace_back();
        while ((res = iload_.OpenChunk()) == IO_OK) {
            Loaded& entry = loaded_.back();
            switch (iload_.CurChunkID()) {
                case kClassChunk: res = ReadClass(entry, who); break;
                case kDataChunk:
                    if (!entry.object) return Fail(who + WStr(L" has data before its class"));
                    res = ReadData(entry, who);
                    break;
                case kRefsChunk: res = ReadRefs(entry, who); break;
                default: break;
            }
            if (res != IO_OK) return res;
            if ((res = iload_.CloseChunk()) != IO_OK) return FailFrom(res, who);
        }
        if (res != IO_END) return FailFrom(res, who);
        if (!loaded_.back().object) return Fail(who + WStr(L" has no class"));
        return IO_OK;
    }

    IOResult ReadClass(Loaded& entry, Who who) {
        if (entry.object) return Fail(who + WStr(L" has two classes"));
        std::uint32_t cls[3] = {0, 0, 0};
        unsigned long read = 0;
        const IOResult res = iload_.Read(cls, sizeof cls, &read);
        if (res != IO_OK) return FailFrom(res, who + WStr(L"'s class"));
        const SClass_ID super = cls[0];
        const Class_ID id(cls[1], cls[2]);
        entry.kind = BuiltinOf(super, id);
        switch (entry.kind) {
            case Builtin::Node: entry.object = new INode(); break;
            case Builtin::FixedMatrix: entry.object = new FixedMatrix3Control(); break;
            case Builtin::DefaultMatrix: entry.object = new DefaultMatrix3Control(); break;
            case Builtin::KeyedMatrix: entry.object = new KeyedMatrix3Control(); break;
            case Builtin::Mesh: entry.object = CreateNewTriObject(); break;
            case Builtin::Splines: entry.object = new SplineShape(); break;
            case Builtin::Derived: entry.object = new DerivedObject(); break;
            case Builtin::Extrude: entry.object = new ExtrudeModifier(); break;
            case Builtin::RenderParams: entry.object = new ShapeRenderParams(); break;
            case Builtin::None: {
                ClassDesc* desc = ClassDirectory::Get().Find(super, id);
                if (!desc) return Fail(who + WStr(L" is of an unknown ") + ClassText(super, id));
                // A descriptor answers its new object as a ReferenceTarget.
                entry.object = static_cast<ReferenceTarget*>(desc->Create(1));
                if (!entry.object) return Fail(who + WStr(L" could not be made: its ") + ClassText(super, id));
                break;
            }
        }
        // Kept from deletion while the references are put back and, after a
        // failure, taken away again.
        entry.object->SetAFlag(A_LOCK_TARGET);
        return IO_OK;
    }

    IOResult ReadData(Loaded& entry, Who who) {
        const int depth = iload_.OpenChunks();
        IOResult res = IO_OK;
        switch (entry.kind) {
            case Builtin::Node: res = ReadNode(entry); break;
            case Builtin::FixedMatrix:
            case Builtin::DefaultMatrix: res = ReadFixedMatrix(entry); break;
            case Builtin::KeyedMatrix: res = ReadKeys(static_cast<KeyedMatrix3Control*>(entry.object)); break;
            case Builtin::Mesh: res = ReadMesh(static_cast<TriObject*>(entry.object)->GetMesh()); break;
            case Builtin::Splines: res = ReadSplines(static_cast<SplineShape*>(entry.object)); break;
            case Builtin::Derived: res = IO_OK; break;
            case Builtin::Extrude: res = ReadExtrude(entry); break;
            case Builtin::RenderParams: res = ReadRenderParams(static_cast<ShapeRenderParams*>(entry.object)); break;
            case Builtin::None: res = entry.object->Load(&iload_); break;
        }
        if (res != IO_OK) return FailFrom(res, who + WStr(L" failed to load its data"));
        if (iload_.OpenChunks() != depth) return Fail(who + WStr(L" left its chunks unbalanced"));
        return IO_OK;
    }

    IOResult ReadRefs(Loaded& entry, Who who) {
        if (entry.hasRefs) return Fail(who + WStr(L" has two reference lists"));
        entry.hasRefs = true;
        std::int32_t count = 0;
        unsigned long read = 0;
        IOResult res = iload_.Read(&count, sizeof count, &read);
        if (res != IO_OK) return FailFrom(res, who + WStr(L"'s references"));
        if (count < 0 || static_cast<std::size_t>(count) > iload_.RemainingInChunk() / sizeof(std::int32_t))
            return Fail(who + Printf(L" claims %d reference slots, more than its chunk holds", count));
        // The slot list, and the record of each slot restored.
        res = iload_.Claim(static_cast<std::size_t>(count) * (sizeof(std::int32_t) + 16), L"a reference list");
        if (res != IO_OK) return FailFrom(res, who + WStr(L"'s references"));
        // Each count fits its chunk, so all the lists fit the file; a file
        // whose lists pass 2^32 slots is refused rather than wrapped.
        const std::size_t at = slots_.size();
        if (at + static_cast<std::size_t>(count) > UINT32_MAX)
            return Fail(who + WStr(L"'s references do not fit in a load"));
        slots_.resize(at + static_cast<std::size_t>(count));
        entry.refsAt = static_cast<std::uint32_t>(at);
        entry.refsCount = static_cast<std::uint32_t>(count);
        if (count > 0) res = iload_.Read(slots_.data() + at, static_cast<unsigned long>(count) * 4, &read);
        return res == IO_OK ? IO_OK : FailFrom(res, who + WStr(L"'s references"));
    }

    // Reads the chunks of a host object's data; unknown chunks are skipped.
    template <class Handle>
    IOResult ReadChunks(Handle handle) {
        IOResult res;
        while ((res = iload_.OpenChunk()) == IO_OK) {
            if ((res = handle(iload_.CurChunkID())) != IO_OK) return res;
            if ((res = iload_.CloseChunk()) != IO_OK) return res;
        }
        return res == IO_END ? IO_OK : res;
    }

    IOResult ReadMatrix(Matrix3& m) {
        float f[12];
        unsigned long read = 0;
        const IOResult res = iload_.Read(f, sizeof f, &read);
        if (res != IO_OK) return res;
        for (int r = 0; r < 4; ++r) m.SetRow(r, Point3(f[r * 3], f[r * 3 + 1], f[r * 3 + 2]));
        return IO_OK;
    }

    IOResult ReadNode(Loaded& entry) {
        auto* node = static_cast<INode*>(entry.object);
        return ReadChunks([&](USHORT id) -> IOResult {
            unsigned long read = 0;
            switch (id) {
                case kNodeNameChunk: {
                    NameTab name;
                    IOResult res = name.Load(&iload_);
                    if (res != IO_OK) return res;
                    if (name.Count() != 1) return iload_.Fail(WStr(L"a node's name table does not hold one name"));
                    node->SetName(name[0]);
                    return IO_OK;
                }
                case kNodeOffsetChunk: {
                    Matrix3 m;
                    IOResult res = ReadMatrix(m);
                    if (res == IO_OK) node->SetObjOffsetTM(m);
                    return res;
                }
                case kNodeFlagsChunk: {
                    std::uint32_t flags[2] = {0, 0};
                    IOResult res = iload_.Read(flags, sizeof flags, &read);
                    if (res != IO_OK) return res;
                    node->SetSelected((flags[0] & 1u) != 0);
                    node->SetWireColor(flags[1]);
                    return IO_OK;
                }
                case kNodeParentChunk: return iload_.Read(&entry.parent, sizeof entry.parent, &read);
                default: return IO_OK;
            }
        });
    }

    // Nothing refers to the controller yet: its value is set as it is.
    IOResult ReadFixedMatrix(Loaded& entry) {
        return ReadChunks([&](USHORT id) -> IOResult {
            if (id != kMatrixValueChunk) return IO_OK;
            Matrix3 m;
            IOResult res = ReadMatrix(m);
            if (res == IO_OK) static_cast<FixedMatrix3Control*>(entry.object)->SetLoadedValue(m);
            return res;
        });
    }

    IOResult ReadKeys(KeyedMatrix3Control* control) {
        return ReadChunks([&](USHORT id) -> IOResult {
            if (id != kKeysChunk) return IO_OK;
            std::int32_t count = 0;
            unsigned long read = 0;
            IOResult res = iload_.Read(&count, sizeof count, &read);
            if (res != IO_OK) return res;
            constexpr std::size_t kKeySize = 4 + 12 * 4;
            constexpr std::size_t kKeyMemory = 128;  // a key in the controller's ordered map
            if (count < 0 || static_cast<std::size_t>(count) > iload_.RemainingInChunk() / kKeySize)
                return iload_.Fail(Printf(L"a controller claims %d keys, more than its chunk holds", count));
            if ((res = iload_.Claim(static_cast<std::size_t>(count) * kKeyMemory, L"a controller's keys")) != IO_OK)
                return res;
            for (std::int32_t k = 0; k < count; ++k) {
                std::int32_t t = 0;
                Matrix3 m;
                if ((res = iload_.Read(&t, sizeof t, &read)) != IO_OK) return res;
                if ((res = ReadMatrix(m)) != IO_OK) return res;
                control->SetKey(t, m);
            }
            return IO_OK;
        });
    }

    template <class T>
    IOResult Get(T& value) {
        unsigned long read = 0;
        return iload_.Read(&value, sizeof value, &read);
    }
    IOResult Get(Point3& p) {
        float f[3];
        unsigned long read = 0;
        const IOResult res = iload_.Read(f, sizeof f, &read);
        if (res == IO_OK) p = Point3(f[0], f[1], f[2]);
        return res;
    }
    // A count read from the file, of items of at least itemSize bytes each
    // there and of about memorySize bytes each once loaded, claimed from the
    // load's budget.
    IOResult GetCount(std::int32_t& count, std::size_t itemSize, std::size_t memorySize, const wchar_t* what) {
        const IOResult res = Get(count);
        if (res != IO_OK) return res;
        if (count < 0 || static_cast<std::size_t>(count) > iload_.RemainingInChunk() / itemSize)
            return iload_.Fail(Printf(L"%ls: a count of %d that its chunk cannot hold", what, count));
        return iload_.Claim(static_cast<std::size_t>(count) * memorySize, what);
    }

    IOResult ReadMesh(Mesh& mesh) {
        return ReadChunks([&](USHORT id) -> IOResult {
            IOResult res = IO_OK;
            if (id == kMeshChunk) {
                std::int32_t verts = 0, faces = 0;
                if ((res = GetCount(verts, 12, 16, L"mesh vertices")) != IO_OK) return res;
                if ((res = GetCount(faces, 14, 32, L"mesh faces")) != IO_OK) return res;
                if (static_cast<std::size_t>(verts) * 12 + static_cast<std::size_t>(faces) * 14 > iload_.RemainingInChunk())
                    return iload_.Fail(WStr(L"a mesh is larger than its chunk"));
                mesh.setNumVerts(verts);
                mesh.setNumFaces(faces);
                for (int i = 0; i < verts && res == IO_OK; ++i) {
                    Point3 p;
                    if ((res = Get(p)) == IO_OK) mesh.setVert(i, p);
                }
                for (int f = 0; f < faces && res == IO_OK; ++f) {
                    Face face;
                    for (std::uint32_t& v : face.v)
                        if (res == IO_OK) res = Get(v);
                    if (res == IO_OK) res = Get(face.mtlID);
                    if (res == IO_OK) mesh.setFace(f, face);
                }
            } else if (id == kMeshEdgesChunk) {
                const auto faces = static_cast<std::size_t>(mesh.getNumFaces());
                if (faces > iload_.RemainingInChunk())
                    return iload_.Fail(WStr(L"a mesh's edge visibility is larger than its chunk"));
                for (int f = 0; f < mesh.getNumFaces() && res == IO_OK; ++f) {
                    std::uint8_t shown = EDGE_ALL;
                    if ((res = Get(shown)) == IO_OK)
                        mesh.setFaceEdgeVis(f, shown & EDGE_A, shown & EDGE_B, shown & EDGE_C);
                }
            } else if (id == kMeshMapChunk) {
                std::int32_t tverts = 0;
                if ((res = GetCount(tverts, 12, 16, L"texture vertices")) != IO_OK) return res;
                const auto faces = static_cast<std::size_t>(mesh.getNumFaces());
                if (static_cast<std::size_t>(tverts) * 12 + faces * 12 > iload_.RemainingInChunk())
                    return iload_.Fail(WStr(L"a mesh's mapping is larger than its chunk"));
                mesh.setNumTVerts(tverts);
                for (int i = 0; i < tverts && res == IO_OK; ++i) {
                    Point3 p;
                    if ((res = Get(p)) == IO_OK) mesh.setTVert(i, p);
                }
                for (int f = 0; f < mesh.getNumFaces() && res == IO_OK; ++f) {
                    std::uint32_t t[3] = {0, 0, 0};
                    for (std::uint32_t& v : t)
                        if (res == IO_OK) res = Get(v);
                    if (res != IO_OK) break;
                    if (t[0] >= static_cast<std::uint32_t>(tverts) || t[1] >= static_cast<std::uint32_t>(tverts) ||
                        t[2] >= static_cast<std::uint32_t>(tverts))
                        return iload_.Fail(WStr(L"a mesh's texture face names a texture vertex it does not have"));
                    mesh.setTVFace(f, t[0], t[1], t[2]);
                }
            }
            return res;
        });
    }

    IOResult ReadSplines(SplineShape* shape) {
        IOResult res = shape->ShapeObject::Load(&iload_);
        if (res != IO_OK) return res;
        return ReadChunks([&](USHORT id) -> IOResult {
            if (id != kSplinesChunk) return IO_OK;
            BezierShape& bezier = shape->GetShape();
            std::int32_t steps = 0, splines = 0;
            IOResult r = Get(steps);
            if (r == IO_OK) r = GetCount(splines, 8, 96, L"splines");
            for (std::int32_t i = 0; i < splines && r == IO_OK; ++i) {
                std::int32_t closed = 0, knots = 0;
                if ((r = Get(closed)) != IO_OK || (r = GetCount(knots, 42, 96, L"spline knots")) != IO_OK) break;
                Spline3D* spline = bezier.NewSpline();
                for (std::int32_t k = 0; k < knots && r == IO_OK; ++k) {
                    SplineKnot knot;
                    std::int32_t type = 0;
                    if ((r = Get(type)) == IO_OK && (r = Get(knot.knot)) == IO_OK && (r = Get(knot.inVec)) == IO_OK &&
                        (r = Get(knot.outVec)) == IO_OK && (r = Get(knot.matID)) == IO_OK) {
                        knot.ktype = type == KTYPE_BEZIER ? KTYPE_BEZIER : KTYPE_CORNER;
                        spline->AddKnot(knot);
                    }
                }
                spline->SetClosed(closed != 0);
            }
            // A step count outside what meshing can take is brought back into range.
            if (r == IO_OK) bezier.steps = steps < 0 ? 0 : (steps > 100 ? 100 : steps);
            return r;
        });
    }

    // The modifier is made again with its settings: nothing refers to it yet.
    IOResult ReadExtrude(Loaded& entry) {
        return ReadChunks([&](USHORT id) -> IOResult {
            if (id != kExtrudeChunk) return IO_OK;
            float amount = 0.0f;
            std::uint32_t caps = 0;
            IOResult res = Get(amount);
            if (res == IO_OK) res = Get(caps);
            if (res != IO_OK) return res;
            entry.object->DeleteThis();
            entry.object = nullptr;
            entry.object = new ExtrudeModifier(amount, (caps & 1u) != 0, (caps & 2u) != 0);
            entry.object->SetAFlag(A_LOCK_TARGET);
            return IO_OK;
        });
    }

    IOResult ReadRenderParams(ShapeRenderParams* params) {
        return ReadChunks([&](USHORT id) -> IOResult {
            if (id != kRenderParamsChunk) return IO_OK;
            std::int32_t renderable = 0, sides = 0;
            float thickness = 0.0f;
            unsigned long read = 0;
            IOResult res = iload_.Read(&renderable, sizeof renderable, &read);
            if (res == IO_OK) res = iload_.Read(&thickness, sizeof thickness, &read);
            if (res == IO_OK) res = iload_.Read(&sides, sizeof sides, &read);
            if (res != IO_OK) return res;
            params->renderable = renderable != 0;
            params->thickness = thickness;
            params->sides = sides;
            return IO_OK;
        });
    }

    // The order in which references are put back: every object after all it
    // refers to, so that no object has dependents yet when its own
    // references are restored and the host's loop test stays short. Fails
    // for an index outside the file, for a loop, and for references nested
    // deeper than kMaxDepth. distinct gets, per object, the number of
    // distinct targets its list names (what its links will need), and namedBy
    // the last object whose list names it (kNone: no list does).
    IOResult RestoreOrder(std::vector<std::int32_t>& order, std::vector<std::uint32_t>& distinct,
                          std::vector<std::int32_t>& namedBy) {
        const auto count = static_cast<std::int32_t>(loaded_.size());
        // Per object: 0 not met yet, kOpen while what it refers to is being
        // ordered, else its height (it and the longest chain below it).
        constexpr int kOpen = -1;
        std::vector<int> height(loaded_.size(), 0);
        struct Frame {
            std::int32_t object;
            std::size_t next;  // its next slot
            int below;         // the greatest height among what it refers to so far
        };
        std::vector<Frame> stack;
        order.reserve(loaded_.size());
        distinct.assign(loaded_.size(), 0);
        namedBy.assign(loaded_.size(), kNone);
        for (std::int32_t root = 0; root < count; ++root) {
            if (height[static_cast<std::size_t>(root)] != 0) continue;
            stack.push_back({root, 0, 0});
            height[static_cast<std::size_t>(root)] = kOpen;
            while (!stack.empty()) {
                Frame& top = stack.back();
                const Slots refs = RefsOf(loaded_[static_cast<std::size_t>(top.object)]);
                bool descended = false;
                while (top.next < refs.size()) {
                    const std::int32_t target = refs[top.next++];
                    if (target == kNone) continue;
                    if (target < 0 || target >= count)
                        return Fail(ObjectText(top.object) +
                                    Printf(L" refers to object %d, which is not in the file", target));
                    std::int32_t& by = namedBy[static_cast<std::size_t>(target)];
                    if (by != top.object) {
                        by = top.object;
                        ++distinct[static_cast<std::size_t>(top.object)];
                    }
                    int& seen = height[static_cast<std::size_t>(target)];
                    if (seen == kOpen)
                        return Fail(ObjectText(top.object) +
                                    Printf(L" cannot refer to object %d: the reference would close a loop", target));
                    if (seen == 0 && loaded_[static_cast<std::size_t>(target)].refsCount == 0) {
                        // Refers to nothing (a controller, a mesh): done at once.
                        seen = 1;
                        order.push_back(target);
                    }
                    if (seen > 0) {
                        top.below = std::max(top.below, seen);
                        continue;
                    }
                    seen = kOpen;
                    stack.push_back({target, 0, 0});  // top is not used again
                    descended = true;
                    break;
                }
                if (descended) continue;
                // Everything it refers to is done: its height is theirs and one.
                const int h = top.below + 1;
                if (h > kMaxDepth)
                    return Fail(ObjectText(top.object) +
                                Printf(L" stands on references nested more than %d deep", kMaxDepth));
                height[static_cast<std::size_t>(top.object)] = h;
                order.push_back(top.object);
                stack.pop_back();
                if (!stack.empty()) stack.back().below = std::max(stack.back().below, h);
            }
        }
        return IO_OK;
    }

    // Makes room, before any reference is put back, for every link the file
    // will make: each object's bookkeeping for the distinct targets its list
    // names.
    IOResult ReserveLinks(const std::vector<std::uint32_t>& distinct) {
        // A link's entry in its maker's table: 16 bytes in a table at most half
        // and at least a quarter full.
        constexpr std::size_t kLinkCost = 64;
        std::size_t links = 0;
        for (const std::uint32_t n : distinct) links += n;
        const IOResult res = iload_.Claim(links * kLinkCost, L"the reference links");
        if (res != IO_OK) return FailFrom(res, WStr(L"the references"));
        for (std::size_t i = 0; i < loaded_.size(); ++i)
            if (distinct[i] > 0) loaded_[i].object->ReserveLinks(distinct[i]);
        return IO_OK;
    }

    // Puts every reference back, then the node hierarchy, and checks that
    // everything hangs off a node.
    IOResult Restore() {
        const auto count = static_cast<std::int32_t>(loaded_.size());
        std::vector<std::int32_t> order;
        std::vector<std::uint32_t> distinct;
        std::vector<std::int32_t> namedBy;
        if (RestoreOrder(order, distinct, namedBy) != IO_OK) return IO_ERROR;
        if (ReserveLinks(distinct) != IO_OK) return IO_ERROR;
        std::vector<ReferenceTarget*> targets;
        for (std::int32_t i : order) {
            Loaded& entry = loaded_[static_cast<std::size_t>(i)];
            const Slots refs = RefsOf(entry);
            if (refs.empty()) continue;
            // The indices were checked by RestoreOrder.
            targets.resize(refs.size());
            for (std::size_t s = 0; s < refs.size(); ++s)
                targets[s] = refs[s] == kNone ? nullptr : loaded_[static_cast<std::size_t>(refs[s])].object;
            restored_.push_back({i, 0});
            // A derived object's modifier slots grow as they are set.
            const bool growing = entry.kind == Builtin::Derived;
            // Success means every slot holds its target now (the host checks
            // what the maker took); done counts the slots restored so far,
            // even should a maker throw.
            int& done = restored_.back().second;
            if (entry.object->RestoreReferences(targets.data(), static_cast<int>(targets.size()), growing, done) !=
                REF_SUCCEED) {
                const Who who{i};
                const int slots = entry.object->NumRefs();
                if (!growing && done >= slots)
                    return Fail(who + Printf(L" has a reference in slot %d, but only %d slots", done, slots));
                const std::int32_t target = refs[static_cast<std::size_t>(done)];
                // What it refers to was restored first and nothing refers to
                // it yet: the chain it would make is its own.
                ReferenceTarget* held = loaded_[static_cast<std::size_t>(target)].object;
                if (held && held->NestingHeight() + entry.object->NestingLevel() > kMaxNestingLevels)
                    return Fail(who + Printf(L" cannot hold object %d in its slot %d: objects would be nested more "
                                             L"than %d levels deep",
                                             target, done, kMaxNestingLevels));
                return Fail(who + Printf(L" cannot hold object %d in its slot %d", target, done));
            }
        }
        for (std::int32_t i = 0; i < count; ++i) {
            Loaded& entry = loaded_[static_cast<std::size_t>(i)];
            if (entry.parent == kNone) continue;
            const Who who{i};
            if (entry.kind != Builtin::Node) return Fail(who + WStr(L" is not a node but has a parent"));
            if (entry.parent < 0 || entry.parent >= count ||
                loaded_[static_cast<std::size_t>(entry.parent)].kind != Builtin::Node)
                return Fail(who + Printf(L" has a parent (%d) that is not a node of the file", entry.parent));
            auto* node = static_cast<INode*>(entry.object);
            auto* parent = static_cast<INode*>(loaded_[static_cast<std::size_t>(entry.parent)].object);
            parent->AttachChild(node);
            if (node->GetParentNode() != parent) return Fail(who + WStr(L" would be its own ancestor"));
        }
        // Node chains (no loops now) no deeper than references may nest.
        std::vector<int> level(static_cast<std::size_t>(count), 0);
        std::vector<std::int32_t> chain;
        for (std::int32_t i = 0; i < count; ++i) {
            if (loaded_[static_cast<std::size_t>(i)].parent == kNone) {
                level[static_cast<std::size_t>(i)] = 1;  // a root, or not a node
                continue;
            }
            chain.clear();
            std::int32_t j = i;
            for (; j != kNone && level[static_cast<std::size_t>(j)] == 0; j = loaded_[static_cast<std::size_t>(j)].parent)
                chain.push_back(j);
            int at = j == kNone ? 0 : level[static_cast<std::size_t>(j)];
            for (auto c = chain.rbegin(); c != chain.rend(); ++c) {
                if (++at > kMaxDepth)
                    return Fail(ObjectText(*c) + Printf(L" has more than %d ancestors", kMaxDepth - 1));
                level[static_cast<std::size_t>(*c)] = at;
            }
        }
        // Every slot named was restored: what no list names is what nothing
        // refers to (a loaded object cannot be reached otherwise).
        for (std::int32_t i = 0; i < count; ++i) {
            const auto at = static_cast<std::size_t>(i);
            if (loaded_[at].kind != Builtin::Node && namedBy[at] == kNone)
                return Fail(ObjectText(i) + WStr(L" is used by nothing in the scene"));
        }
        return IO_OK;
    }

    // Everything the commit needs that can fail: the loaded nodes in a scene
    // of their own, and the list of what the end-of-load work let go of.
    void Stage() {
        // What the end-of-load work let go of is used by nothing now. Freeing
        // one of these frees only what it alone referred to, never another
        // of them (they have no dependents), so the list stays good. Neither
        // unlocking nor adopting a node changes who depends on what: one walk.
        for (std::size_t i = 0; i < loaded_.size(); ++i) {
            PrefetchObject(i + kObjectsAhead);
            Loaded& entry = loaded_[i];
            if (entry.kind != Builtin::Node && !entry.object->HasDependents()) unused_.push_back(entry.object);
        }
        try {
            for (Loaded& entry : loaded_)
                if (entry.kind == Builtin::Node) staged_.Adopt(static_cast<INode*>(entry.object));
        } catch (...) {
            // The nodes stay the loader's, to be freed with the rest.
            for (Loaded& entry : loaded_)
                if (entry.kind == Builtin::Node) staged_.Release(static_cast<INode*>(entry.object));
            throw;
        }
    }

    // Allocates nothing: the scene takes the staged nodes, and its own go.
    void Commit(Scene& scene) noexcept {
        scene.SwapNodes(staged_);
        for (Loaded& entry : loaded_)
            if (entry.kind != Builtin::Node) entry.object->ClearAFlag(A_LOCK_TARGET);
        loaded_.clear();
        slots_.clear();
        restored_.clear();
        staged_.Clear();  // the nodes of the scene replaced
        for (ReferenceTarget* t : unused_) t->DeleteMe();
        unused_.clear();
    }

    // After a failure: takes the references between loaded objects away
    // again, then frees every loaded object (and with it what each made for
    // itself).
    void Discard() {
        if (loaded_.empty()) return;
        const HoldSuspension suspended;
        for (auto it = restored_.rbegin(); it != restored_.rend(); ++it) {
            const Loaded& entry = loaded_[static_cast<std::size_t>(it->first)];
            const Slots refs = RefsOf(entry);
            for (auto s = static_cast<std::size_t>(it->second); s-- > 0;)
                if (refs[s] != kNone) entry.object->ReplaceReference(static_cast<int>(s), nullptr, 0);
        }
        for (Loaded& entry : loaded_) {
            if (entry.object && entry.kind == Builtin::Node) static_cast<INode*>(entry.object)->Detach();
        }
        for (Loaded& entry : loaded_) {
            if (!entry.object) continue;
            entry.object->ClearAFlag(A_LOCK_TARGET);
            entry.object->DeleteMe();
        }
        loaded_.clear();
        slots_.clear();
        restored_.clear();
    }

    // The walks over every loaded object ask each one something; the objects
    // lie all over the heap, so the one this far ahead is fetched meanwhile.
    static constexpr std::size_t kObjectsAhead = 64;
    void PrefetchObject(std::size_t i) const {
        if (i < loaded_.size() && loaded_[i].object) loaded_[i].object->Prefetch();
    }

    Slots RefsOf(const Loaded& entry) const { return Slots{slots_.data() + entry.refsAt, entry.refsCount}; }

    ILoad& iload_;
    Scene staged_;                          // the loaded nodes, until the commit
    std::vector<ReferenceTarget*> unused_;  // freed at the commit
    std::vector<Loaded> loaded_;
    std::vector<std::int32_t> slots_;  // the slot lists of every object
    // Per object whose references were put back (in that order): how far its
    // list got; every slot named before that position was restored.
    std::vector<std::pair<std::int32_t, int>> restored_;
    WStr message_;
};

}  // namespace

// Line-aligned: the writer's loops are inlined here.
TAVLO_LINE_ALIGNED IOResult SceneFile::Save(Scene& scene, ISave& isave) { return Writer(scene, isave).Run(); }

IOResult SceneFile::Load(ILoad& iload, Scene& scene, WStr* message) {
    IOResult res = IO_ERROR;
    std::exception_ptr failed;  // a failure of the load itself, passed on after the broadcast
    {
        Reader reader(iload);
        try {
            res = reader.Run(scene);
            if (message) *message = reader.Message();
        } catch (...) {
            res = IO_ERROR;
            failed = std::current_exception();
        }
    }
    // The file operation has ended, whether it succeeded or not. A load that
    // replaced the scene is done even should a handler fail here.
    try {
        BroadcastNotification(NOTIFY_FILE_POST_OPEN);
    } catch (...) {
        if (res != IO_OK && !failed) throw;
    }
    if (failed) std::rethrow_exception(failed);
    return res;
}

IOResult SceneFile::SaveFile(Scene& scene, const char* path, WStr* message) {
    ISave isave;
    IOResult res = Save(scene, isave);
    if (res == IO_OK) res = isave.WriteFile(path);
    if (message) *message = isave.ErrorMessage();
    return res;
}

IOResult SceneFile::LoadFile(const char* path, Scene& scene, WStr* message) {
    std::vector<unsigned char> bytes;
    if (!FileSystem::Read(path, bytes, message)) return IO_ERROR;
    ILoad iload(bytes);
    return Load(iload, scene, message);
}

#include "host/scene/SceneFileReader.h"

#include "host/foundation/ILoad.h"
#include "host/foundation/NameTab.h"
#include "host/objects/DerivedObject.h"
#include "host/objects/ExtrudeModifier.h"
#include "host/objects/Object.h"
#include "host/objects/SplineShape.h"
#include "host/objects/TriObject.h"
#include "host/refs/ClassDesc.h"
#include "host/refs/Hold.h"
#include "host/refs/HoldSuspension.h"
#include "host/scene/Control.h"
#include "host/scene/DefaultMatrix3Control.h"
#include "host/scene/INode.h"
#include "host/scene/KeyedMatrix3Control.h"
#include "host/scene/Scene.h"
#include "host/scene/SceneFileChunks.h"
#include "host/scene/SceneFileClasses.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <new>
#include <vector>

namespace TavloSceneFile {
namespace {

// What an object made again is taken to cost in the load's budget, beyond
// what its counts claim.
constexpr std::size_t kObjectCost = 1024;
// How deeply references (and node hierarchies) may nest in a file: the
// host's own walks along them recurse (evaluation of pipelines, wrapped
// objects, node transforms), so a file cannot make them overflow the stack.
constexpr int kMaxDepth = 256;

// An object named in a message, written out only when a message is made.
struct Who {
    int index;
    operator WStr() const { return ObjectText(index); }
};
WStr operator+(Who who, const WStr& rest) { return ObjectText(who.index) + rest; }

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
                if (res == IO_OK && (res = iload_.RunPostLoadCallbacks()) != IO_OK) {
                    const WStr& inner = iload_.ErrorMessage();
                    res = FailAs(LoadProblem::Other, inner.isNull() ? WStr(L"the end of the load failed")
                                                                    : WStr(L"the end of the load: ") + inner);
                }
                // The new scene is made apart; the open one changes only once
                // nothing can fail any more.
                if (res == IO_OK) Stage();
            } catch (const std::bad_alloc& e) {
                res =
                    FailAs(LoadProblem::OutOfMemory, Printf(L"loading stopped: %ls", WStr::FromUtf8(e.what()).data()));
            } catch (const std::exception& e) {
                res = FailAs(LoadProblem::Other, Printf(L"loading stopped: %ls", WStr::FromUtf8(e.what()).data()));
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

    const LoadFailure& Failure() const { return failure_; }

private:
    // Records the first reason of a failure, a fault of the data found at
    // byte at, and answers IO_ERROR.
    IOResult FailAt(std::size_t at, const WStr& message) {
        if (failure_.detail.isNull()) {
            failure_.problem = LoadProblem::Damaged;
            failure_.at = at;
            failure_.detail = message;
        }
        return IO_ERROR;
    }
    // A fault found where the stream stands.
    IOResult Fail(const WStr& message) { return FailAt(iload_.Position(), message); }
    // A fault of an object found once the objects were read, at the byte its chunk starts.
    IOResult FailIn(std::int32_t object, const WStr& message) { return FailAt(ObjectOffset(object), message); }
    IOResult FailAs(LoadProblem problem, const WStr& message) {
        if (failure_.detail.isNull()) {
            failure_.problem = problem;
            failure_.detail = message;
        }
        return IO_ERROR;
    }
    // The stream's own reason, where it found it, when it has one, else context.
    IOResult FailFrom(IOResult res, const WStr& context) {
        if (res == IO_OK || res == IO_END) res = IO_ERROR;
        const WStr& inner = iload_.ErrorMessage();
        if (inner.isNull())
            Fail(context);
        else
            FailAt(iload_.FailedAt(), context + WStr(L": ") + inner);
        return res;
    }

    // Where object index's chunk starts: found again by walking the scene's
    // chunks, which were all read by then (only a failure asks).
    std::size_t ObjectOffset(std::int32_t index) const {
        std::size_t at = sceneAt_;
        const std::size_t end = sceneEnd_;
        std::int32_t seen = 0;
        while (end - at >= 6) {
            const unsigned char* p = start_ + at;
            const auto id = static_cast<USHORT>(p[0] | (p[1] << 8));
            const std::size_t length = static_cast<std::size_t>(p[2]) | static_cast<std::size_t>(p[3]) << 8 |
                                       static_cast<std::size_t>(p[4]) << 16 | static_cast<std::size_t>(p[5]) << 24;
            if (id == kObjectChunk && seen++ == index) return at;
            if (length > end - at - 6) break;
            at += 6 + length;
        }
        return sceneAt_;
    }

    // What the data begins with, when it is not a scene.
    IOResult FailNotScene() {
        failure_.problem = LoadProblem::NotSceneFile;
        const WStr& inner = iload_.ErrorMessage();
        if (iload_.RemainingInChunk() == 0 && iload_.OpenChunks() == 0)
            failure_.detail = WStr(L"it is empty");
        else if (!inner.isNull())
            failure_.detail = inner;
        else
            failure_.detail = Printf(L"its first chunk is 0x%04X; a scene file's is 0x%04X",
                                     static_cast<unsigned>(iload_.CurChunkID()), static_cast<unsigned>(kSceneChunk));
        return IO_ERROR;
    }

    IOResult ReadScene() {
        start_ = iload_.Unread() ? iload_.Unread() - iload_.Position() : nullptr;
        const std::size_t begin = iload_.Position();
        const std::size_t left = iload_.RemainingInChunk();
        const unsigned char* head = iload_.Unread();
        const bool sceneHeader = head && left >= 2 && static_cast<USHORT>(head[0] | (head[1] << 8)) == kSceneChunk;
        if (iload_.OpenChunk() != IO_OK) {
            if (!sceneHeader) return FailNotScene();
            // A scene that claims more than the data holds: the file was cut off.
            if (left >= 6) {
                const std::size_t length = static_cast<std::size_t>(head[2]) | static_cast<std::size_t>(head[3]) << 8 |
                                           static_cast<std::size_t>(head[4]) << 16 |
                                           static_cast<std::size_t>(head[5]) << 24;
                return FailAt(begin + left, Printf(L"the data ends there, %llu bytes before its scene does",
                                                   static_cast<unsigned long long>(length + 6 - left)));
            }
            return FailFrom(IO_ERROR, WStr(L"the scene"));
        }
        if (iload_.CurChunkID() != kSceneChunk) return FailNotScene();
        sceneAt_ = iload_.Position();
        sceneEnd_ = sceneAt_ + iload_.RemainingInChunk();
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
                if (version > kVersion) {
                    failure_.version = version;
                    return FailAs(
                        LoadProblem::NewerVersion,
                        Printf(L"the scene file has version %d; this host reads version %d", version, kVersion));
                }
                if (version < 1)
                    return Fail(
                        Printf(L"the scene file has version %d; this host reads version %d", version, kVersion));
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
                case kClassChunk:
                    res = ReadClass(entry, who);
                    break;
                case kDataChunk:
                    if (!entry.object) return Fail(who + WStr(L" has data before its class"));
                    res = ReadData(entry, who);
                    break;
                case kRefsChunk:
                    res = ReadRefs(entry, who);
                    break;
                default:
                    break;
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
            case Builtin::Node:
                entry.object = new INode();
                break;
            case Builtin::FixedMatrix:
                entry.object = new FixedMatrix3Control();
                break;
            case Builtin::DefaultMatrix:
                entry.object = new DefaultMatrix3Control();
                break;
            case Builtin::KeyedMatrix:
                entry.object = new KeyedMatrix3Control();
                break;
            case Builtin::Mesh:
                entry.object = CreateNewTriObject();
                break;
            case Builtin::Splines:
                entry.object = new SplineShape();
                break;
            case Builtin::Derived:
                entry.object = new DerivedObject();
                break;
            case Builtin::Extrude:
                entry.object = new ExtrudeModifier();
                break;
            case Builtin::RenderParams:
                entry.object = new ShapeRenderParams();
                break;
            case Builtin::None: {
                ClassDesc* desc = ClassDirectory::Get().Find(super, id);
                if (!desc) return FailUnknownClass(who, super, id);
                // A descriptor answers its new object as a ReferenceTarget.
                entry.object = static_cast<ReferenceTarget*>(desc->Create(1));
                if (!entry.object)
                    return FailAs(LoadProblem::Other, who + WStr(L" could not be made by the descriptor of its ") +
                                                          NamedClassText(desc, super, id));
                break;
            }
        }
        // Kept from deletion while the references are put back and, after a
        // failure, taken away again.
        entry.object->SetAFlag(A_LOCK_TARGET);
        return IO_OK;
    }

    IOResult FailUnknownClass(Who who, SClass_ID super, const Class_ID& id) {
        if (!failure_.detail.isNull()) return IO_ERROR;
        // A descriptor of the class under another super class names it.
        ClassDesc* other = ClassDirectory::Get().Find(id);
        failure_.what = NamedClassText(other, super, id);
        if (other)
            failure_.what += Printf(L", whose descriptor is registered for super class %ls only",
                                    SuperClassText(other->SuperClassID()).data());
        return FailAs(LoadProblem::UnknownClass, who + WStr(L" is of that class"));
    }

    IOResult ReadData(Loaded& entry, Who who) {
        const int depth = iload_.OpenChunks();
        IOResult res = IO_OK;
        switch (entry.kind) {
            case Builtin::Node:
                res = ReadNode(entry);
                break;
            case Builtin::FixedMatrix:
            case Builtin::DefaultMatrix:
                res = ReadFixedMatrix(entry);
                break;
            case Builtin::KeyedMatrix:
                res = ReadKeys(static_cast<KeyedMatrix3Control*>(entry.object));
                break;
            case Builtin::Mesh:
                res = ReadMesh(static_cast<TriObject*>(entry.object)->GetMesh());
                break;
            case Builtin::Splines:
                res = ReadSplines(static_cast<SplineShape*>(entry.object));
                break;
            case Builtin::Derived:
                res = IO_OK;
                break;
            case Builtin::Extrude:
                res = ReadExtrude(entry);
                break;
            case Builtin::RenderParams:
                res = ReadRenderParams(static_cast<ShapeRenderParams*>(entry.object));
                break;
            case Builtin::None:
                res = entry.object->Load(&iload_);
                break;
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
                case kNodeParentChunk:
                    return iload_.Read(&entry.parent, sizeof entry.parent, &read);
                default:
                    return IO_OK;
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
                if (static_cast<std::size_t>(verts) * 12 + static_cast<std::size_t>(faces) * 14 >
                    iload_.RemainingInChunk())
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
                        return FailIn(
                            top.object,
                            ObjectText(top.object) + Printf(L" refers to object %d, which is not in the file", target));
                    std::int32_t& by = namedBy[static_cast<std::size_t>(target)];
                    if (by != top.object) {
                        by = top.object;
                        ++distinct[static_cast<std::size_t>(top.object)];
                    }
                    int& seen = height[static_cast<std::size_t>(target)];
                    if (seen == kOpen)
                        return FailIn(
                            top.object,
                            ObjectText(top.object) +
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
                    return FailIn(top.object, ObjectText(top.object) +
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
                    return FailIn(who.index,
                                  who + Printf(L" has a reference in slot %d, but only %d slots", done, slots));
                const std::int32_t target = refs[static_cast<std::size_t>(done)];
                // What it refers to was restored first and nothing refers to
                // it yet: the chain it would make is its own.
                ReferenceTarget* held = loaded_[static_cast<std::size_t>(target)].object;
                if (held && held->NestingHeight() + entry.object->NestingLevel() > kMaxNestingLevels)
                    return FailIn(who.index,
                                  who + Printf(L" cannot hold object %d in its slot %d: objects would be nested more "
                                               L"than %d levels deep",
                                               target, done, kMaxNestingLevels));
                return FailIn(who.index, who + Printf(L" cannot hold object %d in its slot %d", target, done));
            }
        }
        for (std::int32_t i = 0; i < count; ++i) {
            Loaded& entry = loaded_[static_cast<std::size_t>(i)];
            if (entry.parent == kNone) continue;
            const Who who{i};
            if (entry.kind != Builtin::Node) return FailIn(who.index, who + WStr(L" is not a node but has a parent"));
            if (entry.parent < 0 || entry.parent >= count ||
                loaded_[static_cast<std::size_t>(entry.parent)].kind != Builtin::Node)
                return FailIn(who.index,
                              who + Printf(L" has a parent (%d) that is not a node of the file", entry.parent));
            auto* node = static_cast<INode*>(entry.object);
            auto* parent = static_cast<INode*>(loaded_[static_cast<std::size_t>(entry.parent)].object);
            parent->AttachChild(node);
            if (node->GetParentNode() != parent) return FailIn(who.index, who + WStr(L" would be its own ancestor"));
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
            for (; j != kNone && level[static_cast<std::size_t>(j)] == 0;
                 j = loaded_[static_cast<std::size_t>(j)].parent)
                chain.push_back(j);
            int at = j == kNone ? 0 : level[static_cast<std::size_t>(j)];
            for (auto c = chain.rbegin(); c != chain.rend(); ++c) {
                if (++at > kMaxDepth)
                    return FailIn(*c, ObjectText(*c) + Printf(L" has more than %d ancestors", kMaxDepth - 1));
                level[static_cast<std::size_t>(*c)] = at;
            }
        }
        // Every slot named was restored: what no list names is what nothing
        // refers to (a loaded object cannot be reached otherwise).
        for (std::int32_t i = 0; i < count; ++i) {
            const auto at = static_cast<std::size_t>(i);
            if (loaded_[at].kind != Builtin::Node && namedBy[at] == kNone)
                return FailIn(i, ObjectText(i) + WStr(L" is used by nothing in the scene"));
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
    LoadFailure failure_;
    // The stream's first byte, and where the scene chunk's data lies in it.
    const unsigned char* start_ = nullptr;
    std::size_t sceneAt_ = 0;
    std::size_t sceneEnd_ = 0;
};

}  // namespace

IOResult Read(ILoad& iload, Scene& scene, LoadFailure& failure) {
    Reader reader(iload);
    const IOResult res = reader.Run(scene);
    if (res != IO_OK) failure = reader.Failure();
    return res;
}

}  // namespace TavloSceneFile

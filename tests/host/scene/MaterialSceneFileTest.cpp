// The objects that carry material IDs in the scene file: the material
// modifier with its parameter block, and the polygon-mesh, patch and linear
// objects, round-trip; their damaged data fails the load and loses nothing.
#include "host/foundation/ILoad.h"
#include "host/foundation/ISave.h"
#include "host/objects/DerivedObject.h"
#include "host/objects/LinearShape.h"
#include "host/objects/MaterialModifier.h"
#include "host/objects/PatchObject.h"
#include "host/objects/PolyObject.h"
#include "host/objects/TriObject.h"
#include "host/refs/Hold.h"
#include "host/refs/IParamBlock.h"
#include "host/scene/INode.h"
#include "host/scene/Scene.h"
#include "host/scene/SceneFile.h"
#include "support/MtlIdFixtures.h"
#include "support/SceneSamples.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace {

// Two tests work on whole files: FillScene builds a scene, its saved bytes go back through
// SceneFile::Load, and the result is compared with known values or with the source scene. The
// third skips the scene file and feeds hand-made chunks from Chunk and Put straight to an object's
// Load. There the object's own Save, taken before and after, shows whether the failed load changed
// it.
class MaterialSceneFileTest : public ::testing::Test {
protected:
    // theHold is a global that outlives each test, so it is reset on both sides: a test neither
    // starts with another's state nor leaves its own behind.
    void SetUp() override { theHold.Reset(); }
    void TearDown() override { theHold.Reset(); }
};

// A scene of a mesh under a material modifier and the three objects.
void FillScene(Scene& scene) {
    auto* derived = CreateDerivedObject(MeshWithIDs({1, 2}));
    auto* mod = new MaterialModifier();
    derived->AddModifier(mod);
    // 7 is not among the mesh's own IDs 1 and 2, so the round trip can tell the modifier's result
    // from the mesh beneath it.
    mod->SetMtlID(0, 7);
    scene.CreateNode(derived, L"Material");
    scene.CreateNode(PolyWithIDs(3, 8), L"Poly");
    PatchObject* patch = PatchWithIDs(2, 6);
    patch->GetPatchMesh().SetMeshSteps(3);
    scene.CreateNode(patch, L"Patch");
    LinearShape* square = SquareWithIDs(1, 2, 3, 4);
    square->SetGenUVs(true);
    scene.CreateNode(square, L"Square");
}

// Object-by-object equality of what the file brings back.
TEST_F(MaterialSceneFileTest, RoundTrips) {
    Scene scene;
    FillScene(scene);
    const std::vector<unsigned char> bytes = samples::SaveSceneBytes(scene);
    ASSERT_FALSE(bytes.empty());
    // The load goes into a second, empty scene, so whatever is found there came from the bytes.
    Scene loaded;
    ILoad iload(bytes);
    WStr message;
    ASSERT_EQ(SceneFile::Load(iload, loaded, &message), IO_OK) << message.data();

    auto* derived = dynamic_cast<DerivedObject*>(loaded.FindNode(L"Material")->GetObjectRef());
    ASSERT_NE(derived, nullptr);
    ASSERT_EQ(derived->NumModifiers(), 1);
    auto* mod = dynamic_cast<MaterialModifier*>(derived->GetModifier(0));
    ASSERT_NE(mod, nullptr);
    ASSERT_NE(mod->GetParamBlock(), nullptr);
    EXPECT_EQ(mod->GetMtlID(0), 7);
    EXPECT_EQ(EvaluatedIDs(derived), IdSet{7});
    // Below the modifier the mesh must still have 1 and 2: the file has to keep the unmodified
    // base, not the evaluated result with 7 everywhere.
    EXPECT_EQ(EvaluatedIDs(derived->GetObjRef()), (IdSet{1, 2}));

    auto* poly = dynamic_cast<PolyObject*>(loaded.FindNode(L"Poly")->GetObjectRef());
    // The source type is certain from FillScene, so a static_cast will do; the loaded one is
    // checked, as the file decides its class.
    auto* sourcePoly = static_cast<PolyObject*>(scene.FindNode(L"Poly")->GetObjectRef());
    ASSERT_NE(poly, nullptr);
    EXPECT_TRUE(poly->GetTriMesh() == sourcePoly->GetTriMesh());

    auto* patch = dynamic_cast<PatchObject*>(loaded.FindNode(L"Patch")->GetObjectRef());
    auto* sourcePatch = static_cast<PatchObject*>(scene.FindNode(L"Patch")->GetObjectRef());
    ASSERT_NE(patch, nullptr);
    EXPECT_EQ(patch->GetPatchMesh().GetMeshSteps(), 3);
    EXPECT_TRUE(patch->GetTriMesh() == sourcePatch->GetTriMesh());

    auto* square = dynamic_cast<LinearShape*>(loaded.FindNode(L"Square")->GetObjectRef());
    ASSERT_NE(square, nullptr);
    EXPECT_TRUE(square->GetGenUVs());
    ASSERT_EQ(square->GetShape().numLines(), 1);
    const PolyLine& line = square->GetShape().GetLine(0);
    EXPECT_TRUE(line.IsClosed());
    ASSERT_EQ(line.numPts(), 4);
    // The square was made with IDs 1 to 4 in segment order, so segment 0 answers 1 and segment 3
    // answers 4.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(line.GetMatID(k), k + 1);
    EXPECT_EQ(line.GetPt(2).p, Point3(1, 1, 0));
}

// Every cut-off copy of the file fails to load, and the open scene stays.
TEST_F(MaterialSceneFileTest, TruncatedFilesFail) {
    Scene source;
    FillScene(source);
    const std::vector<unsigned char> bytes = samples::SaveSceneBytes(source);
    Scene scene;
    // Sizes run 0, 7, 14 and on, short of the full length, which would load. The first is an empty
    // file. As 7 is odd, the cuts move through all offsets within 2, 4 and 8 byte fields.
    for (std::size_t size = 0; size < bytes.size(); size += 7) {
        // A fresh copy each time, so that the sanitizer sees any overread.
        const std::vector<unsigned char> cut(bytes.begin(), bytes.begin() + static_cast<long>(size));
        ILoad iload(cut);
        EXPECT_NE(SceneFile::Load(iload, scene), IO_OK) << size;
        // The same scene serves every cut, so nodes left by one failed load would show here at
        // once.
        EXPECT_EQ(scene.NodeCount(), 0) << size;
    }
}

// Wraps the payload in a properly opened and closed chunk, so that the damage lies in the payload
// alone. The bytes are taken only after EndChunk.
std::vector<unsigned char> Chunk(USHORT id, const std::function<void(ISave&)>& payload) {
    ISave s;
    s.BeginChunk(id);
    payload(s);
    s.EndChunk();
    return s.Bytes();
}

// Writes the value's raw memory, so T sets the field's width: std::int32_t gives four bytes. Name
// T wherever a plain literal would deduce another type.
template <class T>
void Put(ISave& s, T value) {
    unsigned long n = 0;
    s.Write(&value, sizeof value, &n);
}

// Damaged data of each object fails its load with a message and leaves
// what the object held.
TEST_F(MaterialSceneFileTest, DamagedObjectDataFails) {
    struct Case {
        const char* what;
        // A function and not an object, so each case gets a fresh object only when its turn comes.
        std::function<ReferenceTarget*()> make;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"poly: more vertices than bytes", [] { return PolyWithIDs(3, 8); },
         Chunk(0x0600,
               [](ISave& s) {
                   Put<std::int32_t>(s, 1000000);
                   Put<std::int32_t>(s, 0);
               })},
        {"poly: face with a missing vertex", [] { return PolyWithIDs(3, 8); },
         Chunk(0x0600,
               [](ISave& s) {
                   // No vertices, then one face of degree 3: even its first index, 0, has no
                   // vertex to name.
                   Put<std::int32_t>(s, 0);
                   Put<std::int32_t>(s, 1);
                   Put<std::int32_t>(s, 3);
                   Put<MtlID>(s, 0);
                   for (std::uint32_t v : {0u, 1u, 2u}) Put(s, v);
               })},
        {"poly: negative degree", [] { return PolyWithIDs(3, 8); },
         Chunk(0x0600,
               [](ISave& s) {
                   Put<std::int32_t>(s, 0);
                   Put<std::int32_t>(s, 1);
                   Put<std::int32_t>(s, -4);
                   Put<MtlID>(s, 0);
               })},
        {"patch: point index past the points", [] { return PatchWithIDs(2, 6); },
         Chunk(0x0610,
               [](ISave& s) {
                   Put<std::int32_t>(s, 2);
                   Put<std::int32_t>(s, 0);
                   Put<std::int32_t>(s, 1);
                   // Sixteen indexes of 0, the lowest there is, are still out of range because the
                   // payload holds no points.
                   for (int k = 0; k < 16; ++k) Put<std::uint32_t>(s, 0);
                   Put<MtlID>(s, 0);
               })},
        {"linear: cut-off point", [] { return SquareWithIDs(1, 2, 3, 4); },
         Chunk(0x0620,
               [](ISave& s) {
                   Put<std::int32_t>(s, 1);
                   Put<std::int32_t>(s, 1);
                   Put<std::int32_t>(s, 2);
                   // The payload ends after one float, short of the three coordinates a point
                   // needs.
                   Put<float>(s, 0.0f);
               })},
        {"parameter block: unknown type", [] { return CreateParameterBlock(nullptr, 0); },
         Chunk(0x0500,
               [](ISave& s) {
                   Put<std::int32_t>(s, 1);
                   // One parameter is announced, and 9 is the type the block must refuse.
                   Put<std::int32_t>(s, 9);
                   Put<std::int32_t>(s, 0);
               })},
        {"parameter block: count past the bytes", [] { return CreateParameterBlock(nullptr, 0); },
         Chunk(0x0500, [](ISave& s) { Put<std::int32_t>(s, 3); })},
    };
    for (Case& c : cases) {
        ReferenceTarget* object = c.make();
        // Saved bytes serve as the snapshot, so objects of different classes are compared in one
        // way.
        ISave before;
        ASSERT_EQ(object->Save(&before), IO_OK) << c.what;
        ILoad iload(c.bytes);
        EXPECT_EQ(object->Load(&iload), IO_ERROR) << c.what;
        EXPECT_FALSE(iload.ErrorMessage().isNull()) << c.what;
        ISave after;
        object->Save(&after);
        EXPECT_EQ(after.Bytes(), before.Bytes()) << c.what;
        // The object never joined a scene, so the loop deletes it itself.
        object->DeleteThis();
    }
}

}  // namespace

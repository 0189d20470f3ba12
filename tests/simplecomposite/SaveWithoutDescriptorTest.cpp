// A composite whose class has no class descriptor cannot be saved (the
// library registers none, not even for a bare SimpleComposite). The message
// names the class by its class ID and its super class by name, never by the
// base class's name a derived class that does not override GetClassName
// reports, and its advice works: a descriptor for the class ID, under the
// super class a composite's descriptor reports, lets the scene save and load.
#include "host/foundation/ILoad.h"
#include "host/foundation/ISave.h"
#include "host/objects/Primitives.h"
#include "host/refs/ClassDesc.h"
#include "host/refs/Hold.h"
#include "host/refs/RemapDir.h"
#include "host/scene/INode.h"
#include "host/scene/Scene.h"
#include "host/scene/SceneFile.h"
#include "simplecomposite/SimpleComposite.h"
#include "support/SceneSamples.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A plug-in's composite that forgot to register its descriptor.
class Forgotten : public SimpleComposite {
public:
    static constexpr Class_ID kClassID{0x0F00D001, 7};
    Class_ID ClassID() override { return kClassID; }
    ReferenceTarget* Clone(RemapDir& remap) override {
        auto* copy = new Forgotten();
        SimpleComposite::Clone(copy, remap);
        return copy;
    }
};

class ForgottenDesc : public ClassDesc {
public:
    void* Create(BOOL) override { return static_cast<ReferenceTarget*>(new Forgotten()); }
    const wchar_t* ClassName() override { return L"Forgotten"; }
    SClass_ID SuperClassID() override { return SHAPE_CLASS_ID; }
    Class_ID ClassID() override { return Forgotten::kClassID; }
};

}  // namespace

TEST(SaveWithoutDescriptorTest, TheMessageNamesTheClassByItsIDAndGivesAdviceThatWorks) {
    struct Case {
        SimpleComposite* composite;
        const wchar_t* classID;
    };
    {
        const Case cases[] = {{new SimpleComposite(), nullptr}, {new Forgotten(), L"(0x0F00D001, 0x00000007)"}};
        for (const Case& c : cases) {
            Scene scene;
            // A box: the composite reports the geometric super class.
            samples::AppendComponent(*c.composite, CreateBoxObject(1, 1, 1), 0, L"Box");
            scene.CreateNode(c.composite, L"Block");
            ISave isave;
            EXPECT_EQ(SceneFile::Save(scene, isave), IO_ERROR);
            const std::wstring message = isave.ErrorMessage().str();
            EXPECT_EQ(message.rfind(L"an object of class ID (", 0), 0u) << message;
            if (c.classID) {
                EXPECT_NE(message.find(c.classID), std::wstring::npos) << message;
            }
            EXPECT_NE(message.find(L"super class Geometric Object (0x10), cannot be saved: no plug-in registered a "
                                   L"class descriptor for that class ID"),
                      std::wstring::npos)
                << message;
            EXPECT_NE(message.find(L"ClassDirectory::Get().Register"), std::wstring::npos) << message;
            EXPECT_EQ(message.find(L"SimpleComposite"), std::wstring::npos) << message;
            EXPECT_EQ(message.find(L"object 0"), std::wstring::npos) << message;
        }
    }
    theHold.Reset();

    // As the advice says: the descriptor, of another super class than the
    // object reports, is found by the class ID.
    ForgottenDesc desc;
    ClassDirectory::Get().Register(&desc);
    {
        Scene scene;
        auto* composite = new Forgotten();
        samples::AppendComponent(*composite, CreateBoxObject(1, 1, 1), 0, L"Box");
        scene.CreateNode(composite, L"Block");
        ASSERT_EQ(composite->SuperClassID(), GEOMOBJECT_CLASS_ID);
        ISave isave;
        ASSERT_EQ(SceneFile::Save(scene, isave), IO_OK) << isave.ErrorMessage().ToUtf8();
        Scene loaded;
        const std::vector<unsigned char> bytes = isave.Bytes();
        ILoad iload(bytes);
        WStr message;
        ASSERT_EQ(SceneFile::Load(iload, loaded, &message), IO_OK) << message.ToUtf8();
        ASSERT_NE(loaded.FindNode(L"Block"), nullptr);
        EXPECT_NE(dynamic_cast<Forgotten*>(loaded.FindNode(L"Block")->GetObjectRef()), nullptr);
    }
    ClassDirectory::Get().Unregister(&desc);
    theHold.Reset();
}

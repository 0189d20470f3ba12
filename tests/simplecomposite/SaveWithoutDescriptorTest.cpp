// A bare SimpleComposite has no class descriptor (the library registers
// none), so a scene holding one cannot be saved; the message names the class.
#include "host/foundation/ISave.h"
#include "host/refs/Hold.h"
#include "host/scene/Scene.h"
#include "host/scene/SceneFile.h"
#include "simplecomposite/SimpleComposite.h"

#include <gtest/gtest.h>

#include <string>

TEST(SaveWithoutDescriptorTest, TheMessageNamesTheCompositeClass) {
    {
        Scene scene;
        scene.CreateNode(new SimpleComposite(), L"Block");
        ISave isave;
        EXPECT_EQ(SceneFile::Save(scene, isave), IO_ERROR);
        const std::wstring message = isave.ErrorMessage().str();
        EXPECT_NE(message.find(L"\"SimpleComposite\" cannot be saved"), std::wstring::npos) << message;
        EXPECT_EQ(message.find(L"object 0"), std::wstring::npos) << message;
    }
    theHold.Reset();
}

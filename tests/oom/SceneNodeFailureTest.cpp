// Making and deleting scene nodes under the hold, and undoing and redoing
// that, with each allocation failing in turn: each ends whole or changes
// nothing, and a hold cancelled after a failure gives back the first scene.
#include "oom/FailingAllocator.h"

#include "host/refs/Hold.h"
#include "host/scene/INode.h"
#include "host/scene/Scene.h"
#include "support/SceneSamples.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fa = failing_allocator;

namespace {

// The scene as its nodes' names in order, each with its parent's name.
std::vector<std::wstring> Layout(Scene& scene) {
    std::vector<std::wstring> layout;
    for (int i = 0; i < scene.NodeCount(); ++i) {
        INode* node = scene.GetNode(i);
        INode* parent = node->GetParentNode();
        layout.push_back(std::wstring(node->GetName()) + L" < " + (parent ? parent->GetName() : L"-"));
    }
    return layout;
}

class SceneNodeFailureTest : public ::testing::Test {
protected:
    void SetUp() override {
        samples::RegisterSampleClasses();
        theHold.Reset();
    }
    void TearDown() override { theHold.Reset(); }

    // Top over Parent over two children, and a lone node.
    void Make() {
        theHold.Reset();
        scene = std::make_unique<Scene>();
        INode* top = scene->CreateNode(nullptr, L"Top");
        INode* parent = scene->CreateNode(new samples::SampleObject(1), L"Parent");
        top->AttachChild(parent);
        parent->AttachChild(scene->CreateNode(new samples::SampleObject(2), L"Child A"));
        parent->AttachChild(scene->CreateNode(new samples::SampleObject(3), L"Child B"));
        scene->CreateNode(nullptr, L"Lone");
        first = Layout(*scene);
    }
    void Free() {
        theHold.Reset();
        scene.reset();
        theHold.Reset();
        first = std::vector<std::wstring>();
    }
    // The edit: the parent goes (its children move up to Top), a node is made.
    void Edit() {
        made = nullptr;
        scene->DeleteNode(scene->FindNode(L"Parent"));
        made = new samples::SampleObject(4);
        scene->CreateNode(made, L"Made");
    }

    std::unique_ptr<Scene> scene;
    samples::SampleObject* made = nullptr;
    std::vector<std::wstring> first;
};

}  // namespace

TEST_F(SceneNodeFailureTest, AnEditThatFailsIsCancelledWhole) {
    SCOPED_TRACE("edit");
    std::vector<std::wstring> edited;
    Make();
    theHold.Begin();
    Edit();
    theHold.Accept(L"Edit");
    edited = Layout(*scene);
    Free();
    fa::RunEveryFailure({
        [&] {
            Make();
            theHold.Begin();
        },
        [&] { Edit(); },
        [&](long k, bool threw) {
            SCOPED_TRACE(k);
            if (!threw) {
                EXPECT_EQ(Layout(*scene), edited);
            } else if (made) {
                // A node that could not be made leaves its object the caller's.
                EXPECT_FALSE(made->HasDependents());
                made->DeleteThis();
            }
            theHold.Cancel();
            EXPECT_EQ(Layout(*scene), first);
        },
        [&] { Free(); },
    });
}

TEST_F(SceneNodeFailureTest, UndoAndRedoHappenWholeOrNotAtAll) {
    for (const bool redo : {false, true}) {
        SCOPED_TRACE(redo ? "redo" : "undo");
        std::vector<std::wstring> edited;
        fa::RunEveryFailure({
            [&] {
                Make();
                theHold.Begin();
                Edit();
                theHold.Accept(L"Edit");
                edited = Layout(*scene);
                if (redo) theHold.Undo();
            },
            [&] {
                if (redo)
                    theHold.Redo();
                else
                    theHold.Undo();
            },
            [&](long k, bool threw) {
                SCOPED_TRACE(k);
                const bool undone = redo ? threw : !threw;
                EXPECT_EQ(Layout(*scene), undone ? first : edited);
                // The entry is where it was, and runs now.
                if (undone) {
                    ASSERT_TRUE(theHold.Redo());
                    EXPECT_EQ(Layout(*scene), edited);
                } else {
                    ASSERT_TRUE(theHold.Undo());
                    EXPECT_EQ(Layout(*scene), first);
                }
            },
            [&] {
                edited = std::vector<std::wstring>();
                Free();
            },
        });
        if (HasFatalFailure()) return;
    }
}

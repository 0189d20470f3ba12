// An edit whose walk over the components cannot start (the iterator could
// not be made) fails with std::bad_alloc and changes nothing, instead of
// doing part of its work and reporting success.
#include "oom/EditFailureFixtures.h"

#include "component/ComponentIterator.h"
#include "host/app/CoreInterface.h"
#include "host/app/IObjParam.h"
#include "host/refs/Hold.h"
#include "host/scene/Scene.h"
#include "materialids/ICompositeSubMtlAPI.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <set>

using namespace oomedit;

namespace {

// A composite whose iterators cannot be made while walkless is set.
class Walkless : public samples::SampleComposite {
public:
    ComponentIterator* MakeIterator() override { return walkless ? nullptr : SampleComposite::MakeIterator(); }
    bool walkless = false;
};

class WalkFailure : public OomEditTest {
public:
    using OomEditTest::block;
    ICompositeSubMtlAPI& Ids() { return *static_cast<ICompositeSubMtlAPI*>(block->GetInterface(I_COMPOSITE_SUBMTL)); }

protected:
    void SetUp() override {
        OomEditTest::SetUp();
        walkless = new Walkless();
        Build(30, nullptr, 3, walkless);
    }
    Walkless* walkless = nullptr;
};

TEST_F(WalkFailure, AnEditThatCannotWalkFailsAndChangesNothing) {
    struct Case {
        const char* name;
        std::function<void(WalkFailure&)> edit;
    };
    const Case cases[] = {
        {"clone", [](WalkFailure& f) { f.block->CloneSelSubComponents(0); }},
        {"SetMtlID", [](WalkFailure& f) { f.Ids().SetMtlID(nullptr, 4); }},
        {"SetSelFaceMtlID", [](WalkFailure& f) { f.Ids().SetSelFaceMtlID(nullptr, 4, 1); }},
        {"attach",
         [](WalkFailure&) {
             // The walkless composite is the one attached, from a node of its own.
             auto* into = new samples::SampleComposite();
             GetCOREInterface()->GetScene().CreateNode(into, L"Into");
             INode* node = GetCOREInterface()->GetScene().GetNode(0);
             Matrix3 tm;
             into->AttachObject(0, node, tm, false);
         }},
        {"extract",
         [](WalkFailure& f) { f.block->ExtractOperands(0, GetCOREInterface()->GetScene().GetNode(0), false, false); }},
        {"refill", [](WalkFailure& f) { f.block->SetupUI2(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(30, nullptr, 3, walkless = new Walkless());
        block->BeginEditParams(GetEditingInterface(), 0);
        const CompositeDump before = Dump(*block);
        const int nodes = GetCOREInterface()->GetScene().NodeCount();
        walkless->walkless = true;
        EXPECT_THROW(c.edit(*this), std::bad_alloc);
        walkless->walkless = false;
        EXPECT_EQ(Dump(*block), before);
        EXPECT_FALSE(theHold.Holding());
        EXPECT_EQ(theHold.NumUndoEntries(), 0);
        block->EndEditParams(GetEditingInterface(), 1);
        // The attach's own composite stays, empty.
        EXPECT_LE(GetCOREInterface()->GetScene().NodeCount(), nodes + 1);
    }
}

TEST_F(WalkFailure, AnIDSetWithoutAWalkIsIncomplete) {
    std::set<unsigned short> ids;
    bool incomplete = false;
    walkless->walkless = true;
    Ids().GetMtlIDSet(nullptr, MTLID_FILTER_ALL, ids, incomplete);
    EXPECT_TRUE(incomplete);
}

}  // namespace

// The component lock is a scope: an exception in the middle of an Add does
// not leave the composite locked (its iterators would be done at once for
// good), a nested lock leaves the outer one in place, and the animate switch
// comes back.
#include "component/ComponentIterator.h"
#include "compositebase/ComponentLock.h"
#include "host/objects/Primitives.h"
#include "host/refs/Hold.h"
#include "host/scene/Control.h"
#include "simplecomposite/SimpleComposite.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class ThrowingControl : public FixedMatrix3Control {
public:
    BOOL ChangeParents(TimeValue, const Matrix3&, const Matrix3&, const Matrix3&) override {
        throw std::runtime_error("re-parenting failed");
    }
};

int Count(SimpleComposite& composite) {
    int n = 0;
    ComponentIterator* it = composite.MakeIterator();
    for (it->First(); !it->IsDone(); it->Next()) ++n;
    it->DeleteThis();
    return n;
}

bool AddBox(SimpleComposite& composite, Control* ctrl = nullptr) {
    Matrix3 value, parent, oldParent;
    return composite.Add(0, CreateBoxObject(1, 1, 1), WStr(L"Box"), value, parent, oldParent, ctrl);
}

}  // namespace

TEST(ComponentLockTest, AThrowInsideAddLeavesTheCompositeUnlocked) {
    auto* composite = new SimpleComposite();
    ASSERT_TRUE(AddBox(*composite));
    AnimateOn();
    auto* failing = new ThrowingControl();
    Object* box = CreateBoxObject(1, 1, 1);
    Matrix3 value, parent, oldParent;
    EXPECT_THROW(composite->Add(0, box, WStr(L"Box"), value, parent, oldParent, failing), std::runtime_error);
    EXPECT_FALSE(composite->IsComponentLocked());
    EXPECT_TRUE(Animating());
    AnimateOff();
    // The first component is still walked; the failed one left no column,
    // and its object is still the caller's.
    EXPECT_EQ(Count(*composite), 1);
    EXPECT_EQ(composite->NumRefCols(), 1);
    EXPECT_FALSE(box->HasDependents());
    box->DeleteThis();
    ASSERT_TRUE(AddBox(*composite));
    EXPECT_EQ(Count(*composite), 2);
    failing->DeleteThis();  // never referred to: the throw came first
    composite->DeleteThis();
    theHold.Reset();
}

TEST(ComponentLockTest, ANestedLockKeepsTheOuterOne) {
    auto* composite = new SimpleComposite();
    {
        const ComponentLock outer(*composite);
        {
            const ComponentLock inner(*composite);
            EXPECT_TRUE(composite->IsComponentLocked());
        }
        EXPECT_TRUE(composite->IsComponentLocked());
        EXPECT_TRUE(AddBox(*composite));  // Add locks and unlocks inside
        EXPECT_TRUE(composite->IsComponentLocked());
        EXPECT_EQ(Count(*composite), 0);  // locked: walks are done at once
    }
    EXPECT_FALSE(composite->IsComponentLocked());
    EXPECT_EQ(Count(*composite), 1);
    composite->DeleteThis();
    theHold.Reset();
}

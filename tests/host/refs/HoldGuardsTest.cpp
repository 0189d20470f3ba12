// The hold's paired states come back when a record or a suspended scope
// throws: the restoring flag after undo, redo and restore, the suspension
// after its scope.
#include "host/refs/Hold.h"
#include "host/refs/HoldSuspension.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class ThrowingRecord : public RestoreObj {
public:
    void Restore(int) override { throw std::runtime_error("restore"); }
    void Redo() override {}
};

class HoldGuardsTest : public ::testing::Test {
protected:
    void SetUp() override { theHold.Reset(); }
    void TearDown() override { theHold.Reset(); }
};

// A hold is open and accepts records again after the throw.
void ExpectUsable() {
    EXPECT_FALSE(theHold.RestoreOrRedoing());
    theHold.Begin();
    EXPECT_TRUE(theHold.Holding());
    theHold.Cancel();
}

}  // namespace

TEST_F(HoldGuardsTest, UndoRedoAndRestoreClearTheRestoringFlagWhenARecordThrows) {
    theHold.Begin();
    theHold.Put(new ThrowingRecord());
    EXPECT_THROW(theHold.Restore(), std::runtime_error);
    EXPECT_FALSE(theHold.RestoreOrRedoing());
    theHold.Accept(L"Throwing");
    ExpectUsable();

    EXPECT_THROW(theHold.Undo(), std::runtime_error);
    EXPECT_FALSE(theHold.Redo());  // nothing was undone: the entry is still to undo
    ExpectUsable();
}

TEST_F(HoldGuardsTest, RedoClearsTheRestoringFlagWhenARecordThrows) {
    class UndoesThenThrows : public RestoreObj {
    public:
        void Restore(int) override {}
        void Redo() override { throw std::runtime_error("redo"); }
    };
    theHold.Begin();
    theHold.Put(new UndoesThenThrows());
    theHold.Accept(L"Redo throws");
    ASSERT_TRUE(theHold.Undo());
    EXPECT_THROW(theHold.Redo(), std::runtime_error);
    EXPECT_FALSE(theHold.Undo());
    ExpectUsable();
}

TEST_F(HoldGuardsTest, SuspensionEndsWithItsScopeEvenOnAThrow) {
    try {
        const HoldSuspension suspended;
        EXPECT_TRUE(theHold.IsSuspended());
        throw std::runtime_error("inside");
    } catch (const std::runtime_error&) {}
    EXPECT_FALSE(theHold.IsSuspended());
}

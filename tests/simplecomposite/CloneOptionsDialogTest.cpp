#include "simplecomposite/CloneOptionsDialog.h"

#include "host/windows/DialogScript.h"
#include "resources/resource.h"

#include <gtest/gtest.h>

using tavlo::CloneOptionsDialog;

namespace {

class CloneOptionsDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        DialogScript::Reset();
        CloneOptionsDialog::cloneChoice = IDC_CLONE_COPY;
    }
    void TearDown() override { DialogScript::Reset(); }
};

// "Copy" the first time; a choice is kept for the next clone; Escape,
// Cancel and the (missing) close box do not end the dialog.
TEST_F(CloneOptionsDialogTest, RemembersTheChoiceAndClosesOnlyThroughOk) {
    DialogScript::QueueEnter();
    EXPECT_EQ(CloneOptionsDialog::Run(nullptr), CloneOptionsDialog::kCopy);

    DialogScript::QueueClick(IDC_CLONE_INSTANCE);
    DialogScript::QueueEscape();
    DialogScript::QueueCloseBox();
    DialogScript::QueueClick(IDOK);
    EXPECT_EQ(CloneOptionsDialog::Run(nullptr), CloneOptionsDialog::kInstance);
    EXPECT_EQ(CloneOptionsDialog::cloneChoice, IDC_CLONE_INSTANCE);

    // Opens with "Instance" checked now.
    DialogScript::QueueEnter();
    EXPECT_EQ(CloneOptionsDialog::Run(nullptr), CloneOptionsDialog::kInstance);

    DialogScript::QueueClick(IDC_CLONE_COPY);
    DialogScript::QueueEnter();
    EXPECT_EQ(CloneOptionsDialog::Run(nullptr), CloneOptionsDialog::kCopy);
    EXPECT_EQ(CloneOptionsDialog::cloneChoice, IDC_CLONE_COPY);
    EXPECT_TRUE(DialogScript::Failures().empty());
}

// A person who only presses Escape never gets out; the scripted one runs
// dry, and the call fails without changing the remembered choice.
TEST_F(CloneOptionsDialogTest, EscapeAloneLeavesTheDialogOpenUntilTheScriptRunsDry) {
    DialogScript::QueueClick(IDC_CLONE_INSTANCE);
    DialogScript::QueueEscape();
    EXPECT_EQ(CloneOptionsDialog::Run(nullptr), -1);
    EXPECT_EQ(DialogScript::Failures().size(), 1u);
    EXPECT_EQ(CloneOptionsDialog::cloneChoice, IDC_CLONE_COPY);
}

}  // namespace

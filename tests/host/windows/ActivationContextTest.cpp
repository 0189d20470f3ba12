// The isolation-aware dialog form on Windows: the platform's activation
// context of the manifest of the module holding the dialog's code is active
// while the dialog's procedure runs, and only then. This program holds the
// composite library's objects and so its manifest (resources/composite.rc).
#include "host/windows/DialogScript.h"
#include "host/windows/WinApi.h"
#include "support/NativeActivationQuery.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <iterator>
#include <vector>

namespace {

constexpr int kDialog = 7;
const DialogItemTemplate kItems[] = {
    {IDOK, WindowKind::PushButton, L"OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 4, 20, 40, 14},
};
const DialogTemplate kTemplates[] = {
    {kDialog, L"Context", WS_POPUP | WS_CAPTION, 100, 60, L"MS Sans Serif", 8, kItems, std::size(kItems)},
};

HINSTANCE TestModule() {
    static int module;
    return reinterpret_cast<HINSTANCE>(&module);
}

// The context seen on opening and on OK.
std::vector<ActiveContext>* seen = nullptr;

INT_PTR Proc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_INITDIALOG) {
        seen->push_back(QueryActiveContext());
        return 1;
    }
    if (msg == WM_COMMAND && LOWORD(wParam) == IDOK) {
        seen->push_back(QueryActiveContext());
        EndDialog(hWnd, 1);
        return 1;
    }
    return 0;
}

class ActivationContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterDialogTemplates(TestModule(), kTemplates, std::size(kTemplates));
        DialogScript::Reset();
        seen = &contexts;
    }
    void TearDown() override {
        UnregisterDialogTemplates(TestModule());
        DialogScript::Reset();
        seen = nullptr;
    }
    INT_PTR Open(bool isolationAware) {
        DialogScript::QueueEnter();
        return isolationAware ? IsolationAwareDialogBoxParam(TestModule(), kDialog, nullptr, &Proc, 0)
                              : RunTemplateDialog(TestModule(), kDialog, nullptr, &Proc, 0);
    }
    std::vector<ActiveContext> contexts;
};

TEST_F(ActivationContextTest, ManifestContextActiveOnlyWhileTheProcedureRuns) {
    ASSERT_EQ(QueryActiveContext().handle, nullptr);
    ASSERT_EQ(Open(true), 1);
    ASSERT_EQ(contexts.size(), 2u);
    for (const ActiveContext& c : contexts) {
        EXPECT_NE(c.handle, nullptr);
        EXPECT_NE(c.rootAssembly.find(L"Tavlo.SimpleComposite"), std::wstring::npos) << c.rootAssembly;
    }
    EXPECT_EQ(QueryActiveContext().handle, nullptr);
    EXPECT_TRUE(DialogScript::Failures().empty());
}

// The context is made once per module: every dialog of it gets the same.
TEST_F(ActivationContextTest, OneContextPerModule) {
    ASSERT_EQ(Open(true), 1);
    ASSERT_EQ(Open(true), 1);
    ASSERT_EQ(contexts.size(), 4u);
    for (const ActiveContext& c : contexts) EXPECT_EQ(c.handle, contexts[0].handle);
    EXPECT_NE(contexts[0].handle, nullptr);
}

// The plain form activates nothing.
TEST_F(ActivationContextTest, PlainDialogHasNoContext) {
    ASSERT_EQ(Open(false), 1);
    ASSERT_EQ(contexts.size(), 2u);
    for (const ActiveContext& c : contexts) EXPECT_EQ(c.handle, nullptr);
}

}  // namespace
#endif

// The fixture of the editing user interface tests: a composite in the scene
// whose parameters a test opens in the command panel, and a scripted user
// who works the panel, its dialogs and the Delete key.
#pragma once

#include "host/app/ScriptedUser.h"
#include "host/windows/WinTypes.h"
#include "simplecomposite/SimpleComposite.h"
#include "support/SceneFixtures.h"

#include <string>
#include <vector>

namespace uitest {

// A plug-in's composite: it counts the refills of its list and can turn the
// button hooks off.
class PanelComposite : public SimpleComposite {
public:
    using SimpleComposite::selBits;
    using SimpleComposite::subObjLevel;

    void SetupUI2() override;
    bool IsButtonEnabled(int button) override { return !(disabled & (1 << button)); }
    bool IsButtonVisible(int button) override { return !(hidden & (1 << button)); }

    int refills = 0;
    int disabled = 0;  // bit per ComponentButton
    int hidden = 0;
};

class PanelTest : public scenetest::SceneTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A composite shown by a selected node, with the components Wheel (0),
    // Axle (1), an unnamed one (2), Body (3) and Spare (4, hidden).
    PanelComposite* MakeCart(INode** node = nullptr);
    void Open(SimpleComposite& composite, ULONG flags = 0);
    void Close(SimpleComposite& composite, ULONG flags);

    static HWND ListPage() { return SimpleComposite::hParams2; }
    static HWND PivotPage() { return SimpleComposite::hParams1; }
    // What the component list shows.
    static std::vector<std::wstring> Names();
    static std::vector<int> ItemData();
    static std::vector<std::wstring> SelectedNames();
    // The selected components, in index order.
    static std::vector<int> Selected(SimpleComposite& composite);
    static bool Enabled(int control);
    static bool Visible(int control);

    ScriptedUser user{GetEditingInterface()};
    PanelComposite* cart = nullptr;
    INode* cartNode = nullptr;
    int buttonsBefore = 0;
};

}  // namespace uitest

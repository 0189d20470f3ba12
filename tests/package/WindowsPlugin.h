// What the two plug-ins that include <windows.h> check, each after its own
// order of includes: the library's headers and the platform's header agree
// on the window types and on the names the platform turns into macros.
#pragma once

#include "host/foundation/Interval.h"
#include "host/foundation/Tab.h"
#include "host/foundation/TavloArray.h"
#include "host/refs/Hold.h"
#include "host/windows/WinTypes.h"
#include "simplecomposite/SimpleComposite.h"

#include <cstdio>

namespace {

// Declared after both headers: GetClassName is the platform's macro here
// and was the same macro where the library declared it, so this overrides.
class Crate : public SimpleComposite {
public:
    Class_ID ClassID() override { return Class_ID(0x0F00D002, 1); }
    void GetClassName(WStr& s) const override { s = L"Crate"; }
};

int failures = 0;
void Check(bool ok, const char* what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
    if (!ok) ++failures;
}

int RunChecks() {
    {
        auto* crate = new Crate();
        const Animatable* base = crate;
        WStr name;
        base->GetClassName(name);
        Check(name == WStr(L"Crate"), "the plug-in's GetClassName overrides the library's");
        crate->DeleteThis();
    }
    // The headers' own uses of std::min and std::max, compiled under the
    // platform's macros when NOMINMAX is not defined.
    Check((Interval(0, 10) & Interval(5, 20)).Start() == 5, "Interval intersects");
    Tab<int> tab;
    const int values[3] = {1, 2, 3};
    tab.Append(3, values, 4);
    Check(tab.Count() == 3, "Tab appends");
    // The platform's types are the library's: a window handle of no window
    // gets the platform's failure answers.
    RECT rect{};
    SIZE size{};
    Check(rect.right == 0 && size.cx == 0 && SendMessage(nullptr, WM_GETTEXTLENGTH, 0, 0) == 0 &&
              GetDlgItem(nullptr, IDOK) == nullptr,
          "window functions take the platform's types");
    theHold.Reset();
    return failures == 0 ? 0 : 1;
}

}  // namespace

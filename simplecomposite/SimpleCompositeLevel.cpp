// SimpleComposite: entering and leaving the Component level, and what the
// host asks about it.
#include "simplecomposite/SimpleComposite.h"

#include "host/app/IObjParam.h"
#include "host/app/XFormModes.h"
#include "host/objects/GenSubObjType.h"
#include "resources/GetString.h"
#include "resources/resource.h"

#include <cstdint>

CommandMode* SimpleComposite::moveMode = nullptr;
CommandMode* SimpleComposite::rotateMode = nullptr;
CommandMode* SimpleComposite::uscaleMode = nullptr;
CommandMode* SimpleComposite::nuscaleMode = nullptr;
CommandMode* SimpleComposite::squashMode = nullptr;
CommandMode* SimpleComposite::selectMode = nullptr;
bool SimpleComposite::insertPtAdjustActive = false;

namespace {
// Parts of the level messages.
constexpr PartID PART_SUBSEL_TYPE = 0x60;
constexpr PartID PART_SELECT_AND_TYPE = 0x70;

constexpr int kComponentLevel = 1;

// The record of the level "Component", for the life of the library; entry 20
// of the host's sub-object icons.
GenSubObjType componentSubObjType(L"SubObjectIcons", 20);
bool componentSubObjTypeNamed = false;
}  // namespace

void SimpleComposite::SendChange(PartID part) {
    NotifyDependents(FOREVER, part, REFMSG_CHANGE, NOTIFY_ALL, 1, nullptr);
}

void SimpleComposite::SendStructureChanged() {
    NotifyDependents(FOREVER, static_cast<PartID>(reinterpret_cast<std::uintptr_t>(this)),
                     REFMSG_SUBANIM_STRUCTURE_CHANGED, NOTIFY_ALL, 1, nullptr);
}

void SimpleComposite::ActivateSubobjSel(int level, XFormModes& modes) {
    subObjLevel = level;
    if (level == kComponentLevel) {
        modes = XFormModes(moveMode, rotateMode, nuscaleMode, uscaleMode, squashMode, selectMode);
        SendChange(PART_SUBSEL_TYPE);
        if (ip) ip->PipeSelLevelChanged();
        SendChange(PART_SELECT_AND_TYPE);
    } else if (level == 0) {
        if (insertPtAdjustActive) EnableInsertPtAdjustMode(false, 2);
        if (ip) ip->PipeSelLevelChanged();
        SendChange(PART_SELECT);
    } else {
        return;  // a level the composite does not have is only kept
    }
    SendStructureChanged();
}

int SimpleComposite::NumSubObjTypes() { return 1; }

ISubObjType* SimpleComposite::GetSubObjType(int i) {
    if (!componentSubObjTypeNamed) {
        componentSubObjType.SetName(GetString(IDS_COMPONENT));
        componentSubObjTypeNamed = true;
    }
    return i == 0 ? &componentSubObjType : nullptr;
}

int SimpleComposite::GetSubObjectLevel() { return subObjLevel; }

// The mode's own settings and the level it leaves come with the editing
// user interface; here only the switch the transforms and cloning read.

// GenSubObjType: the host's ready-made sub-object level record, named when
// it is made or later (an object often names it from its string table on
// first use), with its icon given as a host icon set and an entry in it.
#pragma once

#include "host/foundation/WStr.h"
#include "host/objects/ISubObjType.h"

class HOST_API GenSubObjType : public ISubObjType {
public:
    GenSubObjType(const wchar_t* iconSet, int iconIndex) : iconSet_(iconSet), iconIndex_(iconIndex) {}
    GenSubObjType(const wchar_t* name, const wchar_t* iconSet, int iconIndex);

    // A null name clears it.
    void SetName(const wchar_t* name);
    const wchar_t* GetName() override;
    const wchar_t* GetIconSet() override;
    int GetIconIndex() override { return iconIndex_; }

private:
    WStr name_;
    bool named_ = false;
    WStr iconSet_;
    int iconIndex_;
};

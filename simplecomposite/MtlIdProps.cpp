/*
 * Decides once, at construction, whether an object can report material IDs through
 * I_OBJECT_MTLIDS, and later collects them by that route alone.
 */
#include "simplecomposite/MtlIdProps.h"

#include "host/IObjectMtlIDs.h"
#include "host/Object.h"
#include "simplecomposite/IdCollector.h"

#include <cassert>

MtlIdProps::MtlIdProps(Object* object) : obj(object), kind(Classify(object)) {}

MtlIdProps::~MtlIdProps() = default;

int MtlIdProps::Classify(Object* object) {
    if (!object) return kOther;
    return object->GetInterface(I_OBJECT_MTLIDS) ? kReportsItself : kOther;
}

bool MtlIdProps::CollectMtlIDs(std::set<unsigned short>& ids, bool evaluate) {
    assert(!evaluate && "reading through an evaluation is not offered yet");
    (void)evaluate;
    // False from here or from the end means nothing was asked, so ids is left as it came.
    if (!obj) return false;
    if (kind == kReportsItself) {
        IdCollector collector(ids);
        return static_cast<IObjectMtlIDs*>(obj->GetInterface(I_OBJECT_MTLIDS))->ReportMtlIDs(collector);
    }
    return false;
}

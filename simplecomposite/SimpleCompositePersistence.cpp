// SimpleComposite's file data and the flag kept while a file operation
// loads composites. The chunk ids and the version are stored in files: never
// renumber them.
#include "simplecomposite/SimpleComposite.h"

#include "host/foundation/ILoad.h"
#include "host/foundation/ISave.h"
#include "host/refs/Notify.h"
#include "resources/GetString.h"
#include "resources/resource.h"
#include "simplecomposite/CompositeLoadFixUp.h"

#include <algorithm>
#include <cstdint>
#include <vector>

using tavlo::CompositeLoadFixUp;

namespace {
constexpr USHORT kCountChunk = 1000;     // int32: the number of columns, holes included
constexpr USHORT kNamesChunk = 1020;     // the name table
constexpr USHORT kVersionChunk = 1030;   // int32
constexpr USHORT kHiddenChunk = 1040;    // the hidden flags as a bit array
constexpr USHORT kBaseChunk = 1050;      // the shape base's own chunks
constexpr USHORT kOperandsChunk = 1060;  // uint32: the classification of the components
constexpr USHORT kMtlIDChunk = 1070;     // uint16: the material ID of the whole object, when one is given

// Version history of the composite's chunks (chunk 1030):
//   3  the current one: version, base data (1050), column count (1000),
//      names (1020), hidden flags (1040), classification (1060) and, when
//      one is given, the material ID (1070).
//   1, 2  older writers of the same chunks. They are read exactly like 3 (no
//      chunk is skipped or converted because of the version); the load is
//      only marked obsolete, so that the host knows the file is old.
// A file without a version chunk is read the same way.
constexpr std::int32_t kVersion = 3;
// What a column costs once loaded: its slots in both rows, its name entry,
// its flags and its slots in the host's reference bookkeeping.
constexpr std::size_t kColumnCost = 48;
constexpr MtlID kNoMtlID = 0xFFFF;
// The notifications that end a file operation, in the order of registration.
constexpr int kEndCodes[] = {NOTIFY_FILE_POST_OPEN, NOTIFY_FILE_POST_MERGE, NOTIFY_POST_IMPORT};

template <class Body>
IOResult WriteNested(ISave* isave, USHORT id, Body body) {
    isave->BeginChunk(id);
    const IOResult res = body();
    const IOResult closed = isave->EndChunk();
    return res != IO_OK ? res : closed;
}

template <class T>
IOResult ReadValue(ILoad* iload, T& value) {
    unsigned long read = 0;
    return iload->Read(&value, sizeof value, &read);
}
}  // namespace

bool SimpleComposite::loadInProgress = false;

IOResult SimpleComposite::Save(ISave* isave) {
    const std::int32_t count = NumRefCols();
    IOResult res = isave->WriteChunk(kVersionChunk, kVersion);
    if (res != IO_OK) return res;
    res = WriteNested(isave, kBaseChunk, [&] { return ShapeObject::Save(isave); });
    if (res != IO_OK) return res;
    res = isave->WriteChunk(kCountChunk, count);
    if (res != IO_OK) return res;
    res = WriteNested(isave, kNamesChunk, [&] { return componentNames.Save(isave); });
    if (res != IO_OK) return res;
    res = WriteNested(isave, kHiddenChunk, [&] { return hiddenBits.Save(isave); });
    if (res != IO_OK) return res;
    const std::uint32_t flags = operandFlags;
    res = isave->WriteChunk(kOperandsChunk, flags);
    if (res != IO_OK || assignedMtlID == kNoMtlID) return res;
    return isave->WriteChunk(kMtlIDChunk, assignedMtlID);
}

IOResult SimpleComposite::Load(ILoad* iload) {
    bool baseLoaded = false;
    std::int32_t columns = -1;  // none read
    IOResult res;
    while ((res = iload->OpenChunk()) == IO_OK) {
        switch (iload->CurChunkID()) {
            case kVersionChunk: {
                std::int32_t version = 0;
                res = ReadValue(iload, version);
                if (res == IO_OK && version < kVersion) iload->SetObsolete();
                break;
            }
            case kBaseChunk:
                res = ShapeObject::Load(iload);
                baseLoaded = true;
                break;
            case kCountChunk: {
                std::int32_t count = 0;
                res = ReadValue(iload, count);
                if (res != IO_OK) break;
                // Both rows, the names and the flags are sized by the count,
                // which is claimed from the budget of the whole load first.
                if (count < 0) {
                    res = iload->Fail(WStr(GetString(IDS_NEGATIVE_COMPONENT_COUNT)));
                    break;
                }
                res = iload->Claim(static_cast<std::size_t>(count) * kColumnCost, L"a composite's components");
                if (res != IO_OK) break;
                // SetCount makes the new slots null; only those kept from
                // before need clearing. Room in both rows first, so that a
                // failure leaves neither grown (column i is component i of each).
                componentObjects.Reserve(count);
                componentControls.Reserve(count);
                for (Tab<ReferenceTarget*>* row : {&componentObjects, &componentControls}) {
                    const int kept = std::min(count, row->Count());
                    row->SetCount(count);
                    std::fill(row->begin(), row->begin() + kept, nullptr);
                }
                columns = count;
                break;
            }
            case kNamesChunk:
                res = componentNames.Load(iload);
                break;
            case kHiddenChunk:
                res = hiddenBits.Load(iload);
                break;
            case kOperandsChunk: {
                std::uint32_t flags = 0;
                res = ReadValue(iload, flags);
                if (res == IO_OK) operandFlags = flags;
                break;
            }
            case kMtlIDChunk:
                res = ReadValue(iload, assignedMtlID);
                break;
            default:
                break;
        }
        const IOResult closed = iload->CloseChunk();
        if (res == IO_OK) res = closed;
        if (res != IO_OK) return res;
    }
    if (res != IO_END) return res;  // a damaged chunk header
    if (!baseLoaded) {
        res = ShapeObject::Load(iload);
        if (res != IO_OK) return res;
    }
    // One name per column, so that every component number has its entry.
    if (columns >= 0 && componentNames.Count() != columns) componentNames.SetSize(columns);
    CompositeLoadFixUp::Enlist(iload, this, columns >= 0);
    if (!loadInProgress) {
        loadInProgress = true;
        for (int code : kEndCodes) RegisterNotification(EndOfLoad, nullptr, code);
    }
    return IO_OK;
}

// The end of the file operation: the composites may classify themselves
// again. The rows were checked at the end of the load (CompositeLoadFixUp).
void SimpleComposite::EndOfLoad(void* param, NotifyInfo*) {
    for (int code : kEndCodes) UnRegisterNotification(EndOfLoad, param, code);
    loadInProgress = false;
}

#include "resources/StringTable.h"

#include "resources/resource.h"

// Every user-visible word of the library.
const StringResource kCompositeStrings[] = {
    {IDS_LIBDESCRIPTION, L"composite"},
    {IDS_BLOCK, L"Block"},
    {IDS_COMPONENT, L"Component"},
    {IDS_ATTACH, L"Attach"},
    {IDS_EXTRACT, L"Extract"},
    {IDS_PARAMETERS, L"Parameters"},
    {IDS_COMPONENTS, L"Components"},
    {IDS_SELECT_COMPONENT, L"Select Component"},
    {IDS_DELETE_COMPONENT, L"Delete Component"},
    {IDS_CLONE_COMPONENT, L"Clone Component"},
    {IDS_CATEGORY, L"Compound Objects"},
    {IDS_ATTACH_COMPONENTS, L"Attach Components"},
    {IDS_MESSAGE, L"Message"},
    {IDS_BLOCK_PARAMETERS, L"MorvaBlock Parameters"},
    {IDS_NURBS, L"NURBS"},
    // Why a composite's data failed to load; a scene file's message carries it.
    {IDS_NEGATIVE_COMPONENT_COUNT, L"a composite claims a negative number of components"},
    // The levels found, then the bound.
    {IDS_NESTED_TOO_DEEP, L"objects are nested %d levels deep in composites; at most %d levels are allowed"},
};

// The header's declaration has no array size, so the count is taken here and follows added rows.
const std::size_t kCompositeStringCount = sizeof(kCompositeStrings) / sizeof(kCompositeStrings[0]);

// INameMaker: makes names unique among the names it knows. The host's form
// of a unique name is the name with its trailing digits replaced by a number
// of at least three digits ("Box" -> "Box001", "Box007" -> "Box008" when
// "Box001" to "Box007" are known). A name it does not know yet is left as it
// is. Every name it hands out becomes known, so two requests never get the
// same answer. Each request costs about the same whatever the number of known
// names. Made by Interface::NewNameMaker; its owner deletes it.
#pragma once

#include "host/foundation/HostExport.h"
#include "host/foundation/Types.h"
#include "host/foundation/WStr.h"

class HOST_API INameMaker {
public:
    // Replaces name by a name no known name equals, and records it.
    virtual void MakeUniqueName(WStr& name) = 0;
    virtual void AddName(WStr& name) = 0;
    virtual BOOL NameExists(const wchar_t* name) = 0;
    // A hint for a caller about to ask for many names in turn: name's place
    // in what the maker knows is fetched ahead. Changes nothing.
    virtual void Prefetch(const wchar_t* name) const;
    virtual ~INameMaker();
};

// The host's name maker, knowing no name yet. Host internal: objects ask the
// core interface for one.
INameMaker* NewUniqueNameMaker();

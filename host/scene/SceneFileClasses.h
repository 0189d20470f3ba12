// The classes the scene file makes, saves and loads itself, and the words
// its messages name objects and classes with; shared by its writer and its
// reader.
#pragma once

#include "host/foundation/Types.h"
#include "host/foundation/WStr.h"

#include <cstdint>

class ClassDesc;
class ReferenceTarget;

namespace TavloSceneFile {

// The host's own classes that have no descriptor: the scene file makes,
// saves and loads them itself.
enum class Builtin : std::uint8_t {
    None,
    Node,
    FixedMatrix,
    DefaultMatrix,
    KeyedMatrix,
    RenderParams,
    Mesh,
    Splines,
    Derived,
    Extrude
};

// What an object is among the builtins, by its class ID confirmed by its type.
Builtin BuiltinOf(ReferenceTarget* t, const Class_ID& id);
// What a class stored in a file is among the builtins.
Builtin BuiltinOf(SClass_ID super, const Class_ID& id);

template <class... Args>
WStr Printf(const wchar_t* format, Args... args) {
    WStr s;
    s.printf(format, args...);
    return s;
}

// "Shape (0x40)"; the number alone for a super class the host does not name.
WStr SuperClassText(SClass_ID super);
// "class (0x0F00D001, 0x00000007) of super class Shape (0x40)", with the
// name desc gives the class after "class" when there is a desc.
WStr NamedClassText(ClassDesc* desc, SClass_ID super, const Class_ID& id);
WStr ClassText(SClass_ID super, const Class_ID& id);
WStr ObjectText(int index);

}  // namespace TavloSceneFile

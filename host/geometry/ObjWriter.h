// ObjWriter: writes a mesh as Wavefront OBJ text, so that what a composite
// produces can be looked at in any mesh viewer. Vertices come first ("v x y
// z", in the mesh's order), then the faces grouped by material ID, lowest
// first: "g mtl<ID>" opens a group, "f a b c" gives a face by its vertices
// counted from 1, in the mesh's order within the group. A face naming a
// vertex the mesh lacks is left out. Mapping and edge visibility are not
// written.
#pragma once

#include "host/foundation/HostExport.h"

#include <string>

class Mesh;

class HOST_API ObjWriter {
public:
    static std::string ToString(const Mesh& mesh);
    // Answers false, with the path and the system's reason in error when
    // given, when the file cannot be written completely.
    static bool Write(const Mesh& mesh, const std::string& path, std::string* error = nullptr);
};

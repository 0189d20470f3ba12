// ObjWriter: writes a mesh as Wavefront OBJ text with a material library
// beside it, so that what a composite produces can be looked at in any mesh
// viewer, each material ID in a material of its own. Vertices come first
// ("v x y z", in the mesh's order), then the faces grouped by material ID,
// lowest first: "g mtl<ID>" opens a group, "usemtl mtl<ID>" gives it the
// material of that name, and "f a b c" gives a face by its vertices counted
// from 1, in the mesh's order within the group. A face naming a vertex the
// mesh lacks is left out. The material library ("newmtl mtl<ID>" with a
// diffuse colour "Kd r g b" of its own) has one material per group. Mapping
// and edge visibility are not written.
#pragma once

#include "host/foundation/HostExport.h"

#include <string>

class Mesh;

class HOST_API ObjWriter {
public:
    // The OBJ text. With a material library's file name, a "mtllib" line
    // first names it (a name relative to the OBJ file's folder).
    static std::string ToString(const Mesh& mesh, const std::string& materialLibrary = std::string());
    // The material library for ToString's groups: one material per material
    // ID that a written face uses, lowest first; empty for a mesh without
    // such faces.
    static std::string MaterialsToString(const Mesh& mesh);
    // Where Write puts the material library of the OBJ file at objPath: in
    // the same folder, the file's name with ".mtl" for its ".obj" (added
    // when it has no ".obj"), white space made "_" so that every reader
    // takes the "mtllib" line as one name ("my cart.obj": "my_cart.mtl").
    static std::string MaterialLibraryPath(const std::string& objPath);
    // Writes the material library (at MaterialLibraryPath(path)), then the
    // OBJ file naming it; each file whole or not at all. Answers false, with
    // the path and the system's reason in error when given, when either
    // cannot be written: the OBJ file is then as it was, and so is a
    // material library that was there and could be read (a new one written
    // where none could be read stays, and error says so).
    static bool Write(const Mesh& mesh, const std::string& path, std::string* error = nullptr);
};

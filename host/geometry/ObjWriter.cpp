/*
 * Turns a mesh into OBJ text and a matching material library, and writes the pair to disk. Both
 * texts are built from the same grouping of faces by material ID and the same naming function, so
 * a material that the faces use is also defined in the library. Writing goes library first, then
 * the OBJ file that names it. The library's old bytes are held in memory meanwhile, to be put back
 * if the OBJ file fails.
 */
#include "host/geometry/ObjWriter.h"

#include "host/foundation/FileSystem.h"
#include "host/geometry/Mesh.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

using tavlo::FileSystem;

namespace {
// One vertex line; nine significant digits give every float back exactly.
void AppendVertex(std::string& out, const Point3& p) {
    char line[96];
    // The longest number in this format, such as -1.23456789e-38, takes 15 characters, so a line
    // needs at most 50 and fits the buffer.
    const int n = std::snprintf(line, sizeof line, "v %.9g %.9g %.9g\n", static_cast<double>(p.x),
                                static_cast<double>(p.y), static_cast<double>(p.z));
    // snprintf answers the length it wanted, which may exceed the buffer; the cap keeps the append
    // inside it and leaves out the terminating zero.
    if (n > 0)
        out.append(line, static_cast<std::size_t>(n) < sizeof line ? static_cast<std::size_t>(n) : sizeof line - 1);
}

// The faces of each material ID that name vertices the mesh has, in mesh order.
std::map<MtlID, std::vector<int>> GroupFaces(const Mesh& mesh) {
    // The map's key order puts the lowest ID first. An ID gets an entry only once a face passes
    // the check below, so an ID whose faces are all left out has neither group nor material.
    std::map<MtlID, std::vector<int>> groups;
    const auto n = static_cast<std::uint32_t>(mesh.getNumVerts());
    for (int f = 0; f < mesh.getNumFaces(); ++f) {
        const Face& face = mesh.getFace(f);
        if (face.v[0] < n && face.v[1] < n && face.v[2] < n) groups[face.mtlID].push_back(f);
    }
    return groups;
}

std::string MaterialName(MtlID id) { return "mtl" + std::to_string(id); }

// A colour of its own for each ID: hues a golden angle apart, so that
// neighbouring IDs are far apart on the colour wheel.
void AppendMaterial(std::string& out, MtlID id) {
    // The whole part of the product is dropped and the rest scaled to six sectors of the wheel. ID
    // 1 gives hue 3.708, so sector 3 with f = 0.708, and the colour p, q, v = 0.36, 0.5176, 0.9, a
    // blue.
    const double hue = std::fmod(static_cast<double>(id) * 0.6180339887498949, 1.0) * 6.0;
    const double s = 0.6, v = 0.9;
    const int sector = static_cast<int>(hue) % 6;
    const double f = hue - std::floor(hue);
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    const double rgb[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
    char line[96];
    const int n =
        std::snprintf(line, sizeof line, "Kd %.4f %.4f %.4f\n", rgb[sector][0], rgb[sector][1], rgb[sector][2]);
    out += "newmtl " + MaterialName(id) + "\n";
    if (n > 0)
        out.append(line, static_cast<std::size_t>(n) < sizeof line ? static_cast<std::size_t>(n) : sizeof line - 1);
}

bool IsSeparator(char c) {
#if defined(_WIN32)
    return c == '/' || c == '\\' || c == ':';
#else
    return c == '/';
#endif
}

// Where the file's own name starts in path.
std::size_t NameStart(const std::string& path) {
    // An empty path, or one ending in a separator, gives path.size(), which Write takes to mean
    // that there is no file name.
    std::size_t start = path.size();
    while (start > 0 && !IsSeparator(path[start - 1])) --start;
    return start;
}
}  // namespace

std::string ObjWriter::ToString(const Mesh& mesh, const std::string& materialLibrary) {
    const int verts = mesh.getNumVerts();
    std::string out = "# " + std::to_string(verts) + " vertices, " + std::to_string(mesh.getNumFaces()) +
                      " faces, grouped by material ID\n";
    if (!materialLibrary.empty()) out += "mtllib " + materialLibrary + "\n";
    for (int i = 0; i < verts; ++i) {
        AppendVertex(out, mesh.getVert(i));
    }
    for (const auto& group : GroupFaces(mesh)) {
        const std::string name = MaterialName(group.first);
        out += "g " + name + "\nusemtl " + name + "\n";
        for (int f : group.second) {
            const Face& face = mesh.getFace(f);
            out += "f " + std::to_string(face.v[0] + 1) + " " + std::to_string(face.v[1] + 1) + " " +
                   std::to_string(face.v[2] + 1) + "\n";
        }
    }
    return out;
}

std::string ObjWriter::MaterialsToString(const Mesh& mesh) {
    std::string out;
    for (const auto& group : GroupFaces(mesh)) {
        if (!out.empty()) out += "\n";
        AppendMaterial(out, group.first);
    }
    return out;
}

std::string ObjWriter::MaterialLibraryPath(const std::string& objPath) {
    const std::size_t start = NameStart(objPath);
    std::string name = objPath.substr(start);
    const std::size_t n = name.size();
    // Setting bit 0x20 lowers ASCII letters, so ".OBJ" matches too. A file named just ".obj" keeps
    // its name and becomes ".obj.mtl".
    if (n > 4 && name[n - 4] == '.' && (name[n - 3] | 0x20) == 'o' && (name[n - 2] | 0x20) == 'b' &&
        (name[n - 1] | 0x20) == 'j')
        name.resize(n - 4);
    // Only the file's name is changed; white space in the folder part must stay, or the path would
    // lead elsewhere.
    for (char& c : name)
        if (c == ' ' || c == '\t') c = '_';
    return objPath.substr(0, start) + name + ".mtl";
}

bool ObjWriter::Write(const Mesh& mesh, const std::string& path, std::string* error) {
    // A path that ends in a folder would put the library there as ".mtl".
    if (NameStart(path) == path.size()) {
        if (error)
            *error = path.empty() ? "the file has no name" : "\"" + path + "\" cannot be written: it names a folder";
        return false;
    }
    WStr message;
    const auto fail = [&](const std::string& extra) {
        if (error) *error = message.ToUtf8() + extra;
        return false;
    };
    const std::string mtlPath = MaterialLibraryPath(path);
    const std::string materials = MaterialsToString(mesh);
    std::vector<unsigned char> before;
    // Must come before the library is replaced, as these bytes are the only copy to restore from.
    const bool hadBefore = FileSystem::Read(mtlPath.c_str(), before, nullptr);
    if (!FileSystem::Replace(mtlPath.c_str(), materials.data(), materials.size(), &message)) return fail("");

    const std::string text = ToString(mesh, mtlPath.substr(NameStart(mtlPath)));
    if (FileSystem::Replace(path.c_str(), text.data(), text.size(), &message)) return true;
    // The OBJ file stays as it was: so does the library it may name.
    if (hadBefore && FileSystem::Replace(mtlPath.c_str(), before.data(), before.size(), nullptr)) return fail("");
    // Reached when there was no earlier library to restore or restoring it failed. The restore
    // passes no message, so the error still gives the reason the OBJ file failed.
    return fail(" (its material library \"" + mtlPath + "\" was written)");
}

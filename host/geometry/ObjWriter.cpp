#include "host/geometry/ObjWriter.h"

#include "host/geometry/Mesh.h"
#include "host/foundation/FileSystem.h"

#include <cstdio>
#include <map>
#include <vector>

namespace {
// One vertex line; nine significant digits give every float back exactly.
void AppendVertex(std::string& out, const Point3& p) {
    char line[96];
    const int n = std::snprintf(line, sizeof line, "v %.9g %.9g %.9g\n", static_cast<double>(p.x),
                                static_cast<double>(p.y), static_cast<double>(p.z));
    if (n > 0) out.append(line, static_cast<std::size_t>(n) < sizeof line ? static_cast<std::size_t>(n) : sizeof line - 1);
}
}  // namespace

std::string ObjWriter::ToString(const Mesh& mesh) {
    const int verts = mesh.getNumVerts();
    std::string out = "# " + std::to_string(verts) + " vertices, " + std::to_string(mesh.getNumFaces()) +
                      " faces, grouped by material ID\n";
    for (int i = 0; i < verts; ++i) {
        AppendVertex(out, mesh.getVert(i));
    }
    // the faces of each material ID, in mesh order
    std::map<MtlID, std::vector<int>> groups;
    const auto n = static_cast<std::uint32_t>(verts);
    for (int f = 0; f < mesh.getNumFaces(); ++f) {
        const Face& face = mesh.getFace(f);
        if (face.v[0] < n && face.v[1] < n && face.v[2] < n) groups[face.mtlID].push_back(f);
    }
    for (const auto& group : groups) {
        out += "g mtl" + std::to_string(group.first) + "\n";
        for (int f : group.second) {
            const Face& face = mesh.getFace(f);
            out += "f " + std::to_string(face.v[0] + 1) + " " + std::to_string(face.v[1] + 1) + " " +
                   std::to_string(face.v[2] + 1) + "\n";
        }
    }
    return out;
}

bool ObjWriter::Write(const Mesh& mesh, const std::string& path, std::string* error) {
    const std::string text = ToString(mesh);
    WStr message;
    if (FileSystem::Replace(path.c_str(), text.data(), text.size(), &message)) return true;
    if (error) *error = message.ToUtf8();
    return false;
}

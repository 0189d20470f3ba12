// The OBJ text of a mesh read back line by line: every vertex in order,
// one group per material ID with the material of its name, and faces that
// name the same corners; the material library beside it.
#include "host/geometry/Mesh.h"
#include "host/geometry/ObjWriter.h"
#include "host/objects/Primitives.h"

#include "support/TempPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace {

struct ReadBack {
    std::vector<Point3> verts;
    std::map<int, std::vector<std::vector<int>>> groups;  // material ID -> faces (indices from 0)
    std::vector<int> groupOrder;
    std::map<int, std::string> materialOf;  // the usemtl right after a group's g line
    std::string library;                    // mtllib
    int unknownLines = 0;
};

ReadBack Parse(const std::string& text) {
    ReadBack back;
    std::istringstream in(text);
    std::string line;
    int group = -1;
    bool groupOpened = false;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "#" || kind.empty()) continue;
        const bool afterGroup = groupOpened;
        groupOpened = false;
        if (kind == "mtllib") {
            std::getline(words >> std::ws, back.library);
        } else if (kind == "usemtl" && afterGroup) {
            words >> back.materialOf[group];
        } else if (kind == "v") {
            Point3 p;
            words >> p.x >> p.y >> p.z;
            back.verts.push_back(p);
        } else if (kind == "g") {
            std::string name;
            words >> name;
            group = name.rfind("mtl", 0) == 0 ? std::stoi(name.substr(3)) : -2;
            back.groupOrder.push_back(group);
            groupOpened = true;
        } else if (kind == "f") {
            std::vector<int> face;
            for (int v; words >> v;) face.push_back(v - 1);
            back.groups[group].push_back(face);
        } else {
            ++back.unknownLines;
        }
    }
    return back;
}

std::map<int, std::string> NamedAfterTheirIDs(const std::vector<int>& ids) {
    std::map<int, std::string> names;
    for (int id : ids) names[id] = "mtl" + std::to_string(id);
    return names;
}

// A material library: material name -> diffuse colour.
std::map<std::string, Point3> ParseMaterials(const std::string& text, int* unknownLines) {
    std::map<std::string, Point3> materials;
    std::istringstream in(text);
    std::string line, current;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind.empty()) continue;
        if (kind == "newmtl") {
            words >> current;
            materials[current] = Point3(-1, -1, -1);
        } else if (kind == "Kd" && materials.count(current)) {
            Point3& kd = materials[current];
            words >> kd.x >> kd.y >> kd.z;
        } else {
            ++*unknownLines;
        }
    }
    return materials;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(std::filesystem::u8path(path), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(std::filesystem::u8path(path), std::ios::binary);
    out << text;
}

}  // namespace

TEST(ObjWriterTest, ABoxReadsBackWithItsVerticesAndOneGroupPerMaterial) {
    Mesh box;
    BuildBoxMesh(box, 2.0f, 3.0f, 1.5f);
    const ReadBack back = Parse(ObjWriter::ToString(box));
    EXPECT_EQ(back.unknownLines, 0);
    ASSERT_EQ(back.verts.size(), 8u);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(back.verts[static_cast<std::size_t>(i)], box.getVert(i)) << i;
    EXPECT_EQ(back.groupOrder, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(back.materialOf, NamedAfterTheirIDs(back.groupOrder));
    EXPECT_EQ(back.library, "");
    int face = 0;  // the box's faces come in material order, two a side
    for (const auto& group : back.groups) {
        ASSERT_EQ(group.second.size(), 2u) << group.first;
        for (const std::vector<int>& f : group.second) {
            const Face& original = box.getFace(face++);
            ASSERT_EQ(f.size(), 3u);
            for (int k = 0; k < 3; ++k) EXPECT_EQ(f[static_cast<std::size_t>(k)], static_cast<int>(original.v[k]));
            EXPECT_EQ(original.mtlID, group.first);
        }
    }
}

TEST(ObjWriterTest, FacesAreGroupedByMaterialWhateverTheirOrderAndBadFacesLeftOut) {
    Mesh mesh;
    mesh.setNumVerts(4);
    for (int i = 0; i < 4; ++i) mesh.setVert(i, Point3(static_cast<float>(i), 0.125f, -1e6f));
    mesh.setNumFaces(4);
    const std::uint32_t faces[4][3] = {{0, 1, 2}, {1, 2, 3}, {0, 2, 9}, {3, 2, 0}};
    const MtlID ids[4] = {7, 2, 2, 7};
    for (int f = 0; f < 4; ++f) {
        mesh.setFaceVerts(f, faces[f][0], faces[f][1], faces[f][2]);
        mesh.setFaceMtlIndex(f, ids[f]);
    }
    const ReadBack back = Parse(ObjWriter::ToString(mesh));
    EXPECT_EQ(back.verts[3], mesh.getVert(3));  // exact, large and fractional values alike
    EXPECT_EQ(back.groupOrder, (std::vector<int>{2, 7}));
    EXPECT_EQ(back.materialOf, NamedAfterTheirIDs({2, 7}));
    EXPECT_EQ(back.groups.at(2), (std::vector<std::vector<int>>{{1, 2, 3}}));  // face 2 names vertex 9
    EXPECT_EQ(back.groups.at(7), (std::vector<std::vector<int>>{{0, 1, 2}, {3, 2, 0}}));
}

TEST(ObjWriterTest, AnEmptyMeshHasNoVerticesOrGroups) {
    const ReadBack back = Parse(ObjWriter::ToString(Mesh()));
    EXPECT_TRUE(back.verts.empty());
    EXPECT_TRUE(back.groupOrder.empty());
    EXPECT_EQ(ObjWriter::MaterialsToString(Mesh()), "");
}

// One material per group, named as the group's usemtl names it, each in a
// colour of its own; an ID that only a bad face uses gets none.
TEST(ObjWriterTest, TheLibraryHasAMaterialOfItsOwnColourPerGroup) {
    Mesh mesh;
    BuildBoxMesh(mesh, 1, 1, 1);
    mesh.setFaceMtlIndex(11, 40);
    mesh.setFaceMtlIndex(10, 1000);
    mesh.setFaceVerts(10, 0, 1, 8);
    const ReadBack back = Parse(ObjWriter::ToString(mesh, "box.mtl"));
    EXPECT_EQ(back.library, "box.mtl");
    int unknown = 0;
    const std::map<std::string, Point3> materials = ParseMaterials(ObjWriter::MaterialsToString(mesh), &unknown);
    EXPECT_EQ(unknown, 0);
    std::vector<std::string> names, used;
    for (const auto& m : materials) names.push_back(m.first);
    for (const auto& m : back.materialOf) used.push_back(m.second);
    std::sort(used.begin(), used.end());
    EXPECT_EQ(names, used);
    EXPECT_EQ(names.size(), 6u);  // 0 to 4 and 40: the faces of 5 went to 40 and a bad one
    for (const auto& a : materials) {
        const Point3& kd = a.second;
        for (float c : {kd.x, kd.y, kd.z}) EXPECT_TRUE(c >= 0 && c <= 1) << a.first;
        for (const auto& b : materials) {
            if (a.first < b.first) {
                EXPECT_GT((a.second - b.second).Length(), 0.1f) << a.first << " " << b.first;
            }
        }
    }
}

TEST(ObjWriterTest, TheLibraryGoesBesideTheFileUnderANameWithoutWhiteSpace) {
    const struct {
        const char* obj;
        const char* mtl;
    } cases[] = {
        {"cart.obj", "cart.mtl"},
        {"out/my cart.OBJ", "out/my_cart.mtl"},
        {"out/cart", "out/cart.mtl"},
        {"a b/c\td.obj", "a b/c_d.mtl"},  // only the file's own name changes
        {"parts.mtl", "parts.mtl.mtl"},   // never the OBJ file itself
        {".obj", ".obj.mtl"},
        {"folder.obj/cart", "folder.obj/cart.mtl"},
        {"caf\xC3\xA9.obj", "caf\xC3\xA9.mtl"},
#if defined(_WIN32)
        {"C:\\out\\my cart.obj", "C:\\out\\my_cart.mtl"},
#endif
    };
    for (const auto& c : cases) EXPECT_EQ(ObjWriter::MaterialLibraryPath(c.obj), c.mtl) << c.obj;
}

// The path is UTF-8 on every platform; a failure names it and the system's
// reason.
TEST(ObjWriterTest, WritesTheFileAndNamesThePathWhenItCannot) {
    Mesh box;
    BuildBoxMesh(box, 1, 1, 1);
    for (const char* name : {"objwriter_box.obj", "objwriter_caf\xC3\xA9.obj"}) {
        const std::string path = TempPath(name);
        std::string error;
        ASSERT_TRUE(ObjWriter::Write(box, path, &error)) << error;
        const std::string library = ObjWriter::MaterialLibraryPath(path);
        EXPECT_EQ(ReadFile(path), ObjWriter::ToString(box, library.substr(library.find_last_of("/\\") + 1))) << name;
        EXPECT_EQ(ReadFile(library), ObjWriter::MaterialsToString(box)) << name;
        std::filesystem::remove(std::filesystem::u8path(path));
        std::filesystem::remove(std::filesystem::u8path(library));
    }

    const std::string bad = ::testing::TempDir() + "no-such-folder/box.obj";
    std::string error;
    EXPECT_FALSE(ObjWriter::Write(box, bad, &error));  // the library, written first, fails
    EXPECT_NE(error.find(ObjWriter::MaterialLibraryPath(bad)), std::string::npos) << error;
#if defined(_WIN32)
    const std::string reason = std::system_category().message(3);  // ERROR_PATH_NOT_FOUND
    EXPECT_NE(error.find(reason.substr(0, reason.find_last_not_of(".\r\n ") + 1)), std::string::npos) << error;
#else
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
#endif
}

// Whichever of the two files cannot be written, the OBJ file keeps what it
// had, and so does the library it names; a path naming a folder writes nothing.
TEST(ObjWriterTest, AFailureKeepsTheFilesThatWereThere) {
    Mesh box;
    BuildBoxMesh(box, 1, 1, 1);
    const std::string folder = TempPath("objwriter-fail/");
    std::filesystem::create_directories(std::filesystem::u8path(folder));
    const std::string obj = folder + "cart.obj", mtl = folder + "cart.mtl";
    std::string error;

    // The OBJ file cannot be replaced: the library written first is taken back.
    std::filesystem::create_directory(std::filesystem::u8path(obj));
    WriteFile(mtl, "old materials\n");
    EXPECT_FALSE(ObjWriter::Write(box, obj, &error));
    EXPECT_NE(error.find(obj), std::string::npos) << error;
    EXPECT_EQ(ReadFile(mtl), "old materials\n");
    std::filesystem::remove(std::filesystem::u8path(obj));
    std::filesystem::remove(std::filesystem::u8path(mtl));

    // The library cannot be written: the OBJ file is not touched.
    std::filesystem::create_directory(std::filesystem::u8path(mtl));
    WriteFile(obj, "old mesh\n");
    error.clear();
    EXPECT_FALSE(ObjWriter::Write(box, obj, &error));
    EXPECT_NE(error.find(mtl), std::string::npos) << error;
    EXPECT_EQ(ReadFile(obj), "old mesh\n");

    error.clear();
    EXPECT_FALSE(ObjWriter::Write(box, folder, &error));
    EXPECT_NE(error.find(folder), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::u8path(folder + ".mtl")));
    EXPECT_FALSE(ObjWriter::Write(box, "", &error));
    EXPECT_EQ(error, "the file has no name");
    std::filesystem::remove_all(std::filesystem::u8path(folder));
}

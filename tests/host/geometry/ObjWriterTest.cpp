// The OBJ text of a mesh read back line by line: every vertex in order,
// one group per material ID, and faces that name the same corners.
#include "host/geometry/Mesh.h"
#include "host/geometry/ObjWriter.h"
#include "host/objects/Primitives.h"

#include "support/TempPath.h"

#include <gtest/gtest.h>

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
    int unknownLines = 0;
};

ReadBack Parse(const std::string& text) {
    ReadBack back;
    std::istringstream in(text);
    std::string line;
    int group = -1;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "#" || kind.empty()) continue;
        if (kind == "v") {
            Point3 p;
            words >> p.x >> p.y >> p.z;
            back.verts.push_back(p);
        } else if (kind == "g") {
            std::string name;
            words >> name;
            group = name.rfind("mtl", 0) == 0 ? std::stoi(name.substr(3)) : -2;
            back.groupOrder.push_back(group);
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

}  // namespace

TEST(ObjWriterTest, ABoxReadsBackWithItsVerticesAndOneGroupPerMaterial) {
    Mesh box;
    BuildBoxMesh(box, 2.0f, 3.0f, 1.5f);
    const ReadBack back = Parse(ObjWriter::ToString(box));
    EXPECT_EQ(back.unknownLines, 0);
    ASSERT_EQ(back.verts.size(), 8u);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(back.verts[static_cast<std::size_t>(i)], box.getVert(i)) << i;
    EXPECT_EQ(back.groupOrder, (std::vector<int>{0, 1, 2, 3, 4, 5}));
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
    EXPECT_EQ(back.groups.at(2), (std::vector<std::vector<int>>{{1, 2, 3}}));  // face 2 names vertex 9
    EXPECT_EQ(back.groups.at(7), (std::vector<std::vector<int>>{{0, 1, 2}, {3, 2, 0}}));
}

TEST(ObjWriterTest, AnEmptyMeshHasNoVerticesOrGroups) {
    const ReadBack back = Parse(ObjWriter::ToString(Mesh()));
    EXPECT_TRUE(back.verts.empty());
    EXPECT_TRUE(back.groupOrder.empty());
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
        std::ifstream in(std::filesystem::u8path(path), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(text.str(), ObjWriter::ToString(box)) << name;
        in.close();
        std::filesystem::remove(std::filesystem::u8path(path));
    }

    const std::string bad = ::testing::TempDir() + "no-such-folder/box.obj";
    std::string error;
    EXPECT_FALSE(ObjWriter::Write(box, bad, &error));
    EXPECT_NE(error.find(bad), std::string::npos) << error;
#if defined(_WIN32)
    const std::string reason = std::system_category().message(3);  // ERROR_PATH_NOT_FOUND
    EXPECT_NE(error.find(reason.substr(0, reason.find_last_not_of(".\r\n ") + 1)), std::string::npos) << error;
#else
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
#endif
}

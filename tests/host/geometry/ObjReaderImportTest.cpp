// The OBJ export read back by another program's reader (assimp's OBJ
// importer): each material ID comes in as its own material, named after
// it, with its own faces, at the corners the mesh has.
#include "host/geometry/Mesh.h"
#include "host/geometry/ObjWriter.h"
#include "host/objects/Primitives.h"

#include "support/TempPath.h"

#include <assimp/material.h>
#include <assimp/scene.h>
#include <gtest/gtest.h>
#include <assimp/Importer.hpp>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

// A box whose sides carry the IDs 0 to 5, with the faces of two IDs given
// others and out of order.
Mesh MixedBox() {
    Mesh mesh;
    BuildBoxMesh(mesh, 2.0f, 3.0f, 1.5f);
    mesh.setFaceMtlIndex(0, 9);
    mesh.setFaceMtlIndex(7, 9);
    mesh.setFaceMtlIndex(4, 0);
    return mesh;
}

Mesh OneMaterial() {
    Mesh mesh;
    BuildBoxMesh(mesh, 1, 1, 1);
    for (int f = 0; f < mesh.getNumFaces(); ++f) mesh.setFaceMtlIndex(f, 3);
    return mesh;
}

// What the importer made of one material: its faces' corners, in order.
struct Imported {
    int meshes = 0;
    std::vector<std::vector<Point3>> faces;
    aiColor3D diffuse;
};

}  // namespace

TEST(ObjReaderImportTest, EachMaterialIDComesInAsAMaterialOfItsOwn) {
    Mesh box;
    BuildBoxMesh(box, 2.0f, 3.0f, 1.5f);
    const struct {
        const char* name;
        Mesh mesh;
    } cases[] = {{"box.obj", box}, {"mixed box.obj", MixedBox()}, {"one.obj", OneMaterial()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = TempPath(c.name);
        std::string error;
        ASSERT_TRUE(ObjWriter::Write(c.mesh, path, &error)) << error;

        // The corners of each ID's faces, as the mesh has them.
        std::map<std::string, std::vector<std::vector<Point3>>> expected;
        for (int f = 0; f < c.mesh.getNumFaces(); ++f) {
            const Face& face = c.mesh.getFace(f);
            std::vector<Point3>& corners = expected["mtl" + std::to_string(face.mtlID)].emplace_back();
            for (int k = 0; k < 3; ++k) corners.push_back(c.mesh.getVert(static_cast<int>(face.v[k])));
        }

        Assimp::Importer importer;
        const aiScene* scene = importer.ReadFile(path, 0);
        ASSERT_NE(scene, nullptr) << importer.GetErrorString();
        std::map<std::string, Imported> imported;
        for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
            const aiMesh* mesh = scene->mMeshes[m];
            ASSERT_LT(mesh->mMaterialIndex, scene->mNumMaterials);
            const aiMaterial* material = scene->mMaterials[mesh->mMaterialIndex];
            Imported& into = imported[material->GetName().C_Str()];
            ++into.meshes;
            material->Get(AI_MATKEY_COLOR_DIFFUSE, into.diffuse);
            for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
                const aiFace& face = mesh->mFaces[f];
                std::vector<Point3>& corners = into.faces.emplace_back();
                for (unsigned k = 0; k < face.mNumIndices; ++k) {
                    const aiVector3D& v = mesh->mVertices[face.mIndices[k]];
                    corners.push_back(Point3(v.x, v.y, v.z));
                }
            }
        }
        ASSERT_EQ(imported.size(), expected.size());
        for (const auto& e : expected) {
            ASSERT_EQ(imported.count(e.first), 1u) << e.first;
            EXPECT_EQ(imported[e.first].meshes, 1) << e.first;  // one group, one mesh
            EXPECT_EQ(imported[e.first].faces, e.second) << e.first;
        }
        // Told apart in a viewer too: no two materials share a colour.
        for (const auto& a : imported) {
            for (const auto& b : imported) {
                if (a.first < b.first) {
                    EXPECT_FALSE(a.second.diffuse == b.second.diffuse) << a.first << " " << b.first;
                }
            }
        }

        std::filesystem::remove(std::filesystem::u8path(path));
        std::filesystem::remove(std::filesystem::u8path(ObjWriter::MaterialLibraryPath(path)));
    }
}

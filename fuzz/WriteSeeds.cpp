// Writes the sample scenes as seed files for the fuzz corpus:
//   scene_seeds <directory>
#include "host/scene/Scene.h"
#include "host/scene/SceneFile.h"
#include "support/SceneSamples.h"

#include <cstdio>
#include <string>

// Exits with 2 on a wrong argument count, 1 at the first scene that can't be saved, and 0 once
// they all are. A failure leaves the files already written in place.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <directory>\n", argv[0]);
        return 2;
    }
    for (int variant = 0; variant < samples::kSampleScenes; ++variant) {
        // A fresh scene per variant keeps one sample's nodes out of the next.
        Scene scene;
        samples::BuildSampleScene(scene, variant);
        const std::string path = std::string(argv[1]) + "/sample" + std::to_string(variant) + ".scene";
        WStr message;
        if (SceneFile::SaveFile(scene, path.c_str(), &message) != IO_OK) {
            std::fprintf(stderr, "%s: %ls\n", path.c_str(), message.data());
            return 1;
        }
        std::printf("wrote %s\n", path.c_str());
    }
    return 0;
}

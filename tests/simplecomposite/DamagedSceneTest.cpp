// Loading saved scenes that were cut short or had single bytes changed:
// every load either succeeds or fails with a message, and a failed one frees
// everything it made and leaves the open scene as it was. Also replays the
// committed fuzz corpus (each seed must load) and regression inputs.
#include "host/foundation/HeapOperators.h"
#include "host/foundation/ILoad.h"
#include "host/refs/Hold.h"
#include "host/refs/Notify.h"
#include "host/scene/INode.h"
#include "host/scene/Scene.h"
#include "host/scene/SceneFile.h"
#include "support/SceneSamples.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using samples::SampleComposite;
using samples::SampleObject;

namespace {

class DamagedSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        samples::RegisterSampleClasses();
        theHold.Reset();
        before_ = new SampleObject(42);
        scene_.CreateNode(before_, L"Before");
    }
    void TearDown() override { theHold.Reset(); }

    // Loads bytes (copied, so that the sanitizer sees any read past them)
    // into the scene; on failure checks that nothing changed or leaked.
    IOResult Load(const std::vector<unsigned char>& bytes, const std::string& what) {
        const std::vector<unsigned char> copy(bytes);
        const long blocks = TavloHeap::LiveBlocks();
        ILoad iload(copy.data(), copy.size());
        WStr message;
        const IOResult res = SceneFile::Load(iload, scene_, &message);
        EXPECT_FALSE(SampleComposite::LoadInProgress()) << what;
        if (res == IO_OK) {
            // Put the scene back the way the other cases expect it.
            scene_.Clear();
            before_ = new SampleObject(42);
            scene_.CreateNode(before_, L"Before");
            return res;
        }
        EXPECT_EQ(res, IO_ERROR) << what;
        EXPECT_FALSE(message.isNull()) << what;
        // It says first, in a user's words, what is wrong.
        const wchar_t* const leads[] = {L"the data is not a scene file (", L"the data is damaged at byte ",
                                        L"the data is a scene file of a newer version",
                                        L"the data holds an object of a class that no plug-in registered",
                                        L"the data cannot be opened"};
        bool led = false;
        for (const wchar_t* lead : leads) led = led || message.str().rfind(lead, 0) == 0;
        EXPECT_TRUE(led) << what << ": " << message.ToUtf8();
        EXPECT_EQ(scene_.NodeCount(), 1) << what;
        EXPECT_EQ(scene_.GetNode(0)->GetObjectRef(), before_) << what;
        EXPECT_EQ(TavloHeap::LiveBlocks(), blocks) << what;
        return res;
    }

    Scene scene_;
    SampleObject* before_ = nullptr;
};

std::vector<unsigned char> SampleBytes(int variant) {
    Scene scene;
    samples::BuildSampleScene(scene, variant);
    return samples::SaveSceneBytes(scene);
}

std::vector<std::string> FilesIn(const std::string& dir) {
    std::vector<std::string> files;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.') files.push_back(dir + "/" + e->d_name);
        closedir(d);
    }
    return files;
}

std::vector<unsigned char> ReadFile(const std::string& path) {
    std::vector<unsigned char> bytes;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        int c;
        while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<unsigned char>(c));
        std::fclose(f);
    }
    return bytes;
}

}  // namespace

TEST_F(DamagedSceneTest, EveryTruncationFails) {
    for (int variant = 0; variant < samples::kSampleScenes; ++variant) {
        const std::vector<unsigned char> bytes = SampleBytes(variant);
        ASSERT_FALSE(bytes.empty());
        for (std::size_t size = 0; size < bytes.size(); ++size) {
            const std::vector<unsigned char> cut(bytes.begin(), bytes.begin() + static_cast<long>(size));
            EXPECT_EQ(Load(cut, "scene " + std::to_string(variant) + " cut at " + std::to_string(size)), IO_ERROR);
        }
        EXPECT_EQ(Load(bytes, "whole scene"), IO_OK);
    }
}

// A composite's own data that cannot be right fails the load as damage, with
// the composite's account of it.
TEST_F(DamagedSceneTest, ANegativeComponentCountIsDamageTheCompositeNames) {
    Scene scene;
    auto* composite = new SampleComposite();
    samples::AppendComponent(*composite, new SampleObject(1), 0, L"One");
    scene.CreateNode(composite, L"Block");
    std::vector<unsigned char> bytes = samples::SaveSceneBytes(scene);
    // The count chunk (1000, four bytes).
    const unsigned char header[6] = {0xE8, 0x03, 4, 0, 0, 0};
    const auto at = std::search(bytes.begin(), bytes.end(), header, header + 6);
    ASSERT_NE(at, bytes.end());
    std::fill(at + 6, at + 10, 0xFF);
    ILoad iload(bytes);
    WStr message;
    ASSERT_EQ(SceneFile::Load(iload, scene_, &message), IO_ERROR);
    EXPECT_EQ(message.str().rfind(L"the data is damaged at byte ", 0), 0u) << message.ToUtf8();
    EXPECT_NE(message.str().find(L"a composite claims a negative number of components"), std::wstring::npos)
        << message.ToUtf8();
}

TEST_F(DamagedSceneTest, EverySingleByteChangeLoadsOrFailsCleanly) {
    for (int variant = 0; variant < samples::kSampleScenes; ++variant) {
        const std::vector<unsigned char> bytes = SampleBytes(variant);
        int failed = 0;
        for (std::size_t at = 0; at < bytes.size(); ++at) {
            for (unsigned char change : {0x01, 0x80, 0xFF}) {
                std::vector<unsigned char> bad = bytes;
                bad[at] = static_cast<unsigned char>(bad[at] ^ change);
                if (Load(bad, "scene " + std::to_string(variant) + " byte " + std::to_string(at)) != IO_OK) ++failed;
            }
        }
        EXPECT_GT(failed, 0);
    }
}

// The seeds (sample*.scene) are real saved scenes and must stay loadable as
// the format evolves; the rest of the corpus (what long fuzz runs found) and
// the regression inputs (which once broke the loader) load or fail cleanly.
TEST_F(DamagedSceneTest, TheFuzzCorpusLoadsAndTheRegressionsFailCleanly) {
    int seeds = 0;
    for (const std::string& input : FilesIn(std::string(TC_SOURCE_DIR) + "/fuzz/corpus")) {
        const bool seed = input.find("/sample") != std::string::npos;
        const IOResult res = Load(ReadFile(input), input);
        if (seed) {
            EXPECT_EQ(res, IO_OK) << input;
            ++seeds;
        }
    }
    EXPECT_GT(seeds, 0);
    for (const std::string& input : FilesIn(std::string(TC_SOURCE_DIR) + "/fuzz/regressions"))
        Load(ReadFile(input), input);
}

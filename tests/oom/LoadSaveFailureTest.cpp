// Loading and saving the sample scenes with each allocation failing in turn:
// a load either fails, leaving the open scene, its history and the hold as
// they were, or replaces the scene with one that saves as the file did; a
// save reports success exactly when the bytes (or the file) are the scene's.
#include "oom/FailingAllocator.h"

#include "host/foundation/ILoad.h"
#include "host/foundation/ISave.h"
#include "host/refs/Hold.h"
#include "host/refs/Notify.h"
#include "host/scene/INode.h"
#include "host/scene/Scene.h"
#include "host/scene/SceneFile.h"
#include "support/SceneSamples.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fa = failing_allocator;

namespace {

using Bytes = std::vector<unsigned char>;

Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The files to load: the committed samples, and the scenes the samples build
// as this build saves them.
std::vector<std::pair<std::string, Bytes>> SampleFiles() {
    std::vector<std::pair<std::string, Bytes>> files;
    for (int v = 0; v < samples::kSampleScenes; ++v) {
        const std::string name = "sample" + std::to_string(v) + ".scene";
        files.emplace_back("corpus " + name, ReadFile(std::string(TC_SOURCE_DIR) + "/fuzz/corpus/" + name));
        Scene scene;
        samples::BuildSampleScene(scene, v);
        Bytes built = samples::SaveSceneBytes(scene);
        if (built != files.back().second) files.emplace_back("built " + name, std::move(built));
    }
    // A damaged file fails at every k, with its message or std::bad_alloc.
    const Bytes whole = files.front().second;
    files.emplace_back("sample0.scene cut in half", Bytes(whole.begin(), whole.begin() + whole.size() / 2));
    theHold.Reset();
    return files;
}

int postOpen = 0;
void CountPostOpen(void*, NotifyInfo*) { ++postOpen; }

class LoadSaveFailureTest : public ::testing::Test {
protected:
    void SetUp() override {
        samples::RegisterSampleClasses();
        theHold.Reset();
        RegisterNotification(CountPostOpen, nullptr, NOTIFY_FILE_POST_OPEN);
    }
    void TearDown() override {
        UnRegisterNotification(CountPostOpen, nullptr, NOTIFY_FILE_POST_OPEN);
        theHold.Reset();
    }
};

// The open scene a load would replace: a node made under the hold, so that
// the history it must keep after a failure has an entry.
struct OpenScene {
    std::unique_ptr<Scene> scene;
    Bytes saved;
    void Make() {
        scene = std::make_unique<Scene>();
        samples::BuildSampleScene(*scene, 1);
        theHold.Reset();
        theHold.Begin();
        scene->CreateNode(nullptr, L"made before the load");
        theHold.Accept(L"Create");
        saved = samples::SaveSceneBytes(*scene);
    }
    void Free() {
        scene.reset();
        theHold.Reset();
        saved = Bytes();
    }
};

}  // namespace

TEST_F(LoadSaveFailureTest, LoadEndsCleanlyAtEveryFailure) {
    for (const auto& [name, file] : SampleFiles()) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(file.empty());
        // What the file gives when nothing fails.
        Bytes loaded;
        bool loads = false;
        {
            Scene scene;
            ILoad iload(file);
            loads = SceneFile::Load(iload, scene, nullptr) == IO_OK;
            loaded = samples::SaveSceneBytes(scene);
            theHold.Reset();
        }
        OpenScene open;
        std::unique_ptr<ILoad> iload;
        IOResult res = IO_OK;
        std::unique_ptr<WStr> message;  // freed between runs (a string keeps its room when assigned)
        long failed = 0;
        fa::RunEveryFailure({
            [&] {
                open.Make();
                iload = std::make_unique<ILoad>(file);
                res = IO_OK;
                message = std::make_unique<WStr>();
                postOpen = 0;
            },
            [&] { res = SceneFile::Load(*iload, *open.scene, message.get()); },
            [&](long k, bool threw) {
                SCOPED_TRACE(k);
                EXPECT_FALSE(theHold.IsSuspended());
                EXPECT_FALSE(theHold.Holding());
                EXPECT_EQ(postOpen, 1);  // the end of the file operation, however it ended
                if (!loads) {
                    EXPECT_TRUE(threw || res != IO_OK);
                }
                if (threw || res != IO_OK) {
                    ++failed;
                    EXPECT_TRUE(threw || !message->isNull());
                    EXPECT_EQ(samples::SaveSceneBytes(*open.scene), open.saved);
                    EXPECT_EQ(theHold.NumUndoEntries(), 1);
                    // The history kept still undoes what it names.
                    ASSERT_TRUE(theHold.Undo());
                    EXPECT_EQ(open.scene->FindNode(L"made before the load"), nullptr);
                } else {
                    EXPECT_EQ(samples::SaveSceneBytes(*open.scene), loaded);
                    EXPECT_EQ(theHold.NumUndoEntries(), 0);
                    // The scene loaded takes edits and their undo.
                    theHold.Begin();
                    open.scene->CreateNode(nullptr, L"made after the load");
                    theHold.Accept(L"Create");
                    ASSERT_TRUE(theHold.Undo());
                    EXPECT_EQ(samples::SaveSceneBytes(*open.scene), loaded);
                }
            },
            [&] {
                iload.reset();
                open.Free();
                message.reset();
            },
        });
        EXPECT_GT(failed, 0);
        if (HasFatalFailure()) return;
    }
}

TEST_F(LoadSaveFailureTest, SaveToMemoryEndsCleanlyAtEveryFailure) {
    for (int v = 0; v < samples::kSampleScenes; ++v) {
        SCOPED_TRACE(v);
        std::unique_ptr<Scene> scene;
        std::unique_ptr<ISave> isave;
        IOResult res = IO_OK;
        Bytes expected;
        {
            Scene s;
            samples::BuildSampleScene(s, v);
            expected = samples::SaveSceneBytes(s);
            theHold.Reset();
        }
        fa::RunEveryFailure({
            [&] {
                scene = std::make_unique<Scene>();
                samples::BuildSampleScene(*scene, v);
                theHold.Reset();
                isave = std::make_unique<ISave>();
                res = IO_OK;
            },
            [&] { res = SceneFile::Save(*scene, *isave); },
            [&](long k, bool threw) {
                SCOPED_TRACE(k);
                if (!threw && res == IO_OK) {
                    EXPECT_EQ(isave->Bytes(), expected);
                }
                // The scene is untouched: it saves whole again.
                EXPECT_EQ(samples::SaveSceneBytes(*scene), expected);
            },
            [&] {
                isave.reset();
                scene.reset();
                theHold.Reset();
            },
        });
        if (HasFatalFailure()) return;
    }
}

// Over a file that is there: success exactly when the new file has its name,
// the old one byte for byte otherwise, and no file of the save left beside.
TEST_F(LoadSaveFailureTest, SaveFileReportsSuccessExactlyWhenTheFileIsInPlace) {
    char folder[] = "/tmp/tc_oom_save_XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/scene.scene";
    const Bytes old = {'o', 'l', 'd'};
    auto filesIn = [&] {
        int n = 0;
        if (DIR* d = ::opendir(folder)) {
            while (const dirent* e = ::readdir(d))
                if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") ++n;
            ::closedir(d);
        }
        return n;
    };
    std::unique_ptr<Scene> scene;
    Bytes expected;
    {
        Scene s;
        samples::BuildSampleScene(s, 3);
        expected = samples::SaveSceneBytes(s);
        theHold.Reset();
    }
    IOResult res = IO_OK;
    long failed = 0;
    fa::RunEveryFailure({
        [&] {
            scene = std::make_unique<Scene>();
            samples::BuildSampleScene(*scene, 3);
            theHold.Reset();
            WriteFile(path, old);
            res = IO_OK;
        },
        [&] { res = SceneFile::SaveFile(*scene, path.c_str(), nullptr); },
        [&](long k, bool threw) {
            SCOPED_TRACE(k);
            const bool saved = !threw && res == IO_OK;
            failed += saved ? 0 : 1;
            EXPECT_EQ(ReadFile(path), saved ? expected : old);
            EXPECT_EQ(filesIn(), 1);
        },
        [&] {
            scene.reset();
            theHold.Reset();
        },
    });
    EXPECT_GT(failed, 0);
    std::remove(path.c_str());
    ::rmdir(folder);
}

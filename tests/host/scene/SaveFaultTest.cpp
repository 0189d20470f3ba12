// Saving a scene file over one that is there: whatever stops the save (no
// folder, a folder or file the user may not write, a write that stops
// midway, a target that is no plain file), the old file stays byte for byte
// as it was, no temporary file is left beside it, and the message names the
// path and the system's reason. The cases that need a user without special
// rights, or a file size limit, run in a child process. These need POSIX
// (fork, setuid, rlimit, /dev); SaveReplaceTest holds the cases every
// platform runs.
#if !defined(_WIN32)
#include "host/foundation/ISave.h"
#include "host/scene/Scene.h"
#include "host/scene/SceneFile.h"
#include "support/SceneSamples.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr uid_t kNobody = 65534;

std::vector<unsigned char> ReadAll(const std::string& path) {
    std::vector<unsigned char> bytes;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        int c;
        while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<unsigned char>(c));
        std::fclose(f);
    }
    return bytes;
}

void WriteAll(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    ASSERT_EQ(std::fclose(f), 0);
}

std::vector<std::string> Entries(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
        closedir(d);
    }
    return names;
}

// Runs body in a child process, without special rights when the test runs
// with them (they would let every write through); answers its exit code.
int InChild(const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(90);
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

// 0 when the save failed with a message naming path and reason.
int SaveFails(Scene& scene, const std::string& path, const std::string& reason) {
    WStr message;
    if (SceneFile::SaveFile(scene, path.c_str(), &message) != IO_ERROR) return 1;
    const std::wstring text = message.str();
    if (text.find(std::wstring(path.begin(), path.end())) == std::wstring::npos) return 2;
    if (text.find(std::wstring(reason.begin(), reason.end())) == std::wstring::npos) return 3;
    return 0;
}

class SaveFaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        samples::RegisterSampleClasses();
        char pattern[] = "/tmp/savefault-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        ASSERT_EQ(chmod(dir_.c_str(), 0777), 0);
        samples::BuildSampleScene(scene_, 1);
        Scene old;
        samples::BuildSampleScene(old, 0);
        oldBytes_ = samples::SaveSceneBytes(old);
        ASSERT_NE(oldBytes_, samples::SaveSceneBytes(scene_));
    }
    void TearDown() override {
        chmod(dir_.c_str(), 0777);
        for (const std::string& sub : Entries(dir_)) {
            const std::string p = dir_ + "/" + sub;
            chmod(p.c_str(), 0777);
            for (const std::string& e : Entries(p)) std::remove((p + "/" + e).c_str());
            std::remove(p.c_str());
        }
        std::remove(dir_.c_str());
    }
    // An old file the child may write, in folder (made when missing).
    std::string OldFile(const std::string& folder, mode_t mode = 0644) {
        mkdir(folder.c_str(), 0777);
        chmod(folder.c_str(), 0777);
        const std::string path = folder + "/old.scene";
        WriteAll(path, oldBytes_);
        EXPECT_EQ(chown(path.c_str(), kNobody, kNobody), 0);
        EXPECT_EQ(chmod(path.c_str(), mode), 0);
        return path;
    }
    void ExpectUntouched(const std::string& path) {
        EXPECT_EQ(ReadAll(path), oldBytes_) << path;
        const std::string folder = path.substr(0, path.rfind('/'));
        EXPECT_EQ(Entries(folder), std::vector<std::string>{"old.scene"}) << "something was left in " << folder;
    }

    std::string dir_;
    Scene scene_;
    std::vector<unsigned char> oldBytes_;
};

}  // namespace

TEST_F(SaveFaultTest, ASaveReplacesTheFileWholeAndKeepsItsPermissions) {
    const std::string path = OldFile(dir_ + "/ok", 0640);
    WStr message;
    ASSERT_EQ(SceneFile::SaveFile(scene_, path.c_str(), &message), IO_OK) << message.data();
    EXPECT_EQ(ReadAll(path), samples::SaveSceneBytes(scene_));
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(Entries(dir_ + "/ok"), std::vector<std::string>{"old.scene"});
}

// Each case fails in a child without special rights; the old file stays.
TEST_F(SaveFaultTest, AFolderOrFileThatMayNotBeWrittenLeavesTheOldFile) {
    struct Case {
        const char* name;
        mode_t folderMode;
        mode_t fileMode;
    };
    for (const Case& c : {Case{"read-only folder", 0555, 0644}, Case{"read-only target", 0777, 0444}}) {
        const std::string folder = dir_ + "/" + std::string(c.name).substr(0, 9);
        const std::string path = OldFile(folder, c.fileMode);
        ASSERT_EQ(chmod(folder.c_str(), c.folderMode), 0);
        EXPECT_EQ(InChild([&] { return SaveFails(scene_, path, "Permission denied"); }), 0) << c.name;
        ExpectUntouched(path);
    }
}

// A file size limit stops the write of the new file half-way.
TEST_F(SaveFaultTest, AWriteThatStopsMidwayLeavesTheOldFile) {
    const std::string path = OldFile(dir_ + "/midway");
    const rlim_t half = samples::SaveSceneBytes(scene_).size() / 2;
    EXPECT_EQ(InChild([&] {
                  signal(SIGXFSZ, SIG_IGN);
                  const rlimit limit{half, half};
                  if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 80;
                  return SaveFails(scene_, path, "File too large");
              }),
              0);
    ExpectUntouched(path);
}

// A full volume: the host's own limit on what a save may write fails the
// stream before any file is touched; a device that is full is no plain file
// and is never replaced.
TEST_F(SaveFaultTest, AFullVolumeOrADeviceLeavesWhatIsThere) {
    const std::string path = OldFile(dir_ + "/full");
    ISave isave;
    isave.SetLimit(oldBytes_.size() / 2);
    EXPECT_EQ(SceneFile::Save(scene_, isave), IO_ERROR);
    EXPECT_EQ(isave.WriteFile(path.c_str()), IO_ERROR);  // what a failed save collected is never written
    ExpectUntouched(path);
    struct stat before {};
    if (stat("/dev/full", &before) == 0 && S_ISCHR(before.st_mode)) {
        EXPECT_EQ(SaveFails(scene_, "/dev/full", "not a regular file"), 0);
        struct stat after {};
        ASSERT_EQ(stat("/dev/full", &after), 0);
        EXPECT_TRUE(S_ISCHR(after.st_mode));
    }
    EXPECT_EQ(SaveFails(scene_, dir_ + "/full", "not a regular file"), 0);  // a folder
    ExpectUntouched(path);
}

#endif  // !_WIN32

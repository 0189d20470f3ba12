// Saving a scene file over what is there, on every platform: the new file
// replaces the old one whole, a failure keeps the old one byte for byte and
// leaves nothing beside it, and the message names the path (as given, in
// UTF-8) and the system's reason. Paths are UTF-8 everywhere; a link is
// saved through, and any name the file system accepts can be saved.
#include "host/foundation/ISave.h"
#include "host/scene/Scene.h"
#include "host/scene/SceneFile.h"
#include "support/SceneSamples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#if defined(_WIN32)
#include <process.h>
#else
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

fs::path FromUtf8(const std::string& utf8) { return fs::u8path(utf8); }

std::vector<unsigned char> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path.u8string();
}

// The names in a folder, as UTF-8.
std::vector<std::string> Entries(const fs::path& dir) {
    std::vector<std::string> names;
    std::error_code error;
    for (const fs::directory_entry& e : fs::directory_iterator(dir, error))
        names.push_back(e.path().filename().u8string());
    std::sort(names.begin(), names.end());
    return names;
}

// The platform's reason for a folder that is not there.
std::wstring NoFolderReason() {
#if defined(_WIN32)
    std::string text = std::system_category().message(3);  // ERROR_PATH_NOT_FOUND
#else
    std::string text = std::strerror(ENOENT);
#endif
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == '.' || text.back() == ' '))
        text.pop_back();
    return std::wstring(text.begin(), text.end());
}

bool Contains(const WStr& message, const std::string& utf8) {
    return message.str().find(WStr::FromUtf8(utf8.c_str()).str()) != std::wstring::npos;
}

class SaveReplaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        samples::RegisterSampleClasses();
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
#if defined(_WIN32)
        const long pid = ::_getpid();
#else
        const long pid = ::getpid();
#endif
        const std::string unique = "savereplace-" + std::to_string(pid);
        dir_ = fs::temp_directory_path() / (unique + "-" + test->name());
        fs::remove_all(dir_);
        ASSERT_TRUE(fs::create_directories(dir_));
        samples::BuildSampleScene(scene_, 1);
        Scene old;
        samples::BuildSampleScene(old, 0);
        oldBytes_ = samples::SaveSceneBytes(old);
        newBytes_ = samples::SaveSceneBytes(scene_);
        ASSERT_NE(oldBytes_, newBytes_);
    }
    void TearDown() override {
        std::error_code error;
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir_, error))
            fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, error);
        fs::remove_all(dir_, error);
    }
    // The UTF-8 path of name in the test's folder.
    std::string PathOf(const std::string& name) const { return (dir_ / FromUtf8(name)).u8string(); }
    std::string OldFile(const std::string& name = "old.scene") {
        const std::string path = PathOf(name);
        WriteAll(FromUtf8(path), oldBytes_);
        return path;
    }
    void ExpectOnly(const std::vector<std::string>& names) {
        EXPECT_EQ(Entries(dir_), names) << "in " << dir_.u8string();
    }

    fs::path dir_;
    Scene scene_;
    std::vector<unsigned char> oldBytes_, newBytes_;
};

}  // namespace

// The scene takes the old file's place whole, and nothing is left beside it;
// the file loads back to the same scene.
TEST_F(SaveReplaceTest, ASaveReplacesAnExistingFileWhole) {
    const std::string path = OldFile();
    WStr message;
    ASSERT_EQ(SceneFile::SaveFile(scene_, path.c_str(), &message), IO_OK) << message.data();
    EXPECT_EQ(ReadAll(FromUtf8(path)), newBytes_);
    ExpectOnly({"old.scene"});
    Scene opened;
    ASSERT_EQ(SceneFile::LoadFile(path.c_str(), opened, &message), IO_OK) << message.data();
    EXPECT_EQ(samples::SaveSceneBytes(opened), newBytes_);
}

// A reader holds the old file open. Linux replaces the name, the reader
// reading on in the old bytes; Windows will not replace a file open without
// leave to delete it, so the save is refused and the old file kept.
TEST_F(SaveReplaceTest, AFileHeldOpenByAReader) {
    const std::string path = OldFile();
    std::ifstream reader(FromUtf8(path), std::ios::binary);
    ASSERT_TRUE(reader.is_open());
    WStr message;
    const IOResult res = SceneFile::SaveFile(scene_, path.c_str(), &message);
#if defined(_WIN32)
    EXPECT_EQ(res, IO_ERROR);
    EXPECT_TRUE(Contains(message, path)) << message.data();
    EXPECT_NE(message.str().find(L"could not be written: "), std::wstring::npos) << message.ToUtf8();
    EXPECT_NE(message.str().find(L"another program may hold the file open"), std::wstring::npos) << message.ToUtf8();
    reader.close();
    EXPECT_EQ(ReadAll(FromUtf8(path)), oldBytes_);
#else
    EXPECT_EQ(res, IO_OK) << message.data();
    const std::vector<unsigned char> kept{std::istreambuf_iterator<char>(reader), std::istreambuf_iterator<char>()};
    EXPECT_EQ(kept, oldBytes_);
    reader.close();
    EXPECT_EQ(ReadAll(FromUtf8(path)), newBytes_);
#endif
    ExpectOnly({"old.scene"});
}

// A read-only file is refused before anything is written.
TEST_F(SaveReplaceTest, AReadOnlyTargetIsRefusedAndKept) {
#if !defined(_WIN32)
    // Special rights write any file: SaveFaultTest runs this case without them.
    if (::geteuid() == 0) GTEST_SKIP() << "run with special rights";
#endif
    const std::string path = OldFile();
    fs::permissions(FromUtf8(path), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    WStr message;
    EXPECT_EQ(SceneFile::SaveFile(scene_, path.c_str(), &message), IO_ERROR);
    EXPECT_TRUE(Contains(message, path)) << message.data();
    EXPECT_NE(message.str().find(L"cannot be written: "), std::wstring::npos) << message.data();
    EXPECT_EQ(ReadAll(FromUtf8(path)), oldBytes_);
    ExpectOnly({"old.scene"});
}

// A folder or a device is never replaced.
TEST_F(SaveReplaceTest, ATargetThatIsNoRegularFileIsRefused) {
    fs::create_directory(dir_ / "folder.scene");
#if defined(_WIN32)
    const std::string device = "NUL";
#else
    const std::string device = "/dev/null";
#endif
    for (const std::string& path : {PathOf("folder.scene"), device}) {
        WStr message;
        EXPECT_EQ(SceneFile::SaveFile(scene_, path.c_str(), &message), IO_ERROR) << path;
        EXPECT_TRUE(Contains(message, path)) << message.ToUtf8();
        EXPECT_NE(message.str().find(L"not a regular file"), std::wstring::npos) << message.ToUtf8();
    }
    EXPECT_TRUE(fs::is_directory(dir_ / "folder.scene"));
    EXPECT_TRUE(fs::is_empty(dir_ / "folder.scene"));
    ExpectOnly({"folder.scene"});
}

// Saving into, and loading from, a folder that is not there: the path and
// the system's reason, for a plain name and one that is not ASCII.
TEST_F(SaveReplaceTest, AMissingFolderFailsWithThePathAndTheReason) {
    for (const std::string folder : {"missing",
                                     "n\xC3\xA9"
                                     "e \xE4\xB8\xAD"}) {
        const std::string path = PathOf(folder + "/new.scene");
        WStr message;
        EXPECT_EQ(SceneFile::SaveFile(scene_, path.c_str(), &message), IO_ERROR);
        EXPECT_TRUE(Contains(message, path)) << message.ToUtf8();
        EXPECT_NE(message.str().find(L"cannot be written: " + NoFolderReason()), std::wstring::npos)
            << message.ToUtf8();
        Scene opened;
        EXPECT_EQ(SceneFile::LoadFile(path.c_str(), opened, &message), IO_ERROR);
        EXPECT_TRUE(Contains(message, path)) << message.ToUtf8();
        EXPECT_NE(message.str().find(L"cannot be opened: " + NoFolderReason()), std::wstring::npos) << message.ToUtf8();
    }
    ExpectOnly({});
}

// A path in UTF-8 names the file by those characters on every platform, and
// loads back from the same string.
TEST_F(SaveReplaceTest, AUtf8PathSavesAndLoadsBack) {
    for (const std::string name : {"caf\xC3\xA9.scene", "\xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80.scene"}) {
        const std::string path = PathOf(name);
        WStr message;
        ASSERT_EQ(SceneFile::SaveFile(scene_, path.c_str(), &message), IO_OK) << message.ToUtf8();
        ExpectOnly({name});
        EXPECT_EQ(ReadAll(FromUtf8(path)), newBytes_);
        Scene opened;
        ASSERT_EQ(SceneFile::LoadFile(path.c_str(), opened, &message), IO_OK) << message.ToUtf8();
        EXPECT_EQ(samples::SaveSceneBytes(opened), newBytes_);
        fs::remove(FromUtf8(path));
    }
}

// A name that is not UTF-8: Linux takes any bytes as a name; the wide
// calls of Windows cannot, so the save is refused, the name shown with
// U+FFFD for the byte.
TEST_F(SaveReplaceTest, ANameThatIsNotUtf8) {
    const std::string path = PathOf("bad") + "\xFF.scene";
    WStr message;
    const IOResult res = SceneFile::SaveFile(scene_, path.c_str(), &message);
#if defined(_WIN32)
    EXPECT_EQ(res, IO_ERROR);
    EXPECT_NE(message.str().find(L"bad\uFFFD.scene\" cannot be written: "), std::wstring::npos) << message.ToUtf8();
    ExpectOnly({});
#else
    ASSERT_EQ(res, IO_OK) << message.ToUtf8();
    EXPECT_EQ(Entries(dir_), std::vector<std::string>{"bad\xFF.scene"});
    Scene opened;
    ASSERT_EQ(SceneFile::LoadFile(path.c_str(), opened, &message), IO_OK) << message.ToUtf8();
    EXPECT_EQ(samples::SaveSceneBytes(opened), newBytes_);
#endif
}

// The temporary file's name does not grow with the target's: a name of 255
// bytes, the most a file system takes, saves over an old file and anew.
TEST_F(SaveReplaceTest, ANameOfTheLongestLengthSaves) {
    const std::string name = std::string(255 - 6, 'n') + ".scene";
    for (bool over : {false, true}) {
        const std::string path = over ? OldFile(name) : PathOf(name);
        WStr message;
        ASSERT_EQ(SceneFile::SaveFile(scene_, path.c_str(), &message), IO_OK) << message.ToUtf8();
        EXPECT_EQ(ReadAll(FromUtf8(path)), newBytes_);
        ExpectOnly({name});
    }
}

// Through a symbolic link (a chain of them, relative or not, or one whose
// file is not there yet) the file it leads to is replaced: the links stay.
TEST_F(SaveReplaceTest, ASaveThroughALinkReplacesWhatItLeadsTo) {
    const std::string path = OldFile("real.scene");
    std::error_code error;
    fs::create_directory(dir_ / "links");
    fs::create_symlink(fs::path("..") / "real.scene", dir_ / "links" / "relative.scene", error);
    if (error) GTEST_SKIP() << "no symbolic links here: " << error.message();
    fs::create_symlink(dir_ / "links" / "relative.scene", dir_ / "absolute.scene");
    fs::create_symlink("later.scene", dir_ / "dangling.scene");
    for (const char* link : {"links/relative.scene", "absolute.scene"}) {
        WriteAll(FromUtf8(path), oldBytes_);
        WStr message;
        ASSERT_EQ(SceneFile::SaveFile(scene_, PathOf(link).c_str(), &message), IO_OK) << link << message.ToUtf8();
        EXPECT_TRUE(fs::is_symlink(dir_ / FromUtf8(link))) << link;
        EXPECT_EQ(ReadAll(FromUtf8(path)), newBytes_) << link;
    }
    // Windows finds no file behind a dangling link, and refuses.
    WStr message;
    const IOResult dangling = SceneFile::SaveFile(scene_, PathOf("dangling.scene").c_str(), &message);
    EXPECT_TRUE(fs::is_symlink(dir_ / "dangling.scene"));
#if defined(_WIN32)
    EXPECT_EQ(dangling, IO_ERROR);
    EXPECT_TRUE(Contains(message, PathOf("dangling.scene"))) << message.ToUtf8();
    ExpectOnly({"absolute.scene", "dangling.scene", "links", "real.scene"});
#else
    ASSERT_EQ(dangling, IO_OK) << message.ToUtf8();
    EXPECT_EQ(ReadAll(dir_ / "later.scene"), newBytes_);
    ExpectOnly({"absolute.scene", "dangling.scene", "later.scene", "links", "real.scene"});
#endif
    EXPECT_EQ(Entries(dir_ / "links"), std::vector<std::string>{"relative.scene"});
}

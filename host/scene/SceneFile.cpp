#include "host/scene/SceneFile.h"

#include "host/foundation/FileSystem.h"
#include "host/foundation/ILoad.h"
#include "host/foundation/ISave.h"
#include "host/refs/Notify.h"
#include "host/scene/SceneFileReader.h"
#include "host/scene/SceneFileWriter.h"

#include <exception>
#include <vector>

using tavlo::FileSystem;

namespace {

using TavloSceneFile::LoadFailure;
using TavloSceneFile::LoadProblem;

// What a failed load tells the user: what is wrong with the file first,
// then the reader's own account. path is null for a stream that is not a file.
WStr Explain(const LoadFailure& failure, const char* path) {
    const WStr subject = path ? WStr(L"\"") + WStr::FromUtf8(path) + WStr(L"\"") : WStr(L"the data");
    const WStr detail = failure.detail.isNull() ? WStr(L"no reason was given") : failure.detail;
    WStr s;
    switch (failure.problem) {
        case LoadProblem::NotSceneFile:
            s.printf(L"%ls is not a scene file (%ls)", subject.data(), detail.data());
            break;
        case LoadProblem::NewerVersion:
            s.printf(
                L"%ls is a scene file of a newer version (%d) than this host reads; open it with a newer host "
                L"(%ls)",
                subject.data(), static_cast<int>(failure.version), detail.data());
            break;
        case LoadProblem::Damaged:
            s.printf(L"%ls is damaged at byte %llu (%ls)", subject.data(), static_cast<unsigned long long>(failure.at),
                     detail.data());
            break;
        case LoadProblem::UnknownClass:
            s.printf(
                L"%ls holds an object of a class that no plug-in registered: %ls. Load the plug-in that makes "
                L"it and register its class descriptor (ClassDirectory::Get().Register) before loading (%ls)",
                subject.data(), failure.what.data(), detail.data());
            break;
        case LoadProblem::OutOfMemory:
            s.printf(L"%ls cannot be opened: there is not enough memory (%ls)", subject.data(), detail.data());
            break;
        case LoadProblem::Other:
            s.printf(L"%ls cannot be opened (%ls)", subject.data(), detail.data());
            break;
    }
    return s;
}

IOResult LoadFrom(ILoad& iload, Scene& scene, const char* path, WStr* message) {
    IOResult res = IO_ERROR;
    std::exception_ptr failed;  // a failure of the load itself, passed on after the broadcast
    try {
        LoadFailure failure;
        res = TavloSceneFile::Read(iload, scene, failure);
        if (message) *message = res == IO_OK ? WStr() : Explain(failure, path);
    } catch (...) {
        res = IO_ERROR;
        failed = std::current_exception();
    }
    // The file operation has ended, whether it succeeded or not. A load that
    // replaced the scene is done even should a handler fail here.
    try {
        BroadcastNotification(NOTIFY_FILE_POST_OPEN);
    } catch (...) {
        if (res != IO_OK && !failed) throw;
    }
    if (failed) std::rethrow_exception(failed);
    return res;
}

}  // namespace

IOResult SceneFile::Save(Scene& scene, ISave& isave) { return TavloSceneFile::Write(scene, isave); }

IOResult SceneFile::Load(ILoad& iload, Scene& scene, WStr* message) { return LoadFrom(iload, scene, nullptr, message); }

IOResult SceneFile::SaveFile(Scene& scene, const char* path, WStr* message) {
    ISave isave;
    IOResult res = Save(scene, isave);
    if (res != IO_OK) {
        // The writing's own messages do not know the path; the file's do.
        if (message)
            *message =
                WStr(L"\"") + WStr::FromUtf8(path ? path : "") + WStr(L"\" was not saved: ") + isave.ErrorMessage();
        return res;
    }
    res = isave.WriteFile(path);
    if (message) *message = isave.ErrorMessage();
    return res;
}

IOResult SceneFile::LoadFile(const char* path, Scene& scene, WStr* message) {
    std::vector<unsigned char> bytes;
    if (!FileSystem::Read(path, bytes, message)) return IO_ERROR;
    ILoad iload(bytes);
    return LoadFrom(iload, scene, path, message);
}

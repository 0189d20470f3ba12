#include "host/scene/SceneFile.h"

#include "host/foundation/FileSystem.h"
#include "host/foundation/ILoad.h"
#include "host/foundation/ISave.h"
#include "host/refs/Notify.h"
#include "host/scene/SceneFileReader.h"
#include "host/scene/SceneFileWriter.h"

#include <exception>
#include <vector>

IOResult SceneFile::Save(Scene& scene, ISave& isave) { return TavloSceneFile::Write(scene, isave); }

IOResult SceneFile::Load(ILoad& iload, Scene& scene, WStr* message) {
    IOResult res = IO_ERROR;
    std::exception_ptr failed;  // a failure of the load itself, passed on after the broadcast
    try {
        WStr reason;
        res = TavloSceneFile::Read(iload, scene, reason);
        if (message) *message = reason;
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

IOResult SceneFile::SaveFile(Scene& scene, const char* path, WStr* message) {
    ISave isave;
    IOResult res = Save(scene, isave);
    if (res == IO_OK) res = isave.WriteFile(path);
    if (message) *message = isave.ErrorMessage();
    return res;
}

IOResult SceneFile::LoadFile(const char* path, Scene& scene, WStr* message) {
    std::vector<unsigned char> bytes;
    if (!FileSystem::Read(path, bytes, message)) return IO_ERROR;
    ILoad iload(bytes);
    return Load(iload, scene, message);
}

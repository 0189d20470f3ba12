// Broadcast notifications: the host announces events of the application
// (a file opened, merged or imported) to every function registered for the
// event's code. A function may register or unregister itself, or others,
// while a broadcast runs: one unregistered before its turn is not called,
// one registered during the broadcast is called from the next one on.
#pragma once

#include "host/foundation/HostExport.h"

// Notification codes. Stored by plug-ins: never renumber.
constexpr int NOTIFY_FILE_POST_OPEN = 10;   // a scene file operation (open) has ended
constexpr int NOTIFY_POST_IMPORT = 12;      // an import has ended
constexpr int NOTIFY_FILE_POST_MERGE = 15;  // a merge has ended
// A node is about to leave the scene (Scene::DeleteNode, with or without an
// undo entry); callParam is the INode, still whole and linked.
constexpr int NOTIFY_SCENE_PRE_DELETED_NODE = 40;
// The hold's Undo() and Redo() of an entry: before its first record runs,
// and once its records have run (also when one of them threw); callParam is
// null. Cancelling or restoring an open hold tells nothing.
constexpr int NOTIFY_SCENE_PRE_UNDO = 41;
constexpr int NOTIFY_SCENE_UNDO = 42;
constexpr int NOTIFY_SCENE_PRE_REDO = 43;
constexpr int NOTIFY_SCENE_REDO = 44;

struct NotifyInfo {
    int intcode;      // the code broadcast
    void* callParam;  // what the broadcaster passes along; may be null
};

using NOTIFYPROC = void (*)(void* param, NotifyInfo* info);

// Registers proc with param for code; a pair already registered for the code
// is not registered twice. Answers false for a null proc.
HOST_API bool RegisterNotification(NOTIFYPROC proc, void* param, int code);
// Removes the registration of (proc, param) for code; false when there was none.
HOST_API bool UnRegisterNotification(NOTIFYPROC proc, void* param, int code);
// Calls every function registered for code, in the order of registration.
HOST_API void BroadcastNotification(int code, void* callParam = nullptr);
// The number of registrations for code.
HOST_API int NumNotificationsRegistered(int code);

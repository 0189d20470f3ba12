// SceneFile: the host's scene file. Saving writes every node of a scene and
// everything the nodes reach through references (objects, modifiers,
// controllers), each once, with its class, its own chunks (its Save) and the
// list of what its reference slots point at. Loading makes each object again
// from the class directory (nodes and the host's own controllers and shape
// settings it makes itself), calls its Load, restores every reference through
// the reference system (so SetReference fills the slots), rebuilds the node
// hierarchy and, when everything is consistent, replaces the scene's nodes
// with the loaded ones. Shared targets come back shared and null slots null.
//
// Once the references are back, and while everything loaded is still kept
// from deletion, the callbacks the objects registered on the stream
// (PostLoadCallback) run; a failure there fails the load too. Whatever they
// let go of, and nothing uses any more, is freed when the scene takes over.
//
// A file that is truncated, corrupted or hostile fails the load with
// IO_ERROR and a message; the scene is then left exactly as it was and
// everything made on the way is freed. Counts in the file are claimed from
// the stream's allocation budget (ILoad::Claim) before anything is made by
// them. A load that succeeds also discards the undo history of the scene it
// replaces. Either way the end of the file operation is broadcast
// (NOTIFY_FILE_POST_OPEN), so that whatever a loaded object registered for
// it runs.
//
// Running out of memory fails the load like a damaged file (IO_ERROR and a
// message); should even the message not be made, std::bad_alloc passes out.
// Either way the scene, its undo history and the hold are as they were: the
// loaded scene is made apart and takes the scene's place only once nothing
// can fail. After a load that replaced the scene, a handler of the
// broadcast that throws does not make it a failure (the load is done);
// after a failed one, what it throws passes on.
//
// SaveFile writes the file beside the target and renames it over the target
// only once it is whole and on disk (ISave::WriteFile); LoadFile's and
// SaveFile's messages name the path and the system's reason. A load's
// message says first, in a user's words, what is wrong with the file (not a
// scene file; a scene file of a newer version; damaged at byte N; an object
// of a class that no plug-in registered, with the class and what to do),
// then the reader's own account in parentheses; Load's says it of "the data".
//
// Layout, every number little-endian:
//   0x5C00 scene
//     0x5C01 version: int32, 1
//     0x5C02 object, one per object in index order (the nodes first, in the
//            scene's order)
//       0x5C10 class: uint32 super class, uint32 class id part A, part B
//       0x5C11 data: the object's own chunks
//       0x5C12 references: int32 slot count, then per slot the int32 index
//              of the object it points at, -1 for none
// A node's data: 0x0100 name (a one-entry name table), 0x0110 object offset
// (12 floats, row by row), 0x0120 selected (uint32 bit 0) and wire colour
// (uint32), 0x0130 parent (int32 object index, -1 for none). A fixed or
// default transform controller's: 0x0200 value (12 floats); a keyed one's:
// 0x0210 (int32 count, then per key int32 time and 12 floats); the shape
// settings': 0x0300 (int32 renderable, float thickness, int32 sides); a
// triangle-mesh object's: 0x0400 mesh and 0x0401 mapping; a spline shape's:
// its shape base data, then 0x0410 splines; an extrude modifier's: 0x0420.
// A derived object has no data: its base and its modifiers are its references.
//
// The chunk identifiers are in SceneFileChunks.h, the builtin classes and
// the words of the messages in SceneFileClasses, the writer in
// SceneFileWriter and the reader in SceneFileReader.
#pragma once

#include "host/foundation/HostExport.h"
#include "host/foundation/IOResult.h"
#include "host/foundation/WStr.h"

class ILoad;
class ISave;
class Scene;

class HOST_API SceneFile {
public:
    // Writes the scene into isave as one top-level chunk. Fails for an object
    // whose class no descriptor in the class directory can make again.
    static IOResult Save(Scene& scene, ISave& isave);
    // Reads a scene written by Save. message (when given) gets the reason of a failure.
    static IOResult Load(ILoad& iload, Scene& scene, WStr* message = nullptr);

    static IOResult SaveFile(Scene& scene, const char* path, WStr* message = nullptr);
    static IOResult LoadFile(const char* path, Scene& scene, WStr* message = nullptr);
};

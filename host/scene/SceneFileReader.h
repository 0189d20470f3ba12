// The scene file's reader (see SceneFile.h for what it reads and how a
// failure leaves the scene).
#pragma once

#include "host/foundation/IOResult.h"
#include "host/foundation/WStr.h"

#include <cstddef>
#include <cstdint>

class ILoad;
class Scene;

namespace TavloSceneFile {

// What a failed load found wrong, in the words a user is told first.
enum class LoadProblem : std::uint8_t {
    NotSceneFile,  // the data does not begin with a scene
    NewerVersion,  // a scene of a version this host does not read yet
    Damaged,       // a scene, but its data does not hold together
    UnknownClass,  // an object of a class no plug-in registered
    OutOfMemory,
    Other,  // refused by what was loaded (a plug-in's own checks)
};

struct LoadFailure {
    LoadProblem problem = LoadProblem::Other;
    std::size_t at = 0;        // Damaged: the byte of the stream where the fault was found
    std::int32_t version = 0;  // NewerVersion: the file's
    WStr what;                 // UnknownClass: the class, by name where it is known
    WStr detail;               // the reader's own account
};

// Reads a scene written by Write and, when everything is consistent,
// replaces the scene's nodes with the loaded ones; failure gets the reason
// of a failure. What the load made is freed before it returns, whether it
// answers or throws.
IOResult Read(ILoad& iload, Scene& scene, LoadFailure& failure);

}  // namespace TavloSceneFile

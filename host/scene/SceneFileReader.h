// The scene file's reader (see SceneFile.h for what it reads and how a
// failure leaves the scene).
#pragma once

#include "host/foundation/IOResult.h"
#include "host/foundation/WStr.h"

class ILoad;
class Scene;

namespace TavloSceneFile {

// Reads a scene written by Write and, when everything is consistent,
// replaces the scene's nodes with the loaded ones; message gets the reason
// of a failure. What the load made is freed before it returns, whether it
// answers or throws.
IOResult Read(ILoad& iload, Scene& scene, WStr& message);

}  // namespace TavloSceneFile

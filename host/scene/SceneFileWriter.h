// The scene file's writer (see SceneFile.h for what it writes).
#pragma once

#include "host/foundation/IOResult.h"

class ISave;
class Scene;

namespace TavloSceneFile {

// Writes the scene into isave as one top-level chunk; fails for an object
// whose class no descriptor in the class directory can make again.
IOResult Write(Scene& scene, ISave& isave);

}  // namespace TavloSceneFile

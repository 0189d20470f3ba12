// The renderer's view of the scene, handed to objects asked for their render
// mesh: the camera transform and the output size in pixels.
#pragma once

#include "host/foundation/HostExport.h"
#include "host/foundation/Matrix3.h"

class HOST_API View {
public:
    virtual ~View();

    Matrix3 worldToView;
    int screenW = 640;
    int screenH = 480;
};

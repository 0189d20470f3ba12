// A viewport material: the colours and opacity the viewport shades an
// object's faces with. Lines are drawn in the line colour, not the material.
#pragma once

#include "host/foundation/Point3.h"

class Material {
public:
    Point3 Ka{0.1f, 0.1f, 0.1f};  // ambient
    Point3 Kd{0.5f, 0.5f, 0.5f};  // diffuse
    Point3 Ks{0.9f, 0.9f, 0.9f};  // specular
    float shininess = 0.25f;
    float opacity = 1.0f;

    bool operator==(const Material& o) const {
        return Ka == o.Ka && Kd == o.Kd && Ks == o.Ks && shininess == o.shininess && opacity == o.opacity;
    }
    bool operator!=(const Material& o) const { return !(*this == o); }
};

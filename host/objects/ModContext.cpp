/*
 * Builds a context from default members or from a given matrix and box.
 */
#include "host/objects/ModContext.h"

ModContext::ModContext() = default;
ModContext::ModContext(const Matrix3& m, const Box3& b) : tm(m), box(b) {}

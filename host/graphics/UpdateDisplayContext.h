// What the newer graphics tell an object when they ask it to prepare its
// display: above all the time to show.
#pragma once

#include "host/foundation/HostExport.h"
#include "host/foundation/Types.h"

namespace TavloSDK {
namespace Graphics {

class HOST_API UpdateDisplayContext {
public:
    explicit UpdateDisplayContext(TimeValue t = 0);

    TimeValue GetDisplayTime() const { return time_; }
    void SetDisplayTime(TimeValue t) { time_ = t; }

private:
    TimeValue time_;
};

}  // namespace Graphics
}  // namespace TavloSDK

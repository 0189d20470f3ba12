#include "host/refs/Notify.h"

#include <algorithm>
#include <vector>

namespace {
struct Registration {
    NOTIFYPROC proc;
    void* param;
    int code;
    unsigned long long serial;  // the order of registration
    bool Same(const Registration& o) const { return proc == o.proc && param == o.param && code == o.code; }
};

// In the order of registration: the serials increase along the list.
std::vector<Registration>& Registrations() {
    static std::vector<Registration> registrations;
    return registrations;
}
unsigned long long nextSerial = 1;

std::vector<Registration>::iterator Find(const Registration& r) {
    auto& all = Registrations();
    return std::find_if(all.begin(), all.end(), [&](const Registration& o) { return o.Same(r); });
}
}  // namespace

bool RegisterNotification(NOTIFYPROC proc, void* param, int code) {
    if (!proc) return false;
    const Registration r{proc, param, code, nextSerial};
    if (Find(r) == Registrations().end()) {
        Registrations().push_back(r);
        ++nextSerial;
    }
    return true;
}

bool UnRegisterNotification(NOTIFYPROC proc, void* param, int code) {
    const auto it = Find(Registration{proc, param, code, 0});
    if (it == Registrations().end()) return false;
    Registrations().erase(it);
    return true;
}

void BroadcastNotification(int code, void* callParam) {
    // Allocates nothing, so that announcing the end of an operation cannot
    // fail for want of memory: each step looks up, by serial, the first
    // registration after the one called last; those made during the
    // broadcast are past the limit, and one unregistered is not found.
    const unsigned long long limit = nextSerial;
    unsigned long long last = 0;
    NotifyInfo info{code, callParam};
    for (;;) {
        const auto& all = Registrations();
        auto it = std::upper_bound(all.begin(), all.end(), last,
                                   [](unsigned long long s, const Registration& r) { return s < r.serial; });
        while (it != all.end() && it->serial < limit && it->code != code) ++it;
        if (it == all.end() || it->serial >= limit) return;
        const Registration r = *it;
        last = r.serial;
        r.proc(r.param, &info);
    }
}

int NumNotificationsRegistered(int code) {
    const auto& all = Registrations();
    return static_cast<int>(
        std::count_if(all.begin(), all.end(), [code](const Registration& r) { return r.code == code; }));
}

/*
 * Keeps a single list of (proc, param, code) entries that registering and unregistering edit,
 * while a broadcast walks a filtered copy of it, so the functions it calls can change the list
 * freely.
 */
#include "host/refs/Notify.h"

#include <algorithm>
#include <vector>

namespace {
struct Registration {
    NOTIFYPROC proc;
    void* param;
    int code;
    bool operator==(const Registration& o) const { return proc == o.proc && param == o.param && code == o.code; }
};

// Built on first use, so a registration made during another file's static initialization finds it
// ready.
std::vector<Registration>& Registrations() {
    static std::vector<Registration> registrations;
    return registrations;
}
}  // namespace

bool RegisterNotification(NOTIFYPROC proc, void* param, int code) {
    if (!proc) return false;
    auto& all = Registrations();
    const Registration r{proc, param, code};
    // Entries differing only in param are distinct: such a proc runs once for each.
    if (std::find(all.begin(), all.end(), r) == all.end()) all.push_back(r);
    return true;
}

bool UnRegisterNotification(NOTIFYPROC proc, void* param, int code) {
    auto& all = Registrations();
    auto it = std::find(all.begin(), all.end(), Registration{proc, param, code});
    if (it == all.end()) return false;
    all.erase(it);
    return true;
}

void BroadcastNotification(int code, void* callParam) {
    // The functions are taken before any runs; each is called only if it is
    // still registered when its turn comes.
    std::vector<Registration> due;
    for (const Registration& r : Registrations())
        if (r.code == code) due.push_back(r);
    // One info serves the whole broadcast, so a function's change to it reaches those called
    // later.
    NotifyInfo info{code, callParam};
    for (const Registration& r : due) {
        const auto& all = Registrations();
        // Compared by value: an entry removed and registered again before its turn still runs.
        if (std::find(all.begin(), all.end(), r) == all.end()) continue;
        r.proc(r.param, &info);
    }
}

int NumNotificationsRegistered(int code) {
    const auto& all = Registrations();
    return static_cast<int>(std::count_if(all.begin(), all.end(), [code](const Registration& r) { return r.code == code; }));
}

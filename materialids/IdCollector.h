// IdCollector: gathers reported material IDs into a set.
#pragma once

#include "host/geometry/MtlIdCollector.h"

#include <set>

class IdCollector : public MtlIdCollector {
public:
    explicit IdCollector(std::set<unsigned short>& set) : ids(&set) {}
    void AddID(unsigned short id) override;

private:
    std::set<unsigned short>* ids;  // not owned
};

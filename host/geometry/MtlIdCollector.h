// MtlIdCollector: the receiver to which an object reports the material IDs
// it uses, one call per ID (repeats allowed).
#pragma once

class MtlIdCollector {
public:
    virtual ~MtlIdCollector() = default;
    virtual void AddID(unsigned short id) = 0;
};

// KindCache: whether targets are of the kind T, for a walk that asks it of
// many targets of few classes (the components of a composite, their
// controllers). The answer is kept for the last class found to be of the kind
// and the last one found not to be, so a dynamic_cast runs about once per
// class met rather than once per target. The same type_info object means the
// same class, so a kept answer is always the cast's own.
#pragma once

#include <typeinfo>

template <class T>
class KindCache {
public:
    // target must not be null.
    template <class From>
    bool Is(From* target) {
        const std::type_info* type = &typeid(*target);
        if (type == yes_) return true;
        if (type == no_) return false;
        const bool is = dynamic_cast<T*>(target) != nullptr;
        (is ? yes_ : no_) = type;
        return is;
    }

private:
    const std::type_info* yes_ = nullptr;
    const std::type_info* no_ = nullptr;
};

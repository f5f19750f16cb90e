#pragma once

#include <cstdint>

namespace brixutil {

using byte = uint8_t;

// A read-only block of bytes.
class chunk {
public:
    virtual ~chunk() = default;

    // True when the size is 0.
    virtual bool empty() const = 0;
    virtual unsigned size() const = 0;
    virtual const byte* begin() const = 0;
    // begin() + size().
    virtual const byte* end() const = 0;
};

}  // namespace brixutil

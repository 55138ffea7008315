#pragma once
#include "runtime/InputStream.h"

#include <cstdint>
#include <vector>

// A memory stream over a copy of part of an array. The part is cut to the array: what lies
// outside it is not copied.
class ByteArrayInputStream : public InputStream {
public:
    explicit ByteArrayInputStream(const std::vector<int8_t>& buf)
        : ByteArrayInputStream(buf, 0, static_cast<int64_t>(buf.size())) {}
    ByteArrayInputStream(const std::vector<int8_t>& buf, int64_t offset, int64_t length);
};

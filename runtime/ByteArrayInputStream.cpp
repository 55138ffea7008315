#include "runtime/ByteArrayInputStream.h"

#include <algorithm>

ByteArrayInputStream::ByteArrayInputStream(const std::vector<int8_t>& buf, int64_t offset,
                                           int64_t length) {
    const int64_t size = static_cast<int64_t>(buf.size());
    int64_t from = 0, to = 0;
    if (length > 0 && offset < size) {
        // offset + length cannot overflow: a negative offset only lowers it, and otherwise
        // size - offset bounds it.
        to =
            offset < 0 ? offset + std::min(length, size) : offset + std::min(length, size - offset);
        from = std::max<int64_t>(offset, 0);
        to = std::clamp<int64_t>(to, from, size);
    }
    m_ca.emplace(buf.begin() + from, buf.begin() + to);
}

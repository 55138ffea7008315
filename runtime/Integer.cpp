#include "runtime/Integer.h"

#include <cstdint>

#include "runtime/J_String.h"

int Integer::parseInt(const J_String& s) {
    const auto& b = s.getBytes();
    size_t p = 0;
    auto at = [&](size_t i) -> int { return i < b.size() ? static_cast<uint8_t>(b[i]) : 0; };
    while (at(p) == ' ' || (at(p) >= '\t' && at(p) <= '\r'))
        ++p;
    bool negative = false;
    if (at(p) == '-' || at(p) == '+') negative = at(p++) == '-';
    // Server replies are outside input: accumulate unsigned so that a long run of digits wraps
    // instead of being undefined.
    uint32_t v = 0;
    for (; at(p) >= '0' && at(p) <= '9'; ++p)
        v = v * 10u + static_cast<uint32_t>(at(p) - '0');
    if (negative) v = 0u - v;
    return static_cast<int>(v);
}

#include "runtime/PkJLib.h"

#include <cmath>
#include <cstdint>

int64_t PkJLib::sqrtUp(int64_t a) {
    if (a <= 0) return 0;
    const uint64_t ua = static_cast<uint64_t>(a);
    // a < 2^63: the root is below 2^31.5 and the guess is off by one at most, so r + 1 squared
    // stays well inside 64 bits.
    uint64_t r = static_cast<uint64_t>(std::sqrt(static_cast<double>(a)));
    while (r > 0 && (r - 1) * (r - 1) >= ua)
        r--;
    while (r * r < ua)
        r++;
    return static_cast<int64_t>(r);
}

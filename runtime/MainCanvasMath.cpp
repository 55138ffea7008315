#include "runtime/MainCanvasMath.h"

#include "runtime/PkJLib.h"

#include <cstddef>
#include <limits>
#include <utility>

int32_t MainCanvasMath::RND_count = 0;
int32_t MainCanvasMath::RND_type = 0;

int32_t MainCanvasMath::RND_next(int32_t& count, int32_t& type, int32_t n, int32_t typeStep,
                                 int32_t limit) {
    // No range to draw from: answer 0 and leave the sequence as it was.
    if (n < 1) return 0;
    if (count < 1 || count > 2047) {
        count %= 2047;
        // Only a wrapped count is negative; bring it back into range instead of dividing by
        // zero or answering below 0.
        if (count < 0) count += 2047;
        type = PkJLib::wrapAdd(type, typeStep);
    }
    if (type < 0 || type > limit) type %= limit;
    count++;
    const int32_t r = (1561650090 - type) / count;
    // The count wraps for n near 2^31, as the generator always did.
    count = PkJLib::wrapAdd(count, n);
    return r % n;
}

int32_t MainCanvasMath::RND_get(int32_t n) {
    return RND_next(RND_count, RND_type, n, 1, 4095);
}

std::vector<int32_t> MainCanvasMath::RND_getAry(int32_t n) {
    std::vector<int32_t> a;
    for (int32_t i = 0; i < n; i++)
        a.push_back(i);
    for (int32_t i = 0; i < n; i++)
        std::swap(a[static_cast<size_t>(i)], a[static_cast<size_t>(RND_get(n))]);
    return a;
}

void MainCanvasMath::RND_reset() {
    RND_count = 0;
    RND_type = 0;
}

int64_t MainCanvasMath::pow_2(int32_t n) {
    int64_t b = 1;
    for (int32_t i = 0; i < n; i++) {
        if (b > std::numeric_limits<int64_t>::max() / 2) return std::numeric_limits<int64_t>::max();
        b *= 2;
    }
    return b;
}

int64_t MainCanvasMath::pow_2_8(int32_t n) {
    // 2^(k/8) as the fractions the prices have always been computed with.
    static constexpr int64_t kFactor[8][2] = {{1, 1},     {253, 232}, {44, 37}, {83, 64},
                                              {239, 169}, {128, 83},  {37, 22}, {255, 139}};
    const int64_t p = pow_2(n / 8);
    const __int128 b = static_cast<__int128>(p) * 256;
    const int k = n % 8;
    const __int128 r = k <= 0 ? b : b * kFactor[k][0] / kFactor[k][1];
    if (r > std::numeric_limits<int64_t>::max()) return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(r);
}

int64_t MainCanvasMath::pow_2_16(int32_t n) {
    const int64_t b = pow_2_8(n / 2);
    if (n % 2 == 0) return b;
    return PkJLib::ftol(static_cast<float>(b) * 1.0442737f);
}

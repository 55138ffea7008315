// The event search's rounded-up square root must agree with the shared one on every input the
// step can hand it: anything from 1 to 2^63 - 1 (2·L·a + v² with L < 2^40).
#include <gtest/gtest.h>

#include "runtime/PkJLib.h"

#include <cstdint>
#include <limits>
#include <random>

namespace {

TEST(EventTimeTest, RootAgreesOnSmallInputsExhaustively) {
    for (int64_t a = -4; a <= (int64_t{1} << 22); a++)
        ASSERT_EQ(PkJLib::sqrtUp(a), PkJLib::sqrti_sqw_up(a)) << a;
}

TEST(EventTimeTest, RootAgreesAroundEverySquareItMeets) {
    // Exact squares and their neighbours are where a rounded guess goes wrong; take roots
    // spread over the whole range, densest at the top where double loses bits.
    std::mt19937_64 rng(12345);
    constexpr int64_t kTop = 3037000499; // floor of the root of 2^63 - 1
    std::uniform_int_distribution<int64_t> root(1, kTop);
    for (int k = 0; k < 300000; k++) {
        const int64_t r = k < 2000 ? kTop - k : root(rng);
        const int64_t sq = r * r;
        for (int64_t d = -2; d <= 2; d++) {
            const int64_t a = sq + d;
            if (a <= 0) continue;
            ASSERT_EQ(PkJLib::sqrtUp(a), PkJLib::sqrti_sqw_up(a)) << a;
        }
    }
}

TEST(EventTimeTest, RootAgreesOnRandomInputsOfEveryMagnitude) {
    std::mt19937_64 rng(777);
    for (int bits = 1; bits <= 63; bits++) {
        const uint64_t hi =
            bits == 63 ? uint64_t{std::numeric_limits<int64_t>::max()} : (uint64_t{1} << bits) - 1;
        std::uniform_int_distribution<uint64_t> d(hi >> 1, hi);
        for (int k = 0; k < 20000; k++) {
            const int64_t a = static_cast<int64_t>(d(rng));
            ASSERT_EQ(PkJLib::sqrtUp(a), PkJLib::sqrti_sqw_up(a)) << a;
        }
    }
    const int64_t top = std::numeric_limits<int64_t>::max();
    for (int64_t a = top; a > top - 100000; a--)
        ASSERT_EQ(PkJLib::sqrtUp(a), PkJLib::sqrti_sqw_up(a)) << a;
}

} // namespace

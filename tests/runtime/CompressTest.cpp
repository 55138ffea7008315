#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "runtime/PkJLib.h"

namespace {

using SB = std::vector<int8_t>;
using SW = std::vector<int16_t>;

template <class T> std::vector<T> rep(T v, size_t n) {
    return std::vector<T>(n, v);
}
template <class T> std::vector<T> cat(std::vector<T> a, const std::vector<T>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(CompressTest, Examples) {
    struct Case {
        SB in, out;
    };
    const Case cases[] = {
        {{5, 5, 5, 5, 7, 7, 1}, {5, 5, 2, 7, 7, 0, 1}},
        {rep<int8_t>(3, 129), {3, 3, 127}},
        {rep<int8_t>(3, 130), {3, 3, 127, 1}},
        {{3, 3}, {3, 3}},
        {{}, {}},
        {{1, 2, 3}, {1, 2, 3}},
        {{1, 1, 1}, {1, 1, 1}},
        // A count never pairs: the 0 after a run and the literal 0 stay apart.
        {{4, 4, 0, 0}, {4, 4, 0, 0, 0}},
        {cat(rep<int8_t>(3, 129), SB{9}), {3, 3, 127, 0, 9}},
        {{-1, -1, -1, 127, 127}, {-1, -1, 1, 127, 127}},
        {{2, 2, 2, 2, 2, 9, 9, 9}, {2, 2, 3, 9, 9, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PkJLib::compressSB(c.in), c.out);
        SB back{42};
        ASSERT_TRUE(PkJLib::decompressSB(c.out, c.in.size(), back));
        EXPECT_EQ(back, c.in);
    }
    EXPECT_EQ(PkJLib::compressSW(rep<int16_t>(-7, 32769)), (SW{-7, -7, 32767}));
    EXPECT_EQ(PkJLib::compressSW(rep<int16_t>(-7, 32770)), (SW{-7, -7, 32767, 1}));
    EXPECT_EQ(PkJLib::compressSW(SW{300, 300, 300, 1}), (SW{300, 300, 1, 1}));
    // Pairs only: close to one and a half times the input.
    EXPECT_EQ(PkJLib::compressSB(SB{1, 1, 2, 2, 3, 3, 4}), (SB{1, 1, 0, 2, 2, 0, 3, 3, 0, 4}));
}

template <class T> void roundTrip(uint32_t seed) {
    constexpr size_t M = std::numeric_limits<T>::max();
    std::mt19937 rng(seed);
    // Run lengths around every boundary of the scheme, values from a small set so that
    // neighbouring runs often share a value.
    const size_t lengths[] = {1, 2, 3, 4, M, M + 1, M + 2, M + 3, 2 * M + 1, 2 * M + 2, 2 * M + 3};
    // The extremes too: a literal equal to M or below 0 must never read as a count.
    const T values[] = {
        -2, -1, 0, 1, 2, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()};
    for (int trial = 0; trial < 60; trial++) {
        std::vector<T> in;
        const int runs = static_cast<int>(rng() % 12);
        for (int r = 0; r < runs; r++) {
            const size_t len = rng() % 3 == 0 ? lengths[rng() % std::size(lengths)] : rng() % 6 + 1;
            in.insert(in.end(), len, values[rng() % std::size(values)]);
        }
        std::vector<T> packed;
        if constexpr (sizeof(T) == 1)
            packed = PkJLib::compressSB(in);
        else
            packed = PkJLib::compressSW(in);
        EXPECT_LE(packed.size(), in.size() + in.size() / 2);
        std::vector<T> out;
        bool ok;
        if constexpr (sizeof(T) == 1)
            ok = PkJLib::decompressSB(packed, in.size(), out);
        else
            ok = PkJLib::decompressSW(packed, in.size(), out);
        ASSERT_TRUE(ok) << "trial " << trial;
        ASSERT_EQ(out, in) << "trial " << trial;
    }
}

TEST(CompressTest, RandomRoundTrip) {
    for (uint32_t seed = 1; seed <= 5; seed++) {
        roundTrip<int8_t>(seed);
        roundTrip<int16_t>(seed);
    }
}

TEST(CompressTest, DecodingIsBoundedByTheStatedLength) {
    SB out{42};
    // The length the input decodes to, and one either side of it.
    const SB packed{5, 5, 2, 7, 7, 0, 1};
    EXPECT_TRUE(PkJLib::decompressSB(packed, 7, out));
    out = {42};
    EXPECT_FALSE(PkJLib::decompressSB(packed, 6, out));
    EXPECT_FALSE(PkJLib::decompressSB(packed, 8, out));
    EXPECT_EQ(out, SB{42}) << "a refused input leaves the destination alone";

    // Ends right after a pair, or right after an M: both complete.
    EXPECT_TRUE(PkJLib::decompressSB(SB{1, 3, 3}, 3, out));
    EXPECT_TRUE(PkJLib::decompressSB(SB{3, 3, 127}, 129, out));

    // A negative count is no count the encoder writes.
    EXPECT_FALSE(PkJLib::decompressSB(SB{3, 3, -5, 1}, 4, out));
    SW w;
    EXPECT_FALSE(PkJLib::decompressSW(SW{3, 3, -1}, 2, w));

    // A small input that asks for 32767 × 100000 elements is refused before allocating.
    SW hostile{9, 9};
    hostile.insert(hostile.end(), 100000, 32767);
    SW big;
    EXPECT_FALSE(PkJLib::decompressSW(hostile, 1000, big));
    EXPECT_TRUE(big.empty());
    EXPECT_FALSE(PkJLib::decompressSB(SB{9, 9, 127, 127, 127}, 100, out));

    EXPECT_TRUE(PkJLib::decompressSB(SB{}, 0, out));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(PkJLib::decompressSB(SB{}, 1, out));
}

} // namespace

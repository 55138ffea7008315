#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "runtime/MainCanvasMath.h"
#include "runtime/Sub.h"

namespace {

using V = std::vector<int32_t>;
using MC = MainCanvasMath;

class RandomTest : public ::testing::Test {
protected:
    void SetUp() override {
        MC::RND_reset();
        Sub::reset();
    }
    void TearDown() override {
        MC::RND_reset();
        Sub::reset();
    }
};

// The expected draws were worked out from the generator's formula by a separate script.
struct Draws {
    int32_t count, type;
    V ns, expect;
    int32_t countAfter, typeAfter;
};

TEST_F(RandomTest, ControllerGeneratorSequences) {
    const Draws runs[] = {
        {0, 100, {7}, {(1561650090 - 101) % 7}, 8, 101},
        {0, 100, V(12, 10), {9, 9, 5, 2, 3, 6, 8, 3, 9, 9, 8, 9}, 132, 101},
        {0,
         1,
         {32, 3, 1000, 2, 7, 3600000, 5, 120, 4096, 9},
         {8, 2, 54, 1, 4, 1487285, 4, 117, 3992, 2},
         517,
         4},
        // The count passes 2047 at once and the type 4095 after it.
        {2047, 4095, V(6, 1000), {522, 533, 655, 818, 574, 335}, 1912, 3},
    };
    for (const auto& r : runs) {
        MC::RND_count = r.count;
        MC::RND_type = r.type;
        V got;
        for (int32_t n : r.ns)
            got.push_back(MC::RND_get(n));
        EXPECT_EQ(got, r.expect) << "seed " << r.type;
        EXPECT_EQ(MC::RND_count, r.countAfter);
        EXPECT_EQ(MC::RND_type, r.typeAfter);
    }
    EXPECT_EQ(Sub::RND_count, 0) << "the two generators are apart";
}

TEST_F(RandomTest, SubGeneratorSequences) {
    const Draws runs[] = {
        {0, 0, V(10, 8), {2, 0, 5, 1, 6, 2, 5, 6, 2, 1}, 90, 8},
        // Its type moves by n and wraps at 65535.
        {0, 0, {100, 3, 70000, 2, 65536, 9, 2}, {90, 1, 32547, 0, 35441, 1, 1}, 557, 111},
    };
    for (const auto& r : runs) {
        Sub::RND_count = r.count;
        Sub::RND_type = r.type;
        V got;
        for (int32_t n : r.ns)
            got.push_back(Sub::RND_get(n));
        EXPECT_EQ(got, r.expect);
        EXPECT_EQ(Sub::RND_count, r.countAfter);
        EXPECT_EQ(Sub::RND_type, r.typeAfter);
    }
    EXPECT_EQ(MC::RND_count, 0);

    Sub::RND_count = 1234;
    Sub::RND_type = 77;
    Sub::reset();
    EXPECT_EQ(Sub::RND_count, 0);
    EXPECT_EQ(Sub::RND_type, 0);
}

TEST_F(RandomTest, Permutations) {
    EXPECT_EQ(Sub::RND_getAry(8), (V{1, 3, 0, 2, 6, 4, 7, 5}));
    EXPECT_EQ(Sub::RND_count, 72);
    Sub::reset();
    EXPECT_EQ(Sub::RND_getAry(1), (V{0}));
    EXPECT_TRUE(Sub::RND_getAry(0).empty());
    MC::RND_type = 100;
    EXPECT_EQ(MC::RND_getAry(5), (V{1, 4, 2, 0, 3}));

    V p = Sub::RND_getAry(50);
    std::sort(p.begin(), p.end());
    for (int32_t i = 0; i < 50; i++)
        EXPECT_EQ(p[static_cast<size_t>(i)], i);
}

TEST_F(RandomTest, ExtremeRangesStayInRange) {
    // A count pushed past 2^31 by a huge n wraps; the next draw must neither divide by zero
    // nor answer below 0.
    for (int32_t n : {INT_MAX, INT_MAX - 1, INT_MAX - 2047, 1 << 30}) {
        MC::RND_reset();
        Sub::reset();
        for (int k = 0; k < 4; k++) {
            const int32_t a = MC::RND_get(n);
            const int32_t b = Sub::RND_get(n);
            EXPECT_TRUE(a >= 0 && a < n) << n;
            EXPECT_TRUE(b >= 0 && b < n) << n;
        }
    }
    // A negative count (only a wrap makes one) is taken back into range.
    for (int32_t c : {-1, -2046, -2047, INT_MIN}) {
        MC::RND_count = c;
        MC::RND_type = 5;
        const int32_t a = MC::RND_get(10);
        EXPECT_TRUE(a >= 0 && a < 10) << c;
    }
    // No range at all: 0, and the sequence is left alone.
    MC::RND_count = 3;
    MC::RND_type = 9;
    EXPECT_EQ(MC::RND_get(0), 0);
    EXPECT_EQ(MC::RND_count, 3);
    EXPECT_EQ(Sub::RND_get(-5), 0);
}

TEST_F(RandomTest, PowersOfTwo) {
    struct P {
        int32_t n;
        int64_t expect;
    };
    // Worked out from the rational steps separately.
    const P p8[] = {{-9, 256}, {-3, 256},  {0, 256},   {1, 279},       {2, 304},      {3, 332},
                    {4, 362},  {5, 394},   {6, 430},   {7, 469},       {8, 512},      {9, 558},
                    {15, 939}, {16, 1024}, {40, 8192}, {100, 1482897}, {119, 7694586}};
    for (const auto& c : p8) {
        EXPECT_EQ(MC::pow_2_8(c.n), c.expect) << c.n;
        EXPECT_EQ(Sub::pow_2_8(c.n), c.expect) << c.n;
    }
    const P p16[] = {{-3, 267},  {-1, 267},  {0, 256},    {1, 267},     {2, 279},
                     {3, 291},   {15, 489},  {16, 512},   {17, 534},    {32, 1024},
                     {33, 1069}, {64, 4096}, {96, 16384}, {101, 20345}, {255, 16070508}};
    for (const auto& c : p16) {
        EXPECT_EQ(MC::pow_2_16(c.n), c.expect) << c.n;
        EXPECT_EQ(Sub::pow_2_16(c.n), c.expect) << c.n;
    }
    // Land prices double every 32 units of value; train prices by speed.
    EXPECT_EQ(MC::pow_2_16(0) / 4, 64);
    EXPECT_EQ(MC::pow_2_16(16) / 4, 128);
    EXPECT_EQ(MC::pow_2_16(48) / 4, 512);
    EXPECT_EQ((MC::pow_2_8(500 / 5) * 10000 / 256000) * 2500, 144812500);
    EXPECT_EQ((MC::pow_2_8(250 / 5) * 10000 / 256000) * 2500, 1902500);

    EXPECT_EQ(MC::pow_2(-4), 1);
    EXPECT_EQ(MC::pow_2(0), 1);
    EXPECT_EQ(Sub::pow_2(10), 1024);
    EXPECT_EQ(MC::pow_2(62), int64_t{1} << 62);
    // Past 64 bits the value is held at the top rather than wrapping negative.
    EXPECT_EQ(MC::pow_2(63), INT64_MAX);
    EXPECT_EQ(MC::pow_2_8(8 * 60 + 7), INT64_MAX);
    EXPECT_GT(MC::pow_2_16(16383), 0);
}

} // namespace

/*
 * Checks the array helpers of PkJLib and JSystem::arraycopy on small literal arrays: resizing,
 * joining, copying, searching, removing repeats and sorting. Several helpers treat a flat array as
 * rows of fixed width, so the data shows what happens to a row out of step or incomplete. Apart
 * from arrayreverse and arraycopy, which change the array they are given, the results are new
 * arrays.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "runtime/JSystem.h"
#include "runtime/PkJLib.h"

namespace {

using V = std::vector<int32_t>;

TEST(ArrayTest, ResizeCopiesAndFills) {
    EXPECT_EQ(PkJLib::arrayresize(V{1, 2, 3}, 5), (V{1, 2, 3, 0, 0}));
    EXPECT_EQ(PkJLib::arrayresize(V{1, 2, 3}, 2), (V{1, 2}));
    EXPECT_EQ(PkJLib::arrayresize(V{}, 3), (V{0, 0, 0}));
    EXPECT_EQ(PkJLib::arrayresize(V{1, 2}, 4, -1), (V{1, 2, -1, -1}));
    // The fill value has the element type, and negative fills must survive in the narrow types.
    EXPECT_EQ(PkJLib::arrayresize(std::vector<int16_t>{7}, 3, int16_t{-1}),
              (std::vector<int16_t>{7, -1, -1}));
    EXPECT_EQ(PkJLib::arrayresize(std::vector<int8_t>{}, 2, int8_t{-1}),
              (std::vector<int8_t>{-1, -1}));
    EXPECT_EQ(PkJLib::arrayresize(std::vector<uint8_t>{200}, 2), (std::vector<uint8_t>{200, 0}));
    EXPECT_EQ(PkJLib::arrayresize(std::vector<float>{1.5f}, 2, 2.5f),
              (std::vector<float>{1.5f, 2.5f}));
    // The smallest 64-bit value would be lost if the copy went through a narrower type.
    EXPECT_EQ(PkJLib::arrayresize(std::vector<int64_t>{INT64_MIN}, 2),
              (std::vector<int64_t>{INT64_MIN, 0}));
    EXPECT_TRUE(PkJLib::arrayresize(V{1}, 0).empty());
    // A negative size counts as 0.
    EXPECT_TRUE(PkJLib::arrayresize(V{1}, -3).empty());

    // Only the elements that exist are read, wherever idx points.
    EXPECT_EQ(PkJLib::arrayresize_idx(V{1, 2, 3, 4}, 1, 2), (V{2, 3}));
    EXPECT_EQ(PkJLib::arrayresize_idx(V{1, 2, 3, 4}, 2, 4), (V{3, 4, 0, 0}));
    EXPECT_EQ(PkJLib::arrayresize_idx(V{1, 2}, 5, 2), (V{0, 0}));
    // Index -1 does not exist and becomes 0; the other two places take elements 0 and 1.
    EXPECT_EQ(PkJLib::arrayresize_idx(V{1, 2}, -1, 3), (V{0, 1, 2}));
}

TEST(ArrayTest, AddAndReverse) {
    V a{1};
    const V b = PkJLib::arrayadd(a, 2);
    EXPECT_EQ(a, (V{1})) << "the argument stays as it was";
    EXPECT_EQ(b, (V{1, 2}));
    EXPECT_EQ(PkJLib::arrayadd(V{}, 4, 5), (V{4, 5}));
    EXPECT_EQ(PkJLib::arrayadd(V{1}, 4, 5, 6), (V{1, 4, 5, 6}));
    EXPECT_EQ(PkJLib::arrayadd(std::vector<int16_t>{1}, int16_t{2}), (std::vector<int16_t>{1, 2}));
    EXPECT_EQ(PkJLib::arrayadd(std::vector<float>{}, 0.5f), (std::vector<float>{0.5f}));
    EXPECT_EQ(PkJLib::arrayadd(V{1, 2}, V{3}), (V{1, 2, 3}));
    EXPECT_EQ(PkJLib::arrayadd(V{}, V{3}), (V{3}));
    EXPECT_EQ(PkJLib::arrayadd(V{3}, V{}), (V{3}));
    EXPECT_EQ(PkJLib::arrayadd(std::vector<int64_t>{1}, std::vector<int64_t>{2}),
              (std::vector<int64_t>{1, 2}));
    EXPECT_EQ(PkJLib::arrayadd(V{9}, V{1, 2, 3, 4}, 1, 2), (V{9, 2, 3}));
    // Five elements are asked for and one is left from index 2. The rest is dropped, not filled
    // with zeros as arrayresize_idx does.
    EXPECT_EQ(PkJLib::arrayadd(V{}, V{1, 2, 3}, 2, 5), (V{3}));

    V r{1, 2, 3};
    // The array is reversed in place and the same object is returned, so the call can be chained.
    EXPECT_EQ(&PkJLib::arrayreverse(r), &r);
    EXPECT_EQ(r, (V{3, 2, 1}));
}

TEST(ArrayTest, ArraycopyOverlapsAndBounds) {
    V a{1, 2, 3, 4, 5};
    // Source and target overlap. Copying element by element from the front would spread the first
    // 1 over the whole array; the result has to look as if the source had been set aside first.
    EXPECT_TRUE(JSystem::arraycopy(a, 0, a, 1, 4));
    EXPECT_EQ(a, (V{1, 1, 2, 3, 4}));
    a = {1, 2, 3, 4, 5};
    EXPECT_TRUE(JSystem::arraycopy(a, 1, a, 0, 4));
    EXPECT_EQ(a, (V{2, 3, 4, 5, 5}));

    std::vector<int8_t> d(3, 0);
    EXPECT_TRUE(JSystem::arraycopy(std::vector<int8_t>{7, 8}, 0, d, 1, 2));
    EXPECT_EQ(d, (std::vector<int8_t>{0, 7, 8}));
    // A range outside either array copies nothing.
    EXPECT_FALSE(JSystem::arraycopy(std::vector<int8_t>{7, 8}, 0, d, 2, 2));
    EXPECT_FALSE(JSystem::arraycopy(std::vector<int8_t>{7, 8}, 1, d, 0, 2));
    EXPECT_FALSE(JSystem::arraycopy(std::vector<int8_t>{7, 8}, -1, d, 0, 1));
    EXPECT_EQ(d, (std::vector<int8_t>{0, 7, 8}));
}

TEST(ArrayTest, Searches) {
    // Read in pairs these are (5, 6), (7, 5), (6, 8); read in threes they are (5, 6, 7) and (5, 6,
    // 8).
    const V a{5, 6, 7, 5, 6, 8};
    struct Case {
        int got, expect;
    };
    // A last argument after the values limits how many elements are read, and a limit beyond the
    // end is harmless. Pair and row searches return the index of the first element, so (6, 8)
    // gives 4, but searchIndexColumn returns the row: 8 in column 1 of the pairs gives 2. An empty
    // array gives -2 from searchIndex2 without a limit and -1 with one.
    const Case cases[] = {
        {PkJLib::searchIndex(a, 6), 1},
        {PkJLib::searchIndex(a, 9), -1},
        {PkJLib::searchIndex(a, 8, 5), -1},
        {PkJLib::searchIndex(a, 8, 99), 5},
        {PkJLib::searchIndex2(a, 5, 6), 0},
        {PkJLib::searchIndex2(a, 6, 7), -1}, // odd start, not a pair
        {PkJLib::searchIndex2(a, 7, 5), 2},
        {PkJLib::searchIndex2(a, 6, 8, 4), -1},
        {PkJLib::searchIndex2(a, 6, 8), 4},
        {PkJLib::searchIndex2(V{}, 1, 2), -2},
        {PkJLib::searchIndex2(V{}, 1, 2, 4), -1},
        {PkJLib::searchIndex2(V{1, 2, 3}, 3, 0), -1}, // a trailing half pair is not read
        {PkJLib::searchIndexN(a, V{0, 5, 6, 8}, 1, 3, 6), 3},
        {PkJLib::searchIndexN(a, V{6, 7}, 0, 2, 6), -1},
        {PkJLib::searchIndexN(a, V{5, 6, 8}, 0, 3, 3), -1},
        {PkJLib::searchIndexColumn(a, 2, 1, 8), 2},
        {PkJLib::searchIndexColumn(a, 3, 0, 5), 0},
        {PkJLib::searchIndexColumn(a, 3, 2, 8), 1},
        {PkJLib::searchIndexColumn(a, 3, 2, 6), -1},
        {PkJLib::getCount(a, 5), 2},
        {PkJLib::getCount(a, 1), 0},
    };
    for (size_t i = 0; i < std::size(cases); i++)
        EXPECT_EQ(cases[i].got, cases[i].expect) << "case " << i;
}

TEST(ArrayTest, EraseRepeatKeepsFirstAppearance) {
    EXPECT_EQ(PkJLib::eraseRepeat(V{3, 1, 3, 2, 1}), (V{3, 1, 2}));
    // The pair (2, 1) stays, because order within a pair matters; the second (1, 2) goes.
    EXPECT_EQ(PkJLib::eraseRepeat2(V{1, 2, 3, 4, 1, 2, 2, 1}), (V{1, 2, 3, 4, 2, 1}));
    EXPECT_TRUE(PkJLib::eraseRepeat2(V{}).empty());
    // In rows of three the third repeats the first and goes. The single 9 at the end is not a full
    // row and is dropped as well.
    EXPECT_EQ(PkJLib::eraseRepeatN(V{1, 2, 3, 1, 2, 4, 1, 2, 3, 9}, 3), (V{1, 2, 3, 1, 2, 4}));
    // The second argument is the least number of appearances: 4 appears three times and 1 twice,
    // so a limit of 3 leaves 4 alone.
    EXPECT_EQ(PkJLib::getManyList(V{4, 1, 4, 2, 1, 4, 3}, 2), (V{4, 1}));
    EXPECT_EQ(PkJLib::getManyList(V{4, 1, 4, 2, 1, 4, 3}, 3), (V{4}));
}

TEST(ArrayTest, SortAryIsStable) {
    const int a = 10, b = 11, c = 12, d = 13;
    // Rows of a key and a tag. Key 2 appears with a and with c, and a stays ahead of c whether the
    // keys rise or fall, so falling order is not simply the rising result reversed.
    const V t{2, a, 1, b, 2, c, 0, d};
    EXPECT_EQ(PkJLib::sortAry(t, 2, 0, false), (V{0, d, 1, b, 2, a, 2, c}));
    EXPECT_EQ(PkJLib::sortAry(t, 2, 0, true), (V{2, a, 2, c, 1, b, 0, d}));
    // Here column 1 is the key, so the rows come in falling order of their tags, from 13 to 10.
    EXPECT_EQ(PkJLib::sortAry(t, 2, 1, true), (V{0, d, 2, c, 1, b, 2, a}));
    EXPECT_EQ(PkJLib::sortAry(V{2, a, 1, b, 2, c}, 2, 0, false), (V{1, b, 2, a, 2, c}));
    EXPECT_EQ(t, (V{2, a, 1, b, 2, c, 0, d})) << "a new table; the argument stays";
}

} // namespace

/*
 * Pins down results of the integer and single-precision geometry helpers in PkJLib, with a few
 * checks of Math and FastMath. The tests are largely tables of inputs and literal expected values
 * walked by one loop, so a new case is usually one more row. Points are passed with y before x,
 * and intersections come back as fractions with a common divisor in front. The tests do not depend
 * on each other, but inside some of them a helper changes its argument in place and a later line
 * relies on the changed value, so those lines must keep their order.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "runtime/FastMath.h"
#include "runtime/Math.h"
#include "runtime/PkJLib.h"

namespace {

using V = std::vector<int32_t>;
using L = std::vector<int64_t>;

TEST(NumberTest, GcdAndReduction) {
    struct Case {
        int64_t a, b, expect;
    };
    // Two zeros give 1, so the result can still be divided by. Negative inputs give a positive
    // divisor.
    const Case cases[] = {
        {0, 0, 1},
        {0, -6, 6},
        {12, 18, 6},
        {7, 1, 1},
        {-12, 18, 6},
        {5, 5, 5},
        {1071, 462, 21},
        {-8, 0, 8},
        // Far-apart values: a subtraction loop would take 5 * 10^17 steps.
        {2, 1000000000000000000, 2},
        {999999999999999999, 3, 3},
        {INT64_MIN, 6, 2},
    };
    // Each pair is tried in both orders, so a zero or the much larger value is met on either side.
    for (const auto& c : cases) {
        EXPECT_EQ(PkJLib::getGCD(c.a, c.b), c.expect) << c.a << ", " << c.b;
        EXPECT_EQ(PkJLib::getGCD(c.b, c.a), c.expect) << c.b << ", " << c.a;
    }
    EXPECT_EQ(PkJLib::getGCD(int32_t{-9}, int32_t{6}), 3);
    EXPECT_EQ(PkJLib::getGCD(V{12, 18, 8}), 2);
    // The divisor of 12 and 18 is 6. Taking in the 8 would bring it down to 2, and the 5 down to
    // 1.
    EXPECT_EQ(PkJLib::getGCD(V{12, 18, 8, 5}), 6) << "four elements: the first two only";

    // Worked rows: {6, 4, 0} is divided by 2 into {3, 2, 0}, then the zero at the end turns the 2
    // into 1. {4, 0, -6} becomes {2, 0, -3}, and the zero in the middle turns the -3 into -1.
    struct Red {
        V in, expect;
    };
    // After the division a zero last element turns the one before into its sign, and a
    // zero there turns the last into its sign.
    const Red reds[] = {
        {{4, 6}, {2, 3}},       {{-4, 0}, {-1, 0}},       {{0, 5}, {0, 1}},
        {{0, 0}, {0, 0}},       {{2, 4, 6}, {1, 2, 3}},   {{6, 4, 0}, {3, 1, 0}},
        {{0, 0, 7}, {0, 0, 1}}, {{4, 0, -6}, {2, 0, -1}}, {{-3, 9, 12}, {-1, 3, 4}},
    };
    for (const auto& r : reds) {
        // The table is const and reduction writes into its argument, so each row works on a copy.
        V v = r.in;
        EXPECT_EQ(PkJLib::reduction(v), r.expect);
    }

    // The result is 2 for the same direction, 1 for the opposite one and 0 otherwise. The vector a
    // is already in lowest terms, so it can be used in three calls that reduce in place.
    V a{1, 2, 3}, b{2, 4, 6}, n{-3, -6, -9}, o{1, 2, 4};
    EXPECT_EQ(PkJLib::compareVector(a, b), 2);
    EXPECT_EQ(PkJLib::compareVector(a, n), 1);
    EXPECT_EQ(PkJLib::compareVector(a, o), 0);
    EXPECT_EQ(n, (V{-1, -2, -3})) << "reduced in place";
}

TEST(NumberTest, SignsRoundingAndRoots) {
    // +2147483648 does not fit in int32_t, so a caller cannot count on a result of zero or more.
    EXPECT_EQ(PkJLib::abs(INT32_MIN), INT32_MIN) << "the most negative value keeps its sign";
    EXPECT_EQ(PkJLib::abs(int64_t{-5}), 5);
    EXPECT_EQ(PkJLib::getSign(-7), -1);
    EXPECT_EQ(PkJLib::getSign(0), 0);
    // The float form treats small values as zero: 0.01f itself still gives 0, while 0.011f gives
    // 1.
    EXPECT_EQ(PkJLib::getSign(0.01f), 0);
    EXPECT_EQ(PkJLib::getSign(0.011f), 1);
    EXPECT_EQ(PkJLib::getSign(-0.02f), -1);

    struct Round {
        float f;
        int expect;
    };
    // Halves go away from zero on both sides: 2.5 gives 3, -2.5 gives -3 and -0.5 gives -1.
    const Round rounds[] = {{2.5f, 3}, {-2.5f, -3}, {2.49f, 2}, {-2.49f, -2},
                            {0.0f, 0}, {-0.5f, -1}, {7.0f, 7}};
    for (const auto& r : rounds)
        EXPECT_EQ(PkJLib::sisyagonyu(r.f), r.expect) << r.f;

    // Expected roots from the single-precision rule worked out separately.
    struct Root {
        int64_t a, sqw;
    };
    // The small rows round to nearest: the root of 3 is 1.73 and gives 2. From 2^30 on the
    // fraction is dropped: the root of 3 * 2^30 is about 56755.84 and gives 56755. The rows at
    // 2^30 - 1 and 2^30 sit on either side of that change.
    const Root roots[] = {{0, 0},
                          {2, 1},
                          {3, 2},
                          {15, 4},
                          {99, 10},
                          {(1 << 30) - 1, 32768},
                          {int64_t{1} << 30, 32768},
                          {int64_t{3} << 30, 56755},
                          {int64_t{1} << 40, 1048576},
                          {1000000000007, 1000000},
                          {int64_t{1} << 62, 2147483648}};
    for (const auto& r : roots)
        EXPECT_EQ(PkJLib::sqrt_sqw(r.a), r.sqw) << r.a;

    // The result is the smallest whole number whose square is not below the input, and 0 for
    // negative input. The last row is exactly 3037000499 squared, so it is not raised. INT64_MAX
    // lies above that square and needs 3037000500, whose own square no longer fits in int64_t.
    const Root ups[] = {{4, 2},
                        {5, 3},
                        {16, 4},
                        {0, 0},
                        {-3, 0},
                        {1, 1},
                        {INT64_MAX, 3037000500},
                        {9223372030926249001, 3037000499}};
    for (const auto& r : ups)
        EXPECT_EQ(PkJLib::sqrti_sqw_up(r.a), r.sqw) << r.a;

    // The braced int32_t picks the integer overload, which turns 4.9 into 5 and gives 0 for a
    // negative input.
    EXPECT_EQ(Math::sqrt(int32_t{24}), 5);
    EXPECT_EQ(Math::sqrt(int32_t{-4}), 0);
    EXPECT_FLOAT_EQ(Math::sqrt(2.0f), 1.41421356f);
    EXPECT_FLOAT_EQ(PkJLib::sqrt_f(9.0f), 3.0f);
}

TEST(AngleTest, IntegerAngles) {
    // Reference values worked out in single precision outside this code.
    struct Case {
        int32_t y, x, expect;
    };
    // Angles are whole degrees with the fraction dropped: {3, 4} is 36.87 and gives 36. The zero
    // vector has no angle and gives -1. 40000 and 30001 share no factor, so reducing them changes
    // nothing: their squares, 1600000000 and 900060001, each fit in int32_t but the sum 2500060001
    // does not. The last row is a hair under 315 in exact terms and reaches 315 in single
    // precision.
    const Case cases[] = {
        {1, 0, 90},
        {0, -1, 180},
        {-1, 0, 270},
        {0, 0, -1},
        {0, 1, 0},
        {1, 1, 45},
        {-5, -5, 225},
        {3, 4, 36},
        {-3, 4, 323},
        {7, -24, 163},
        // Reduced squares past 32 bits: the sum is taken in 64 bits.
        {40000, 30001, 53},
        {-40000, 30001, 306},
        {46341, 46340, 45},
        {-2000000000, 1999999999, 315},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PkJLib::getAngleYX360(c.y, c.x), c.expect) << c.y << ", " << c.x;
    EXPECT_NEAR(PkJLib::getAngleYX360f(3, 4), 36.869896f, 1e-4f);
    EXPECT_NEAR(PkJLib::getAngleYX360f(-3.0f, 4.0f), 323.1301f, 1e-3f);
    EXPECT_EQ(PkJLib::getAngleYX360f(0.0f, 0.0f), -1.0f);
    // Large floats whose square sum rounds must not leave acos's domain.
    EXPECT_EQ(PkJLib::getAngleYX360f(1e-3f, 3e18f), 0.0f);

    struct Diff {
        int a, b, d360, d90;
    };
    // d360 is the shorter way round, at most 180: 350 and 10 are 340 apart one way and 20 the
    // other. d90 compares undirected lines, so it is at most 90: 0 and 170 give 180 - 170 = 10,
    // and the opposite directions 90 and 270 give 0.
    const Diff diffs[] = {{350, 10, 20, 20}, {0, 170, 170, 10}, {90, 270, 180, 0},
                          {45, 45, 0, 0},    {10, 100, 90, 90}, {359, 0, 1, 1}};
    for (const auto& d : diffs) {
        EXPECT_EQ(PkJLib::diffAngle360(d.a, d.b), d.d360) << d.a << ", " << d.b;
        EXPECT_EQ(PkJLib::diffAngle90(d.a, d.b), d.d90) << d.a << ", " << d.b;
    }
    EXPECT_FLOAT_EQ(PkJLib::diffAngle360(350.5f, 10.0f), 19.5f);
    EXPECT_FLOAT_EQ(PkJLib::diffAngle90(0.0f, 170.5f), 9.5f);

    struct Sector {
        int d, expect;
    };
    // Sectors are 22.5 degrees wide and centred on their direction, so the first border is at
    // 11.25, between 11 and 12, and the next at 33.75. From 349 on the result is 16 and does not
    // return to 0, so a table indexed by it needs 17 entries.
    const Sector sectors[] = {{0, 0},    {11, 0},   {12, 1},   {33, 1},  {34, 2},
                              {348, 15}, {349, 16}, {355, 16}, {359, 16}};
    for (const auto& s : sectors)
        EXPECT_EQ(PkJLib::getAngle16from360(s.d), s.expect) << s.d;
}

TEST(AngleTest, AtanAnglesAndFastMath) {
    struct Case {
        float w, v, expect;
    };
    // The first argument is the sine side and the second the cosine side, so {1, -1} is 135. Two
    // zeros give 180 here, unlike the -1 of getAngleYX360.
    const Case cases[] = {{0, 5, 0},     {0, -5, 180}, {0, 0, 180}, {1, 1, 45},  {1, -1, 135},
                          {-1, -1, 225}, {-1, 1, 315}, {3, 0, 90},  {-3, 0, 270}};
    for (const auto& c : cases)
        EXPECT_NEAR(PkJLib::getAngle(c.w, c.v), c.expect, 1e-3f) << c.w << ", " << c.v;
    // The four-argument form takes the second point minus the first: (11 - 10, 9 - 10) is (1, -1),
    // hence 135 again.
    EXPECT_NEAR(PkJLib::getAngle(10, 10, 11, 9), 135.0f, 1e-3f);

    // FastMath works in degrees, both for the arguments of sin and cos and for the results of the
    // inverse functions.
    EXPECT_NEAR(FastMath::sin(30.0f), 0.5f, 1e-6f);
    EXPECT_NEAR(FastMath::cos(60.0f), 0.5f, 1e-6f);
    EXPECT_NEAR(FastMath::acos(0.5f), 60.0f, 1e-4f);
    EXPECT_NEAR(FastMath::asin(1.0f), 90.0f, 1e-4f);
    // The operands are swapped: atan2(a, b) is the angle of y = b over x = a.
    EXPECT_NEAR(FastMath::atan2(1.0f, 0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(FastMath::atan2(0.0f, 1.0f), 90.0f, 1e-4f);
    EXPECT_FLOAT_EQ(FastMath::abs(-2.5f), 2.5f);
}

TEST(VectorTest, ScalingAndLengths) {
    // The vector (y, x) is scaled to length l. {3, 4} has length 5, so a length of 10 doubles it,
    // and a length of -10 also reverses it. The zero vector stays zero whatever the length.
    struct Int2 {
        int32_t y, x, l;
        V expect;
    };
    // Reference values from the integer formula worked out separately; the last two pass
    // the 64-bit range in y² l² and are exact here.
    const Int2 ints[] = {
        {3, 4, 10, {6, 8}}, {-3, 4, 10, {-6, 8}},           {3, 4, -10, {-6, -8}},
        {1, 1, 10, {7, 7}}, {0, -7, 19, {0, -19}},          {5, 12, 26, {10, 24}},
        {0, 0, 5, {0, 0}},  {100000, 100000, 19, {13, 13}}, {2000000000, 1, 30000, {30000, 0}}};
    for (const auto& c : ints)
        EXPECT_EQ(PkJLib::getVector_Len(c.y, c.x, c.l), c.expect) << c.y << ", " << c.x;

    // 3 and 4 scaled to length 2.5 are 1.5 and 2.0, and the 1.5 is rounded up to 2. The negative
    // vector mirrors this with -2. The _f form further down keeps the fractions.
    EXPECT_EQ(PkJLib::getVector_Len(V{3, 4}, 2.5f), (V{2, 2}));
    EXPECT_EQ(PkJLib::getVector_Len(V{-3, -4}, 2.5f), (V{-2, -2}));
    EXPECT_EQ(PkJLib::getVector_Len(V{1, -1}, 3.0f), (V{2, -2}));
    EXPECT_EQ(PkJLib::getVector_Len(0, 3, 4, 10.0f), (V{0, 6, 8}));
    EXPECT_EQ(PkJLib::getVector_Len(V{0, 0}, 3.0f), (V{0, 0})) << "no NaN reaches an int";
    const std::vector<float> f = PkJLib::getVector_Len_f(V{3, 4}, 1.0f);
    EXPECT_FLOAT_EQ(f[0], 0.6f);
    EXPECT_FLOAT_EQ(f[1], 0.8f);

    V p{1, 2, 3};
    // The sum is also stored in p, which the subVector check below needs: it expects 11 - 1, 22 -
    // 2 and 33 - 3.
    EXPECT_EQ(PkJLib::addVector(p, V{10, 20, 30}), (V{11, 22, 33}));
    EXPECT_EQ(PkJLib::addVector(1, 2, 3, V{1, 1, 1}), (V{2, 3, 4}));
    // The second vector is first scaled to length 10, giving {6, 8}, and then added to the first.
    EXPECT_EQ(PkJLib::addVector(V{100, 100}, V{3, 4}, 10.0f), (V{106, 108}));
    EXPECT_TRUE(PkJLib::addVector(V{}, V{3, 4}, 10.0f).empty());
    std::vector<float> fv{0.5f, 0.25f};
    // Here the second argument receives the sum: fv holds {1.5, 2.25} afterwards, and the float
    // subVector check starts from that.
    EXPECT_EQ(PkJLib::addVector_f(V{1, 2}, fv), (std::vector<float>{1.5f, 2.25f}));
    EXPECT_EQ(PkJLib::subVector(p, V{1, 2, 3}), (V{10, 20, 30}));
    EXPECT_EQ(PkJLib::subVector(fv, std::vector<float>{0.5f, 0.25f}),
              (std::vector<float>{1.0f, 2.0f}));

    EXPECT_EQ(PkJLib::getLength(0, 0, 3, 4), 5);
    EXPECT_EQ(PkJLib::getLength(0, 0, 0, 12, 3, 4), 13);
    EXPECT_EQ(PkJLib::getLength(V{1, 1}, V{4, 5}), 5);
    EXPECT_EQ(PkJLib::getLength(V{0, 0, 0}, V{12, 3, 4}), 13);
    // The integer form gives 1 for a length of 1.41, while getLength_f below keeps the fraction.
    EXPECT_EQ(PkJLib::getLength(0, 0, 1, 1), 1);
    // The exact length is about 6074000998.5. Floats of this size are 512 apart, and 6074000896 is
    // the nearest one.
    EXPECT_EQ(PkJLib::getLength(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX), 6074000896)
        << "64-bit squares of 32-bit spans";
    EXPECT_FLOAT_EQ(PkJLib::getLength_f(0, 0, 1, 1), 1.41421356f);
    EXPECT_FLOAT_EQ(PkJLib::getLength_f(0, 0, 0, 12, 3, 4), 13.0f);
    EXPECT_FLOAT_EQ(PkJLib::getLength_f(V{3, 4}), 5.0f);
    EXPECT_FLOAT_EQ(PkJLib::getLength_f(V{12, 3, 4}), 13.0f);
    EXPECT_FLOAT_EQ(PkJLib::getLength_f(std::vector<float>{0, 0}, std::vector<float>{3, 4}), 5.0f);
    EXPECT_EQ(PkJLib::getCenter(V{0, 1}, V{3, 4}), (std::vector<float>{1.5f, 2.5f}));
}

TEST(LineTest, EquationsAndIntersections) {
    // The three numbers are a, b and c in a * y + b * x + c = 0. For the next line, both (0, 10)
    // and (10, 0) satisfy 10y + 10x - 100 = 0.
    EXPECT_EQ(PkJLib::getLineEquation_point_yx(0, 0, 10, 10), (L{10, -10, 0}));
    EXPECT_EQ(PkJLib::getLineEquation_point_yx(0, 10, 10, 0), (L{10, 10, -100}))
        << "negated so that a >= 0";
    // The point is (2, 3) and the coefficients are 4 and 5, so c is -(4 * 2 + 5 * 3) = -23.
    EXPECT_EQ(PkJLib::getLineEquation_slant_yx(2, 3, 4, 5), (L{4, 5, -23}));
    // The result is {D, y * D, x * D}, which keeps it in whole numbers: -1000 / -200 gives 5 for
    // both y and x.
    EXPECT_EQ(PkJLib::getPointOfIntersection(L{10, -10, 0}, L{10, 10, -100}),
              (L{-200, -1000, -1000}));
    // A caller has two things to check before dividing: an empty result for parallel lines, and D
    // = 0 when both equations describe the same line.
    EXPECT_TRUE(PkJLib::getPointOfIntersection(L{1, 1, 0}, L{1, 1, 5}).empty()) << "parallel";
    EXPECT_EQ(PkJLib::getPointOfIntersection(L{1, 1, 0}, L{2, 2, 0}), (L{0, 0, 0}))
        << "the same line: D = 0 is left to the caller";

    struct Cross {
        V s0, s1;
        L expect;
    };
    // Each segment is y0, x0, y1, x1. A shared end is returned as that point with a divisor of 1.
    // Unlike the line form, overlapping segments give an empty result. In the row that ends in
    // {20, 0, 12, 8}, the lines meet at (10, 10), an end of the first segment, but the second
    // stops at (12, 8).
    const Cross crosses[] = {
        {{0, 0, 10, 10}, {0, 10, 10, 0}, {-200, -1000, -1000}}, // (5, 5)
        {{0, 0, 10, 10}, {10, 10, 20, 0}, {1, 10, 10}},         // shared end
        {{3, 4, 10, 10}, {3, 4, 0, 0}, {1, 3, 4}},
        {{0, 0, 5, 5}, {9, 9, 5, 5}, {1, 5, 5}},
        {{0, 0, 10, 0}, {0, 5, 10, 5}, {}},            // parallel
        {{0, 0, 10, 0}, {5, 0, 20, 0}, {}},            // overlapping, D = 0
        {{0, 0, 10, 10}, {20, 0, 12, 8}, {}},          // lines meet beyond an end
        {{0, 0, 0, 10}, {-5, 5, 5, 5}, {100, 0, 500}}, // (0, 5)
    };
    for (const auto& c : crosses) {
        const L got = PkJLib::getCrossOfSegment(c.s0[0], c.s0[1], c.s0[2], c.s0[3], c.s1[0],
                                                c.s1[1], c.s1[2], c.s1[3]);
        EXPECT_EQ(got, c.expect) << c.s0[0] << "," << c.s0[1] << "-" << c.s0[2] << "," << c.s0[3];
    }

    // Top and bottom of the square are crossed, in the order top, left, right, bottom.
    EXPECT_EQ(PkJLib::getCrossOfRect(0, 0, 10, 10, -5, 5, 15, 5),
              (L{200, 0, 1000, 200, 2000, 1000}));
    // The expected list above is a flat run of triples: {200, 0, 1000} is (0, 5) and {200, 2000,
    // 1000} is (10, 5). A segment wholly inside crosses no side, so the list is empty.
    EXPECT_TRUE(PkJLib::getCrossOfRect(0, 0, 10, 10, 2, 2, 8, 8).empty());
    // The segment comes first here and the rectangle second, the reverse of getCrossOfRect.
    EXPECT_TRUE(PkJLib::isCrossOfRectangle(5, -5, 5, 5, 0, 0, 10, 10));
    EXPECT_FALSE(PkJLib::isCrossOfRectangle(2, 2, 8, 8, 0, 0, 10, 10));
}

TEST(ShapeTest, RectanglesCirclesAndPointOnLine) {
    struct Rect {
        V l;
        bool quick, full;
    };
    // The quick test says no when both ends lie beyond the same side. {-6, 5, 5, -6} runs along y
    // + x = -1, so it misses the corner (0, 0), yet its ends are not both beyond one side; the
    // full test is needed to reject it.
    const Rect rects[] = {
        {{2, 2, 8, 8}, true, true},       // inside
        {{-5, 5, 15, 5}, true, true},     // through
        {{-5, -5, -1, 20}, false, false}, // both above the top
        {{-5, 15, 15, 15}, false, false}, // both beyond the right
        {{-6, 5, 5, -6}, true, false},    // passes the corner: only the quick test says yes
        {{12, 4, 4, 12}, true, true},     // cuts the corner
    };
    for (const auto& r : rects) {
        EXPECT_EQ(PkJLib::isLineInRectangle_yx(r.l[0], r.l[1], r.l[2], r.l[3], 0, 0, 10, 10),
                  r.quick);
        EXPECT_EQ(PkJLib::isLineInRectangle2_yx(r.l[0], r.l[1], r.l[2], r.l[3], 0, 0, 10, 10),
                  r.full);
    }

    // The two corners may be given in either order, and a point on the border counts as inside.
    EXPECT_TRUE(PkJLib::isPointInRectangle(V{5, 0}, V{10, 0}, V{0, 10}));
    EXPECT_TRUE(PkJLib::isPointInRectangle(V{1, 2, 3}, V{1, 5, 5}, V{1, 0, 0}));
    // Both corners have 1 as their first element, so a point with 2 there is outside. A point with
    // fewer elements than the corners is outside as well.
    EXPECT_FALSE(PkJLib::isPointInRectangle(V{2, 2, 3}, V{1, 5, 5}, V{1, 0, 0}));
    EXPECT_FALSE(PkJLib::isPointInRectangle(V{1, 2}, V{1, 5, 5}, V{1, 0, 0}));
    EXPECT_TRUE(PkJLib::isPointInRectangle_yx(10, 10, 10, 0, 0, 10));
    EXPECT_FALSE(PkJLib::isPointInRectangle_yx(11, 10, 10, 0, 0, 10));

    // The rim belongs to the circle: 9 + 16 equals 5 * 5.
    EXPECT_TRUE(PkJLib::isPointInCircle(3, 4, 0, 0, 5));
    EXPECT_FALSE(PkJLib::isPointInCircle(4, 4, 0, 0, 5));

    // This is the foot of the perpendicular from the first point to the line through the other
    // two, as {D, y * D, x * D}: (0, 10) falls on (5, 5).
    EXPECT_EQ(PkJLib::getPointOfSlant(V{0, 10}, V{0, 0}, V{10, 10}), (L{-200, -1000, -1000}));
    struct On {
        V p, f, t;
        bool expect;
    };
    // The point must lie on the line exactly and between the ends, which may come in either order:
    // {12, 12} is on the line but past the end, while {0, 7} lies between 10 and 0.
    const On ons[] = {
        {{5, 5}, {0, 0}, {10, 10}, true},    {{5, 6}, {0, 0}, {10, 10}, false},
        {{12, 12}, {0, 0}, {10, 10}, false}, {{1, 2}, {0, 0}, {2, 4}, true},
        {{1, 1}, {0, 0}, {2, 4}, false},     {{0, 7}, {0, 10}, {0, 0}, true},
        {{3, 1}, {0, 0}, {9, 3}, true},
    };
    for (const auto& o : ons) {
        EXPECT_EQ(PkJLib::isPointOnLine(o.p, o.f, o.t), o.expect) << o.p[0] << ", " << o.p[1];
        EXPECT_EQ(PkJLib::isPointOnLine_yx(o.p[0], o.p[1], o.f[0], o.f[1], o.t[0], o.t[1]),
                  o.expect);
    }
}

TEST(ShapeTest, ConvexPolygon) {
    // The sign tells on which side of the edge the point lies. With the edge from (0, 0) to (0,
    // 10), the value is y * 10 - x * 0, so y = 5 gives 50 and y = -5 gives -50.
    EXPECT_EQ(PkJLib::getCrossPointVector2(5, 5, 0, 0, 0, 10), 50);
    EXPECT_EQ(PkJLib::getCrossPointVector2(-5, 5, 0, 0, 0, 10), -50);
    // The last argument is the index where the edge starts, so the leading 9 is skipped. An edge
    // takes four elements, which is why the three-element array below gives 0.
    EXPECT_EQ(PkJLib::getCrossPointVector2(-5, 5, V{9, 0, 0, 0, 10}, 1), -50);
    EXPECT_EQ(PkJLib::getCrossPointVector2(-5, 5, V{0, 0, 0}, 0), 0) << "edge beyond the array";

    // A square stored after two unrelated elements, in both windings.
    const V ccw{7, 7, 0, 0, 0, 10, 10, 10, 10, 0};
    const V cw{7, 7, 0, 0, 10, 0, 10, 10, 0, 10};
    struct Case {
        int32_t y, x;
        bool inCcw, inCw;
    };
    const Case cases[] = {
        {5, 5, true, true},
        {15, 5, false, false},
        {5, -1, false, false},
        {-1, 5, false, false},
        {10, 5, true, true},
        {5, 10, true, true},
        {0, 0, true, true},
        // On the line of the first edge, even far beyond the square's corner: the first
        // edge runs along x for ccw and along y for cw.
        {0, 20, true, false},
        {0, -30, true, false},
        {20, 0, false, true},
        {-30, 0, false, true},
        // On the line of a later edge, reached before any opposite sign.
        {20, 10, true, false},
    };
    // The point {20, 10} traced: for ccw the first edge gives 200 and the second gives 0, which
    // yields true. For cw the first two edges give -100 and 100, and the opposite signs yield
    // false.
    for (const auto& c : cases) {
        EXPECT_EQ(PkJLib::isPointInPolygon(c.y, c.x, ccw, 2, 4), c.inCcw) << c.y << "," << c.x;
        EXPECT_EQ(PkJLib::isPointInPolygon(c.y, c.x, cw, 2, 4), c.inCw) << c.y << "," << c.x;
    }
    // Four vertices from index 4 need elements 4 to 11, but the array has 10.
    EXPECT_FALSE(PkJLib::isPointInPolygon(5, 5, ccw, 4, 4)) << "vertices past the array";
    EXPECT_FALSE(PkJLib::isPointInPolygon(5, 5, ccw, 2, 1));
}

TEST(ShapeTest, ThickLineBand) {
    // Corners from the single-precision rule worked out separately.
    struct Case {
        int32_t y0, x0, y1, x1, d;
        V expect;
    };
    // Corners go round the band, two at the start and then two at the end. In the first row d = 4
    // is the full width, so the corners lie 2 to each side of y = 0. Equal ends have no direction
    // and give an empty result.
    const Case cases[] = {
        {0, 0, 0, 10, 4, {-2, 0, 2, 0, 2, 10, -2, 10}},
        {0, 0, 10, 0, 4, {0, 2, 0, -2, 10, -2, 10, 2}},
        {0, 0, 10, 10, 4, {0, 3, 3, 0, 12, 9, 9, 12}},
        {3, 5, 20, -7, 19, {9, 15, -1, -1, 15, -13, 26, 3}},
        {100, 200, 130, 240, 10, {96, 203, 104, 197, 134, 237, 126, 243}},
        {-50, -20, -10, -60, 7, {-46, -15, -50, -21, -10, -61, -6, -55}},
        {5, 5, 5, 5, 3, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PkJLib::getPolygon_LineD(c.y0, c.x0, c.y1, c.x1, c.d), c.expect)
            << c.y0 << "," << c.x0 << "-" << c.y1 << "," << c.x1;

    // The length is measured from the centre to each side: 10 along (3, 4) is (6, 8), so the ends
    // are (56, 58) and (44, 42), 20 apart.
    EXPECT_EQ(PkJLib::getLine_CenterVectorLen(50, 50, 3, 4, 10), (V{56, 58, 44, 42}));
    // Centre (5, 0), direction (0, 1) and length 5 give the ends (5, 5) and (5, -5). The order of
    // the ends matters, because it fixes the order of the corners.
    EXPECT_EQ(PkJLib::getPolygon_CenterVectorLenD(5, 0, 0, 1, 5, 4),
              PkJLib::getPolygon_LineD(5, 5, 5, -5, 4));
}

} // namespace

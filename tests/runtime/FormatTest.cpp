/*
 * Checks the text and byte helpers of MainCanvasText and PkJLib: numbers padded to a width, digit
 * counts, names stored in fixed fields of a larger array, and single bits in byte arrays. Most
 * tests run a table of inputs against expected results. Tests that write into an array also look
 * at the bytes around the target, because a helper must stay inside both its field and the array.
 * Offsets outside the array are part of the contract: they write nothing and raise no error.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "runtime/J_String.h"
#include "runtime/MainCanvasText.h"
#include "runtime/PkJLib.h"
#include "tests/runtime/TextTestUtil.h"

namespace {

using text_test::B;
using text_test::JS;

using MC = MainCanvasText;

TEST(FormatTest, IntToString) {
    struct Case {
        int n, p;
        J_String c, expect;
    };
    // The width is a minimum: a longer number keeps all its digits, so 123 at width 2 stays 123.
    const Case cases[] = {
        {7, 2, "0", "07"},
        {-5, 4, "0", "00-5"}, // the fill stands before the sign
        {123, 2, " ", "123"},
        {0, 3, " ", "  0"},
        {-5, 1, "0", "-5"},
        {42, 0, "0", "42"},
        {INT_MIN, 12, " ", " -2147483648"},
        {INT_MAX, 10, "0", "2147483647"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MC::IntToString(c.n, c.p, c.c), c.expect) << c.n << " w" << c.p;
    EXPECT_EQ(MC::IntToString(7, 2, '0'), J_String("07"));
    EXPECT_EQ(MC::IntToString(-5, 4, "0"), J_String("00-5"));
}

TEST(FormatTest, LongToFundString) {
    struct Case {
        int64_t n;
        int p;
        J_String expect;
    };
    // The width includes sign and commas: -1,234,567 is 10 characters and gets two spaces at width
    // 12. For 13 digits the padding is still reckoned from 12 digits and 3 commas, so width 18
    // adds 18 - 15 = 3 spaces and the text comes out 20 long.
    const Case cases[] = {
        {-1234567, 12, "  -1,234,567"},
        {0, 3, "  0"},
        {1000, 0, "1,000"},
        {999, 0, "999"},
        {-1000, 0, "-1,000"},
        {-999, 5, " -999"},
        {123456, 8, " 123,456"},
        {12345678901, 14, "12,345,678,901"},
        {123456789012, 0, "123,456,789,012"},
        // digit counts stop at 12: wider sums overrun the width by their extra digits
        {1234567890123, 18, "   1,234,567,890,123"},
        {INT64_MIN, 0, "-9,223,372,036,854,775,808"},
        {INT64_MAX, 26, "           9,223,372,036,854,775,807"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MC::LongToFundString(c.n, c.p), c.expect) << c.n << " w" << c.p;
}

TEST(FormatTest, IntToHex) {
    struct Case {
        int n, p;
        J_String c, expect;
    };
    // Negative numbers show their 32-bit pattern, which has eight digits, so INT_MIN at width 9
    // gets a single fill character.
    const Case cases[] = {
        {10, 2, "0", "0A"},
        {0, 2, "0", "00"},
        {255, 2, "0", "FF"},
        {10, 4, " ", "   A"},
        {0x1234ABC, 0, "0", "1234ABC"},
        {INT_MAX, 2, "0", "7FFFFFFF"},
        {-1, 2, "0", "FFFFFFFF"}, // the bit pattern, not garbage
        {INT_MIN, 9, "0", "080000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MC::IntToHex(c.n, c.p, c.c), c.expect) << c.n << " w" << c.p;
    EXPECT_EQ(MC::IntToHex(10, 2, '0'), J_String("0A"));
}

TEST(FormatTest, DigitCounts) {
    struct Case {
        int64_t n;
        int keta, ketaHex;
    };
    // The sign is not counted, and hex digits are counted on the magnitude: -16 has two, unlike
    // the eight that IntToHex prints for a negative number. The counts stop at 12 and 8. INT64_MIN
    // is listed because its magnitude does not fit an int64_t.
    const Case cases[] = {
        {0, 1, 1},
        {9, 1, 1},
        {10, 2, 1},
        {15, 2, 1},
        {16, 2, 2},
        {-16, 2, 2},
        {99, 2, 2},
        {100, 3, 2},
        {255, 3, 2},
        {256, 3, 3},
        {-9, 1, 1},
        {-10, 2, 1},
        {(1 << 28) - 1, 9, 7},
        {1 << 28, 9, 8},
        {99999999999, 11, 8},
        {-99999999999, 11, 8},
        {100000000000, 12, 8},
        {INT64_MAX, 12, 8},
        {INT64_MIN, 12, 8},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MC::getKeta(c.n), c.keta) << c.n;
        EXPECT_EQ(MC::getKetaHex(c.n), c.ketaHex) << c.n;
    }
}

TEST(FormatTest, ByteArraysAsText) {
    EXPECT_EQ(MC::toAsterString(B({'a', 'b', 'c'}), 5), J_String("***  "));
    // The width only pads and never cuts: three bytes stand before the zero, so three asterisks
    // come out at width 2.
    EXPECT_EQ(MC::toAsterString(B({'a', 'b', 'c', 0, 'x'}), 2), J_String("***"));
    EXPECT_EQ(MC::toAsterString(B({}), 3), J_String("   "));
    // Counting goes by byte, so one double-byte character shows as two asterisks.
    EXPECT_EQ(MC::toAsterString(B({0x89, 0x77}), 3), J_String("** "));

    EXPECT_EQ(MC::toString(B({'a', 'b', 0, 'c'})), J_String("ab"));
    EXPECT_EQ(MC::toString(B({'a', 'b'})), J_String("ab"));
    EXPECT_EQ(MC::m_strlen(B({'a', 'b', 0, 'c'})), 2);
    EXPECT_EQ(MC::m_strlen(B({'a', 'b'})), 2);
    EXPECT_EQ(MC::m_strlen(B({})), 0);

    struct Case {
        int off, len, expect;
    };
    const std::vector<int8_t> a = B({'A', 'B', 0, 'C'});
    // Counting stops at a zero, at len or at the end of the array, whichever comes first. A start
    // outside the array gives 0.
    const Case cases[] = {{0, 10, 2}, {3, 10, 1}, {0, 1, 1}, {1, 0, 0},
                          {4, 5, 0},  {9, 5, 0},  {-1, 5, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(PkJLib::m_strlen(a, c.off, c.len), c.expect) << c.off << "," << c.len;
}

// Three 18-byte name fields, filled with a marker so that every written byte shows.
class NameFieldTest : public ::testing::Test {
protected:
    // Differs from the zero fill, so an untouched byte can be told from a cleared one.
    static constexpr int8_t kOld = 0x55;
    std::vector<int8_t> names = std::vector<int8_t>(54, kOld);

    std::vector<int8_t> field(int entry) const {
        return std::vector<int8_t>(names.begin() + entry * 18, names.begin() + entry * 18 + 18);
    }
    // The resize also shortens, so the text must fit 18 bytes or the expected value would itself
    // be cut.
    static std::vector<int8_t> padded(const J_String& s, int8_t fill) {
        std::vector<int8_t> v = s.getBytes();
        v.resize(18, fill);
        return v;
    }
};

TEST_F(NameFieldTest, SetSByteAWritesTextThenZeros) {
    // Offset 18 is the middle field, which leaves a neighbour on either side to show a stray
    // write.
    MC::setSByteA(names, 18, 18, "駅前");
    EXPECT_EQ(field(1), padded("駅前", 0));
    EXPECT_EQ(field(0), std::vector<int8_t>(18, kOld));
    EXPECT_EQ(field(2), std::vector<int8_t>(18, kOld));

    // a longer text is cut to the field
    MC::setSByteA(names, 0, 18, "ABCDEFGHIJKLMNOPQRSTUV");
    EXPECT_EQ(field(0), padded("ABCDEFGHIJKLMNOPQR", 0));
    EXPECT_EQ(field(1), padded("駅前", 0));

    // the field is cut by the array end
    std::vector<int8_t> small(20, kOld);
    // Only two of the 18 bytes exist behind offset 18, so AB is stored and CD is dropped.
    MC::setSByteA(small, 18, 18, "ABCD");
    EXPECT_EQ(small[17], kOld);
    EXPECT_EQ(small[18], 'A');
    EXPECT_EQ(small[19], 'B');

    std::vector<int8_t> login(16, kOld);
    // Without an offset and length the whole array is the field, and the zeros run to its end.
    MC::setSByteA(login, "user");
    EXPECT_EQ(login, B({'u', 's', 'e', 'r', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(NameFieldTest, CutNeverSplitsADoubleByteCharacter) {
    // 17 half-width bytes then 駅: the lead byte would lose its trail in the 18th byte
    const J_String longName = "ABCDEFGHIJKLMNOPQ駅";
    const J_String nineKanji = "東京駅前東京駅前駅"; // exactly 18 bytes
    const J_String oddKanji = "A東京駅前東京駅前駅"; // 19 bytes, the last character cut

    MC::setSByteA(names, 18, 18, longName);
    EXPECT_EQ(field(1), padded("ABCDEFGHIJKLMNOPQ", 0));
    MC::setSByteA(names, 18, 18, nineKanji);
    EXPECT_EQ(field(1), nineKanji.getBytes());
    // A and eight kanji take 17 bytes. The ninth would need bytes 18 and 19, so byte 18 becomes
    // zero.
    MC::setSByteA(names, 18, 18, oddKanji);
    EXPECT_EQ(field(1), padded("A東京駅前東京駅前", 0));
    EXPECT_EQ(field(2), std::vector<int8_t>(18, kOld));

    // J_String form: up to 18 bytes, whole characters only
    names.assign(54, kOld);
    // The result counts the bytes of whole characters. Byte 18, where the lead byte would have
    // stood, is cleared and does not keep the marker.
    EXPECT_EQ(PkJLib::toByteAry(names, 18, longName, 18), 17);
    EXPECT_EQ(field(1), padded("ABCDEFGHIJKLMNOPQ", 0));
    names.assign(54, kOld);
    EXPECT_EQ(PkJLib::toByteAry(names, 18, nineKanji, 18), 18);
    EXPECT_EQ(field(1), nineKanji.getBytes());
    EXPECT_EQ(names[36], kOld);

    // C string form: up to 17 bytes and the zero
    names.assign(54, kOld);
    // One of the 18 bytes is kept for the zero. The 16 letters leave a single byte for a two-byte
    // character, so it is dropped; the 17 returned is 16 letters plus the zero, and byte 18 stays
    // untouched.
    EXPECT_EQ(PkJLib::toByteAry(names, 18, "ABCDEFGHIJKLMNOP駅", 18), 17);
    std::vector<int8_t> expect = J_String("ABCDEFGHIJKLMNOP").getBytes();
    expect.push_back(0);
    expect.push_back(kOld);
    EXPECT_EQ(field(1), expect);
    names.assign(54, kOld);
    // At most 17 bytes of text fit, so eight kanji (16 bytes) and a zero are copied, and
    // toByteAryNull adds a second zero in byte 18.
    PkJLib::toByteAryNull(names, 18, "東京駅前東京駅前駅", 18);
    EXPECT_EQ(field(1), padded("東京駅前東京駅前", 0));

    // a name cut by the end of the array
    std::vector<int8_t> small(20, kOld);
    // Here the array end does the cutting: A fits, the kanji would lose its second byte, and the
    // slot is cleared.
    EXPECT_EQ(PkJLib::toByteAry(small, 18, J_String("A駅"), 18), 1);
    EXPECT_EQ(small[17], kOld);
    EXPECT_EQ(small[18], 'A');
    EXPECT_EQ(small[19], 0);
}

TEST_F(NameFieldTest, ToByteAryNullStoresAName) {
    std::vector<int8_t> table(5 * 18, kOld);
    PkJLib::toByteAryNull(table, 3 * 18, "快速", 18);
    const std::vector<int8_t> kaisoku = J_String("快速").getBytes();
    ASSERT_EQ(kaisoku.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(table[54 + i], kaisoku[i]) << i;
    EXPECT_EQ(table[58], 0); // written by the copy
    EXPECT_EQ(table[59], 0); // written after it
    // Bytes after the terminating zeros keep their old content, whereas setSByteA clears the field
    // to its end.
    for (int i = 60; i < 72; ++i)
        EXPECT_EQ(table[i], kOld) << i;
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(table[i], kOld) << i;

    table.assign(5 * 18, kOld);
    // The C string form counts its zero: 4 bytes of text + 1 = 5. This is why toByteAryNull put
    // its own zero at 54 + 5 = 59.
    EXPECT_EQ(PkJLib::toByteAry(table, 54, "快速", 18), 5);
    EXPECT_EQ(table[59], kOld);

    // the J_String form copies 4 bytes and toByteAryNull ends them with one zero
    table.assign(5 * 18, kOld);
    EXPECT_EQ(PkJLib::toByteAry(table, 54, J_String("快速"), 18), 4);
    EXPECT_EQ(table[58], kOld);
    std::vector<int8_t>& same = PkJLib::toByteAryNull(table, 54, J_String("快速"), 18);
    // The array itself is returned, not a copy.
    EXPECT_EQ(&same, &table);
    EXPECT_EQ(table[58], 0);
    EXPECT_EQ(table[59], kOld);

    // nothing outside the array
    std::vector<int8_t> small(20, kOld);
    // With two bytes left the J_String form fills both and there is no room for a zero. The C
    // string form below gives up the B to keep its zero.
    PkJLib::toByteAryNull(small, 18, J_String("ABCD"), 18);
    EXPECT_EQ(small[18], 'A');
    EXPECT_EQ(small[19], 'B');
    EXPECT_EQ(PkJLib::toByteAry(small, 18, "ABCD", 18), 2);
    EXPECT_EQ(small[18], 'A');
    EXPECT_EQ(small[19], 0);
    const std::vector<int8_t> before = small;
    // An offset before the start or at the end of the array writes nothing and returns 0.
    EXPECT_EQ(PkJLib::toByteAry(small, -1, "AB", 18), 0);
    EXPECT_EQ(PkJLib::toByteAry(small, 20, J_String("AB"), 18), 0);
    PkJLib::toByteAryNull(small, 20, "AB", 18);
    MC::setSByteA(small, -3, 18, "AB");
    MC::setSByteA(small, 20, 18, "AB");
    EXPECT_EQ(small, before);
}

TEST(FormatTest, StrncmpOfNameFields) {
    std::vector<int8_t> abc(18, 0);
    abc[0] = 'A';
    abc[1] = 'B';
    abc[2] = 'C';
    struct Case {
        const char* what;
        std::vector<int8_t> s1;
        int idx1;
        std::vector<int8_t> s2;
        int idx2, count, expect;
    };
    // A byte outside the array, on either side, compares as 0: AB equals AB followed by zero, but
    // sorts before ABC. Two equal zeros end the comparison, so X and Y behind them are not
    // reached. Bytes compare as signed, so 0x89 is -119 and sorts below A. The result is -1, 0 or
    // 1, not a difference.
    const Case cases[] = {
        {"field vs ABC", abc, 0, B({'A', 'B', 'C'}), 0, 18, 0},
        {"field vs ABCD", abc, 0, B({'A', 'B', 'C', 'D'}), 0, 18, -1},
        {"ABD vs ABC", B({'A', 'B', 'D'}), 0, B({'A', 'B', 'C'}), 0, 3, 1},
        {"ABB vs ABC", B({'A', 'B', 'B'}), 0, B({'A', 'B', 'C'}), 0, 3, -1},
        {"signed bytes", B({0x89}), 0, B({'A'}), 0, 1, -1},
        {"count reached", B({'A', 'B', 'X'}), 0, B({'A', 'B', 'Y'}), 0, 2, 0},
        {"zero in both", B({'A', 0, 'X'}), 0, B({'A', 0, 'Y'}), 0, 3, 0},
        {"first shorter", B({'A', 'B'}), 0, B({'A', 'B', 'C'}), 0, 9, -1},
        {"second shorter", B({'A', 'B', 'C'}), 0, B({'A', 'B'}), 0, 9, 1},
        {"first shorter, zero", B({'A', 'B'}), 0, B({'A', 'B', 0}), 0, 9, 0},
        {"same length", B({'A', 'B'}), 0, B({'A', 'B'}), 0, 9, 0},
        {"offsets", B({'x', 'x', 'A', 'B'}), 2, B({'y', 'A', 'B'}), 1, 9, 0},
        {"count 0", B({'A'}), 0, B({'B'}), 0, 0, 0},
        {"index at the end", B({'A'}), 1, B({'B'}), 0, 9, -1},
        {"index past the end", B({'A'}), 5, B({0}), 0, 9, 0},
        {"negative index", B({'A'}), -2, B({'B'}), 0, 9, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PkJLib::m_strncmp(c.s1, c.idx1, c.s2, c.idx2, c.count), c.expect) << c.what;
}

TEST(FormatTest, SingleBits) {
    EXPECT_EQ(PkJLib::toUnsigned(-1), 255);
    EXPECT_EQ(PkJLib::toUnsigned(-128), 128);
    EXPECT_EQ(PkJLib::toUnsigned(127), 127);

    const int8_t b = static_cast<int8_t>(0x81);
    const int expect[8] = {1, 0, 0, 0, 0, 0, 0, 1};
    for (int n = 0; n < 8; ++n) {
        EXPECT_EQ(PkJLib::toBitFromSBYTE(b, n), expect[n]) << n;
        EXPECT_EQ(MC::toBitFromByte(b, n), expect[n]) << n;
    }
    // The byte is negative, so a sign-extended copy would have bit 8 set. Shifting a 32-bit int by
    // 40 is undefined, so the bit number has to be checked first.
    EXPECT_EQ(PkJLib::toBitFromSBYTE(b, 8), 0);
    EXPECT_EQ(PkJLib::toBitFromSBYTE(b, 40), 0);
    EXPECT_EQ(MC::toBitFromByte(b, -1), 0);

    const std::vector<int8_t> asb = B({0x01, 0x80});
    struct Case {
        int n, expect;
    };
    // Bit 0 is the lowest bit of the first byte, and bit 15 the highest of the second. Outside the
    // array the answer is -1, which a caller can tell from a clear bit; the single-byte forms give
    // 0 there.
    const Case cases[] = {{0, 1}, {1, 0}, {7, 0}, {8, 0}, {15, 1}, {16, -1}, {-1, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(PkJLib::toBitFromASB(asb, c.n), c.expect) << c.n;
}

TEST(FormatTest, BitArrays) {
    std::vector<int8_t> asb(3, 0);
    // Bit 9 is byte 9 / 8 = 1, bit 9 % 8 = 1, hence 0x02.
    MC::setABit(asb, 9, 1);
    EXPECT_EQ(asb, B({0x00, 0x02, 0x00}));
    MC::setABit(asb, 23, 1);
    // Setting a bit that is already set leaves it set, which rules out toggling.
    MC::setABit(asb, 9, 1);
    EXPECT_EQ(asb, B({0x00, 0x02, 0x80}));
    MC::setABit(asb, 9, 0);
    EXPECT_EQ(asb, B({0x00, 0x00, 0x80}));
    MC::setABit(asb, 24, 1);
    MC::setABit(asb, -1, 1);
    EXPECT_EQ(asb, B({0x00, 0x00, 0x80}));

    std::vector<int8_t> codes(12, 7);
    // Writes one element per bit, eight from index 2 on, and leaves the elements on both sides
    // alone.
    MC::toASBFromBit(codes, 2, static_cast<int8_t>(0xA5));
    EXPECT_EQ(codes, B({7, 7, 1, 0, 1, 0, 0, 1, 0, 1, 7, 7}));
    // Only three elements remain from index 9, so the other five bits are dropped.
    MC::toASBFromBit(codes, 9, static_cast<int8_t>(0xFF));
    EXPECT_EQ(codes, B({7, 7, 1, 0, 1, 0, 0, 1, 0, 1, 1, 1}));

    // The start and length are in bytes. The lowest bit comes first, so 0x80 puts its 1 in eighth
    // place.
    EXPECT_EQ(MC::toASBFromABit(B({0x01, 0x80, 0xFF}), 1, 2),
              B({0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
    // Two bytes are asked for and one exists: the missing byte reads as eight zeros, and the
    // length is still 16.
    EXPECT_EQ(MC::toASBFromABit(B({0x03}), 0, 2),
              B({1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(MC::toASBFromABit(B({0x03}), 0, 0).empty());
}

// A point timetable: 144 ten-minute slots, 18 bytes per junction.
TEST(FormatTest, TimetableBitsRoundTrip) {
    std::vector<int8_t> dia(3 * 18, 0);
    // These slots sit on both sides of a byte border (7 and 8) and fill the end of the day, where
    // 143 is the top bit of the junction's last byte.
    const int slots[] = {0, 7, 8, 71, 140, 141, 142, 143};
    for (int s : slots)
        MC::setABit(dia, 1 * 144 + s, 1);
    // The same junction is addressed in two units: setABit takes bit 144 + s, this call byte 18.
    const std::vector<int8_t> codes = MC::toASBFromABit(dia, 1 * 18, 18);
    ASSERT_EQ(codes.size(), 144u);
    int set = 0;
    for (int s = 0; s < 144; ++s) {
        EXPECT_EQ(codes[s], PkJLib::toBitFromASB(dia, 144 + s)) << s;
        set += codes[s];
    }
    EXPECT_EQ(set, 8);
    for (int s : slots)
        EXPECT_EQ(codes[s], 1) << s;
    // The junctions before and after must still be empty, which shows that no slot spilled over.
    EXPECT_EQ(MC::toASBFromABit(dia, 0, 18), std::vector<int8_t>(144, 0));
    EXPECT_EQ(MC::toASBFromABit(dia, 2 * 18, 18), std::vector<int8_t>(144, 0));
}

} // namespace

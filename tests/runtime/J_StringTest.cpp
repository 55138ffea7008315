/*
 * Checks J_String, a string of code page 932 bytes whose positions count characters of one or two
 * bytes, together with Integer::parseInt and the lead byte test in PkL. Text literals are
 * converted on construction, while JS and B take raw bytes, so that rows can hold zeros and cut
 * characters. Two rules run through the tables: text ends at the first zero byte although the
 * array may go on, and a lead byte claims the byte after it. Character count, byte index and array
 * size therefore differ, and each test pins down which of them a method uses.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "runtime/Integer.h"
#include "runtime/J_String.h"
#include "runtime/PkL.h"
#include "tests/runtime/TextTestUtil.h"

namespace {

using text_test::B;
using text_test::JS;

TEST(J_StringTest, LiteralsAreCodePage932) {
    EXPECT_EQ(J_String("駅A"), JS({0x89, 0x77, 0x41}));
    EXPECT_EQ(J_String("ｱｲｳ"), JS({0xB1, 0xB2, 0xB3}));
    // The second byte of this character equals an ASCII backslash. Later search cases use it to
    // prove that matching goes by characters and not by bytes.
    EXPECT_EQ(J_String("表"), JS({0x95, 0x5C}));
}

TEST(J_StringTest, Construction) {
    EXPECT_TRUE(J_String().getBytes().empty());
    EXPECT_TRUE(J_String(static_cast<const char*>(nullptr)).getBytes().empty());
    J_String s;
    s = "AB";
    EXPECT_EQ(s, JS({0x41, 0x42}));
    // The explicit length keeps the zero and the byte after it, where a plain C string would end.
    EXPECT_EQ(J_String::fromBytes("A\0B", 3), JS({0x41, 0x00, 0x42}));

    struct Slice {
        int offset, length;
        J_String expect;
    };
    const std::vector<int8_t> src = B({0x41, 0x42, 0x43, 0x44});
    const Slice cases[] = {
        {1, 2, JS({0x42, 0x43})}, {2, 99, JS({0x43, 0x44})}, // clipped to the array end
        {4, 1, J_String()},       {1, -1, J_String()},
        {5, 1, J_String()},  // offset past the end
        {-1, 2, J_String()}, // offset before the start
    };
    for (const auto& c : cases)
        EXPECT_EQ(J_String(src, c.offset, c.length), c.expect) << c.offset << "," << c.length;
}

TEST(J_StringTest, LengthAndCharAt) {
    struct Case {
        J_String s;
        int length, bytes;
        std::vector<int> chars; // charAt(0 ... length), the last one past the end
    };
    // A two-byte character is returned as lead byte * 256 + trail byte: 0x89 and 0x77 give 0x8977.
    // Any position outside the text gives 0.
    const Case cases[] = {
        {"ｱｲｳ", 3, 3, {0xB1, 0xB2, 0xB3, 0}},
        {"駅A", 2, 3, {0x8977, 0x41, 0}},
        {"東", 1, 2, {0x938C, 0}},
        {"", 0, 0, {0}},
        // a slice of a name field: the zeros are not text
        {JS({0x41, 0x42, 0x00, 0x00}), 2, 4, {0x41, 0x42, 0}},
        {JS({0x41, 0x00, 0x43}), 1, 3, {0x41, 0}},
        // a lead byte takes the byte after it whatever it is
        {JS({0x89, 0x00, 0x41}), 2, 3, {0x8900, 0x41, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.s.length(), c.length) << ::testing::PrintToString(c.s);
        EXPECT_EQ(static_cast<int>(c.s.getBytes().size()), c.bytes);
        for (size_t i = 0; i < c.chars.size(); ++i)
            EXPECT_EQ(c.s.charAt(static_cast<int>(i)), c.chars[i])
                << ::testing::PrintToString(c.s) << " at " << i;
        EXPECT_EQ(c.s.charAt(c.length + 5), 0);
        EXPECT_EQ(c.s.charAt(-1), 0);
    }
}

// A text cut in the middle of a double-byte character ends in a lone lead byte; nothing may
// read past the array (the sanitizer watches these exactly sized arrays).
TEST(J_StringTest, LeadByteInLastPlaceStaysInside) {
    // The lone lead byte counts as one character with its own value, 0x89. Larger positions are
    // clipped to the array size, so _toIndex(9) is 2.
    const J_String s = JS({0x41, 0x89});
    EXPECT_EQ(s.length(), 2);
    EXPECT_EQ(s.charAt(1), 0x89);
    EXPECT_EQ(s.charAt(2), 0);
    EXPECT_EQ(s._toIndex(1), 1);
    EXPECT_EQ(s._toIndex(2), 2);
    EXPECT_EQ(s._toIndex(9), 2);
    EXPECT_EQ(s.substring(1), JS({0x89}));
    EXPECT_EQ(s.substring(0, 2), s);
    EXPECT_EQ(s.substring(1, 9), JS({0x89}));
    EXPECT_EQ(s._isZenB(1), 1);
    EXPECT_EQ(s._isZenB(2), 0);
    EXPECT_EQ(s._isZenB(-1), 0);
    // The prefix matches both bytes of s and has one more, so the comparison has to stop at the
    // end of the array.
    EXPECT_FALSE(s.startsWith("A\x89\x77"));
    EXPECT_TRUE(s.startsWith(JS({0x89}), 1));
    EXPECT_EQ(s.indexOf(JS({0x89})), 1);

    const J_String lone = JS({0x89});
    EXPECT_EQ(lone.length(), 1);
    EXPECT_EQ(lone.charAt(0), 0x89);
    EXPECT_EQ(lone._toIndex(1), 1);
}

TEST(J_StringTest, AppendBuildsNewArrays) {
    struct Case {
        const char* what;
        J_String got, expect;
    };
    // The string is taken by value, so field stays unchanged from row to row. The type of x
    // chooses the overload, which is why the rows cast their numbers.
    auto app = [](J_String s, auto x) { return s += x; };
    const J_String field = JS({0x41, 0x42, 0x00, 0x00});
    // A uint16_t is a character code: 0x938C adds two bytes and 0x41 adds one. For field + text,
    // the arrays of 4 and 2 bytes give 6: the four letters, then two zeros. Appending a C string
    // or a number drops the zeros instead.
    const Case cases[] = {
        {"code 0x938C", app(J_String(), uint16_t{0x938C}), J_String("東")},
        {"code 0x41", app(J_String(), uint16_t{0x41}), JS({0x41})},
        {"int", app(J_String("x"), -42), J_String("x-42")},
        {"int min", app(J_String(), INT_MIN), J_String("-2147483648")},
        {"int64", app(J_String(), int64_t{1} << 40), J_String("1099511627776")},
        {"int64 min", app(J_String(), INT64_MIN), J_String("-9223372036854775808")},
        {"long long", app(J_String(), 5LL), J_String("5")},
        // both texts, in an array as long as both arrays
        {"field + text", app(field, J_String("CD")), JS({0x41, 0x42, 0x43, 0x44, 0, 0})},
        {"text + field", app(J_String("CD"), field), JS({0x43, 0x44, 0x41, 0x42, 0, 0})},
        {"field + C string", app(field, "CD"), J_String("ABCD")},
        {"field + int", app(field, 7), J_String("AB7")},
        // one byte goes after the whole array
        {"field + byte", app(field, 'C'), JS({0x41, 0x42, 0, 0, 0x43})},
        {"int8_t is a byte", app(J_String(), static_cast<int8_t>(0x89)), JS({0x89})},
        {"uint8_t is a byte", app(J_String(), static_cast<uint8_t>(0x77)), JS({0x77})},
        {"null C string", app(J_String("A"), static_cast<const char*>(nullptr)), J_String("A")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expect) << c.what;

    J_String s = "駅";
    const J_String copy = s;
    // Source and target are the same object here, and the earlier copy must keep its own content.
    s += s;
    EXPECT_EQ(s, J_String("駅駅"));
    EXPECT_EQ(copy, J_String("駅"));
    EXPECT_EQ(J_String("a") + "b" + J_String("c"), J_String("abc"));
}

TEST(J_StringTest, StartsWith) {
    struct Case {
        J_String s, prefix;
        int offset;
        bool expect;
    };
    // Offsets count characters, so offset 2 is byte 4 here. An empty prefix matches even at the
    // very end, while an offset outside the text gives false.
    const Case cases[] = {
        {"東京駅", "東京", 0, true},
        {"東京駅", "東京", 1, false},
        {"東京駅", "駅", 2, true},
        {"東京駅", "駅前", 2, false}, // runs past the end
        {"東京駅", "", 3, true},
        {"東京駅", "東", -1, false},
        {"東京駅", "東", 9, false},
        // the trail byte 0x5C of 表 is not a backslash character
        {"表", "\\", 0, false},
        {"表\\", "\\", 1, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.s.startsWith(c.prefix, c.offset), c.expect)
            << ::testing::PrintToString(c.prefix) << " at " << c.offset;
}

TEST(J_StringTest, IndexOf) {
    struct Case {
        J_String s;
        const char* str;
        int from, expect;
    };
    // The start position is itself searched, and a negative one means the beginning. Results are
    // character positions: in the row with ｱ and 表 the backslash is byte 3 but character 2.
    const Case cases[] = {
        {"ab\tcd", "\t", 2, 2},
        {"abcd", "\t", 2, -1},
        {"ab\tcd", "\t", 3, -1},
        {"東京駅", "駅", 0, 2},
        {"東京駅", "京駅", 0, 1},
        {"東京駅", "京駅前", 0, -1},
        {"東京駅", "", 1, 1},
        {"ｱ表\\", "\\", 0, 2}, // not the trail byte of 表
        {"a,b,c", ",", 2, 3},
        {"abc", "a", -3, 0},
        {JS({0x41, 0x2C, 0x00, 0x2C}), ",", 2, -1}, // nothing after the zero
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.s.indexOf(c.str, c.from), c.expect) << c.str << " from " << c.from;
        EXPECT_EQ(c.s.indexOf(J_String(c.str), c.from), c.expect);
    }
    EXPECT_EQ(J_String("x\ty").indexOf("\t"), 1);
}

TEST(J_StringTest, SubstringTrimAndCString) {
    const J_String s = "駅A";
    EXPECT_EQ(s.substring(1, 2), J_String("A"));
    EXPECT_EQ(s.substring(0, 1), J_String("駅"));
    EXPECT_EQ(s.substring(1), J_String("A"));
    EXPECT_EQ(s.substring(2), J_String());
    // An end before the start gives an empty string.
    EXPECT_EQ(s.substring(2, 1), J_String());
    EXPECT_EQ(s._toIndex(0), 0);
    // The first character takes two bytes, so character 1 starts at byte 2.
    EXPECT_EQ(s._toIndex(1), 2);
    EXPECT_EQ(s._toIndex(2), 3);
    // the rest of a name field comes along
    EXPECT_EQ(JS({0x89, 0x77, 0x41, 0, 0}).substring(1), JS({0x41, 0, 0}));

    EXPECT_EQ(J_String(" a ").trim(), J_String(" a "));

    const std::string cp = JS({0x89, 0x77, 0x41, 0, 0x42})._toCP();
    // The literal is split because a hex escape takes every hex digit that follows, and the A
    // would otherwise become part of \x77.
    EXPECT_EQ(cp, std::string("\x89\x77"
                              "A"));
    EXPECT_EQ(cp.c_str()[3], '\0');
}

TEST(J_StringTest, LeadByteTest) {
    struct Case {
        int byte;
        int zen;
    };
    // The values sit on both sides of each border of the lead byte ranges, 0x81 to 0x9F and 0xE0
    // to 0xFC. Between them lie the one-byte katakana. The cast makes values from 0x80 up
    // negative, so the test must also hold for signed bytes.
    const Case cases[] = {{0x00, 0}, {0x41, 0}, {0x80, 0}, {0x81, 1}, {0x9F, 1}, {0xA0, 0},
                          {0xA1, 0}, {0xDF, 0}, {0xE0, 1}, {0xFC, 1}, {0xFD, 0}, {0xFF, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(J_String::_isZen(static_cast<int8_t>(c.byte)), c.zen) << c.byte;
        EXPECT_EQ(PkL::isZen(static_cast<int8_t>(c.byte)), c.zen) << c.byte;
    }
}

TEST(IntegerTest, ParseIntReadsLikeAtoi) {
    struct Case {
        J_String s;
        int expect;
    };
    // Leading white space is skipped, one sign may follow, and reading stops at the first other
    // character, so a blank after the sign leaves 0. For the wrapping rows, 4294967297 is 2^32 + 1
    // and gives 1.
    const Case cases[] = {
        {"123", 123},
        {"  -42abc", -42},
        {"+7", 7},
        {"\t\n\v\f\r 9", 9},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"- 5", 0},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        // too many digits wrap modulo 2^32
        {"2147483648", INT_MIN},
        {"4294967297", 1},
        {"99999999999999999999", 1661992959}, // (10^20 - 1) mod 2^32
        {JS({0x31, 0x32, 0x00, 0x33}), 12},   // the text ends at the zero
        {"１２", 0},                          // full-width digits are not digits
    };
    for (const auto& c : cases)
        EXPECT_EQ(Integer::parseInt(c.s), c.expect) << ::testing::PrintToString(c.s);
}

} // namespace

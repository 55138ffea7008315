/*
 * Checks the encoding of single records: a name closed by a zero, a four-byte size counted in
 * bytes, then the elements, high byte first. The memory form is pinned to exact bytes, and the
 * stream form must then produce and accept the same ones. Bad input must leave both the target
 * array and the read position alone, so a caller can stop without half-read data.
 */
#include "persist/MainCanvasSave.h"
#include "persist/SaveImage.h"
#include "runtime/InputStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using B = std::vector<int8_t>;

B bytesOf(const std::string& s) {
    return B(s.begin(), s.end());
}

// An empty array still gets a full header: 14 letters, one zero and four size bytes make 19.
TEST(SaveRecordTest, EmptyArrayIsNameZeroAndSizeZero) {
    B out;
    EXPECT_EQ(SaveImage::encode(MTP(J_String("Rail-m_typ.bin"), std::vector<int8_t>()), out), 19);
    B want = bytesOf("Rail-m_typ.bin");
    want.insert(want.end(), {0, 0, 0, 0, 0});
    EXPECT_EQ(out, want);
    // Read back into an array that had grown meanwhile: it becomes empty.
    MTP rec(J_String("x"), std::vector<int8_t>{1, 2, 3});
    size_t pos = 0;
    std::string name;
    EXPECT_EQ(SaveImage::decode(out.data(), out.size(), pos, rec, name), 19);
    EXPECT_EQ(name, "Rail-m_typ.bin");
    EXPECT_TRUE(rec.sb->empty());
    EXPECT_EQ(pos, out.size());
}

// Sizes count bytes, not elements: two 16-bit values give 4. The -2 is stored as 0xFFFE, which
// reads as the bytes -1 and -2.
TEST(SaveRecordTest, ElementsAreBigEndianAndTheArrayTakesTheStoredLength) {
    B out;
    SaveImage::encode(MTP(J_String("a"), std::vector<int16_t>{0x0102, -2}), out);
    SaveImage::encode(MTP(J_String("b"), std::vector<int32_t>{0x01020304}), out);
    SaveImage::encode(MTP(J_String("c"), std::vector<int64_t>{1}), out);
    EXPECT_EQ(out, (B{'a', 0, 0, 0,   0, 4, 1, 2, -1, -2, 'b', 0, 0, 0, 0, 4, 1,
                      2,   3, 4, 'c', 0, 0, 0, 0, 8,  0,  0,   0, 0, 0, 0, 0, 1}));
    // Shared by the three reads below, so each starts where the last one ended: at 0, 10 and 20.
    size_t pos = 0;
    std::string name;
    MTP a(J_String(), std::vector<int16_t>(7, 9)); // longer than stored: replaced
    MTP b{J_String(), std::vector<int32_t>()};     // shorter: replaced
    MTP c(J_String(), std::vector<int64_t>{5});    // the same length: filled in place
    EXPECT_EQ(SaveImage::decode(out.data(), out.size(), pos, a, name), 10);
    EXPECT_EQ(SaveImage::decode(out.data(), out.size(), pos, b, name), 10);
    EXPECT_EQ(SaveImage::decode(out.data(), out.size(), pos, c, name), 14);
    EXPECT_EQ(*a.sw, (std::vector<int16_t>{0x0102, -2}));
    EXPECT_EQ(*b.sdw, (std::vector<int32_t>{0x01020304}));
    EXPECT_EQ(*c.sqw, (std::vector<int64_t>{1}));
}

// The array holds a 7 beforehand, so a decoder that cleared or resized it before finding the error
// would be caught.
TEST(SaveRecordTest, UnreadableRecordsLeaveTheArrayAlone) {
    struct Case {
        const char* what;
        B bytes;
    };
    const Case cases[] = {
        {"no name end", B{'a', 'b'}},
        {"no size", B{'a', 0, 0, 0}},
        {"negative size", B{'a', 0, -128, 0, 0, 0}},
        {"half an element", B{'a', 0, 0, 0, 0, 3, 1, 2, 3}},
        {"size past the data", B{'a', 0, 0, 0, 0, 8, 1, 2}},
        {"name too long",
         [] {
             B b(SaveImage::NAME_LIMIT + 2, 'n');
             b.push_back(0);
             return b;
         }()},
    };
    for (const Case& c : cases) {
        MTP rec(J_String(), std::vector<int16_t>{7});
        size_t pos = 0;
        std::string name;
        EXPECT_EQ(SaveImage::decode(c.bytes.data(), c.bytes.size(), pos, rec, name), -1) << c.what;
        EXPECT_EQ(*rec.sw, (std::vector<int16_t>{7})) << c.what;
        EXPECT_EQ(pos, 0u) << c.what;
    }
    // An empty name ends the record at once and keeps the array.
    const B empty{0, 9, 9};
    MTP rec(J_String(), std::vector<int16_t>{7});
    size_t pos = 0;
    std::string name;
    // Returns 0 rather than -1: an empty name marks the end of the data, not damage.
    EXPECT_EQ(SaveImage::decode(empty.data(), empty.size(), pos, rec, name), 0);
    EXPECT_EQ(*rec.sw, (std::vector<int16_t>{7}));
}

// Writes the record twice, once whole and once as name and array apart, and reads it back in both
// ways.
TEST(SaveRecordTest, StreamFormsMatchTheImage) {
    const MTP rec(J_String("Rail-m_iFY.bin"), std::vector<int32_t>{-1, 70000, 3});
    DataOutputStream dos;
    // An index of -1 writes the whole record in one call: 14 + 1 + 4 + 12 = 31 bytes.
    EXPECT_EQ(MainCanvasSave::SPWrite(dos, rec, -1), 14 + 1 + 4 + 12);
    MainCanvasSave::writeDOS(dos, rec.m_sName);
    MainCanvasSave::writeDOSAry(dos, rec);
    B image;
    SaveImage::encode(rec, image);
    B twice = image;
    twice.insert(twice.end(), image.begin(), image.end());
    EXPECT_EQ(dos.m_ca, twice);

    DataInputStream dis{InputStream(twice)};
    MTP back{J_String(), std::vector<int32_t>()};
    EXPECT_EQ(MainCanvasSave::SPRead(dis, back), 31);
    EXPECT_EQ(*back.sdw, *rec.sdw);
    // Takes the name and its closing zero, which leaves the stream at the size field, where
    // readDISAry has to start.
    EXPECT_EQ(MainCanvasSave::readDIS(dis).getBytes(), rec.m_sName.getBytes());
    MTP again(J_String(), std::vector<int32_t>{1});
    EXPECT_TRUE(MainCanvasSave::readDISAry(dis, again));
    EXPECT_EQ(*again.sdw, *rec.sdw);
    EXPECT_EQ(MainCanvasSave::SPRead(dis, again), -1) << "nothing left";
}

// Each call writes up to 32768 elements and returns the index to go on from. For 70000 elements
// that is 32768, then 65536, and after the last 4464 a 0.
TEST(SaveRecordTest, LongArraysGoInPiecesWithOneHeader) {
    std::vector<int16_t> a(70000);
    for (size_t i = 0; i < a.size(); i++)
        a[i] = static_cast<int16_t>(i * 7);
    const MTP rec(J_String("Route-m_sw.bin"), a);
    DataOutputStream dos;
    int64_t idx = 0;
    std::vector<int64_t> next;
    // The index 0 means both start and finished, so it can be tested only after a call.
    do {
        idx = MainCanvasSave::SPWrite(dos, rec, static_cast<int>(idx));
        next.push_back(idx);
    } while (idx != 0);
    EXPECT_EQ(next, (std::vector<int64_t>{32768, 65536, 0}));
    B whole;
    SaveImage::encode(rec, whole);
    EXPECT_EQ(dos.m_ca, whole);
}

} // namespace

/*
 * Pins down the byte format and the edge cases of streams held in memory, and how MTP reports its
 * size. An output stream without a file gathers its bytes in m_ca, which the tests compare with
 * expected bytes or feed to an input stream, so writer and reader are checked apart and against
 * each other. Running out of data shows as a smaller count or through isShort(), while a stream
 * with no buffer throws IOException.
 */
#include "runtime/ByteArrayInputStream.h"
#include "runtime/DataInputStream.h"
#include "runtime/DataOutputStream.h"
#include "runtime/EOFException.h"
#include "runtime/IOException.h"
#include "runtime/InputStream.h"
#include "runtime/MTP.h"
#include "runtime/OutputStream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Bytes = std::vector<int8_t>;

// Takes ints so that tests can write 0xFF; a braced list of int8_t would reject 255 as narrowing.
Bytes bytes(std::initializer_list<int> v) {
    Bytes b;
    for (int x : v)
        b.push_back(static_cast<int8_t>(x));
    return b;
}

TEST(Stream, NumbersAreWrittenMostSignificantByteFirst) {
    DataOutputStream dos;
    dos.writeByte(0x1FF); // only the low byte
    dos.writeShort(-2);
    dos.writeInt(0x01020304);
    dos.writeLong(1);
    dos.writeLong(INT64_MIN);
    // In order: FF for the byte, FF FE for the short, 1 2 3 4 for the int, seven zeros and 1, then
    // 80 and seven zeros. That makes 23 bytes with no padding between them.
    EXPECT_EQ(dos.m_ca, bytes({0xFF, 0xFF, 0xFE, 1,    2, 3, 4, 0, 0, 0, 0, 0,
                               0,    0,    1,    0x80, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(dos.checkError());
}

TEST(Stream, TypedReadsDecodeBigEndianAndRoundTrip) {
    DataOutputStream dos;
    const int64_t longs[] = {0, 1, -1, INT64_MIN, INT64_MAX, 0x0102030405060708};
    const int32_t ints[] = {0, -1, INT32_MIN, INT32_MAX, 0x01020304};
    for (int64_t v : longs)
        dos.writeLong(v);
    for (int32_t v : ints)
        dos.writeInt(v);
    dos.writeShort(0x8000);
    dos.writeByte(-128);
    DataInputStream dis(InputStream(dos.m_ca));
    for (int64_t v : longs)
        EXPECT_EQ(dis.readLong(), v);
    for (int32_t v : ints)
        EXPECT_EQ(dis.readInt(), v);
    // 0x8000 went in as a positive int and comes back as -32768, because the sign is taken from
    // bit 15.
    EXPECT_EQ(dis.readShort(), INT16_MIN);
    EXPECT_EQ(dis.readByte(), -128);
    EXPECT_FALSE(dis.isShort());

    DataInputStream fe(InputStream(bytes({0xFF, 0xFE})));
    EXPECT_EQ(fe.readShort(), -2);
}

TEST(Stream, ShortArraysTravelElementByElement) {
    OutputStream os;
    os.write(std::vector<int16_t>{0x0102, -2});
    EXPECT_EQ(os.m_ca, bytes({1, 2, 0xFF, 0xFE}));

    InputStream is(os.m_ca);
    std::vector<int16_t> v(2);
    // The result counts bytes, not elements.
    EXPECT_EQ(is.read(v), 4);
    EXPECT_EQ(v, (std::vector<int16_t>{0x0102, -2}));

    // Three bytes fill one element; the second keeps its value.
    InputStream odd(bytes({0x7F, 0xFF, 0x12}));
    std::vector<int16_t> w{5, 5};
    // The count includes the odd third byte: it is taken from the stream although no element
    // receives it.
    EXPECT_EQ(odd.read(w), 3);
    EXPECT_EQ(w, (std::vector<int16_t>{0x7FFF, 5}));
}

TEST(Stream, ReadReturnsWhatIsLeftAndZeroAtTheEnd) {
    InputStream is(bytes({1, 2, 3}));
    Bytes two(2), empty;
    EXPECT_EQ(is.read(empty), 0);
    EXPECT_EQ(is.read(two), 2);
    EXPECT_EQ(two, bytes({1, 2}));
    EXPECT_EQ(is.read(two), 1);
    EXPECT_EQ(two[0], 3);
    // The end is reported as 0, not as -1 or an exception.
    EXPECT_EQ(is.read(two), 0);
}

TEST(Stream, TypedReadPastTheEndGivesZeroAndSaysSo) {
    DataInputStream dis(InputStream(bytes({0x12, 0x34, 0x56})));
    EXPECT_EQ(dis.readShort(), 0x1234);
    EXPECT_FALSE(dis.isShort());
    EXPECT_EQ(dis.readInt(), 0); // one byte of four was there
    EXPECT_TRUE(dis.isShort());
    // The failed readInt() used up the 0x56 that was left; otherwise this would return 0x56.
    EXPECT_EQ(dis.readByte(), 0);
}

TEST(Stream, MemoryStreamWithoutBufferRaisesIOException) {
    InputStream none;
    Bytes b(1);
    EXPECT_THROW(none.read(b), IOException);
    EXPECT_THROW(none._getPtr(), IOException);
    // Nothing to read raises nothing.
    Bytes empty;
    EXPECT_EQ(none.read(empty), 0);
}

TEST(Stream, DataInputStreamTakesOverTheBufferAndStartsAtZero) {
    InputStream is(bytes({0, 0, 0, 7, 9}));
    Bytes skip(3);
    ASSERT_EQ(is.read(skip), 3);
    DataInputStream dis(is);
    // The bytes 0, 0, 0, 7 make 7 only when reading starts again at the front. From the old
    // position just 7 and 9 would be left.
    EXPECT_EQ(dis.readInt(), 7);
    EXPECT_EQ(dis.readByte(), 9);
    // The stream given up has no buffer of its own any more.
    EXPECT_THROW(is.read(skip), IOException);
}

TEST(Stream, ByteArrayInputStreamCopiesOnlyWhatLiesInTheArray) {
    const Bytes src = bytes({1, 2, 3, 4, 5});
    struct Case {
        int64_t off, len;
        Bytes want;
    };
    // The range is cut to the array at both ends: offset -2 with length 4 covers -2 to 1, so only
    // indexes 0 and 1 remain. With offset 2 and length INT64_MAX the end cannot be computed by
    // plain addition, as the sum overflows.
    const Case cases[] = {
        {1, 3, bytes({2, 3, 4})},
        {0, 5, src},
        {3, 10, bytes({4, 5})},
        {-2, 4, bytes({1, 2})},
        {5, 1, {}},
        {9, 1, {}},
        {1, 0, {}},
        {1, -4, {}},
        {INT64_MAX, INT64_MAX, {}},
        {2, INT64_MAX, bytes({3, 4, 5})},
        {INT64_MIN, INT64_MAX, {}},
    };
    for (const Case& c : cases) {
        ByteArrayInputStream is(src, c.off, c.len);
        EXPECT_EQ(is._getPtr(), c.want) << c.off << " " << c.len;
    }
    Bytes copy = src;
    ByteArrayInputStream is(copy, 0, 5);
    copy[0] = 99;
    // Changing the source afterwards leaves the stream's bytes alone.
    EXPECT_EQ(is._getPtr()[0], 1);
}

TEST(Stream, WriteOfARangeChecksTheRange) {
    const Bytes src = bytes({1, 2, 3, 4});
    OutputStream os;
    os.write(src, 1, 2);
    os.write(src, 0, 0);
    os.write(src, 3, -1);
    EXPECT_EQ(os.m_ca, bytes({2, 3}));
    EXPECT_FALSE(os.checkError());
    // Offset 3 with length 2 would need five bytes of four, and not even the one available byte is
    // written. An offset of INT64_MAX must be caught without overflowing offset + length.
    os.write(src, 3, 2);
    os.write(src, -1, 1);
    os.write(src, INT64_MAX, 1);
    EXPECT_EQ(os.m_ca, bytes({2, 3}));
    EXPECT_TRUE(os.checkError());
}

TEST(Stream, MtpSizeFollowsTheArrayItHolds) {
    // -1 means no array at all, as opposed to 0 for an array that is present but empty.
    EXPECT_EQ(MTP().size(), -1);
    EXPECT_EQ(MTP().elementSize(), 0);
    EXPECT_EQ(MTP("a", std::vector<int8_t>(3)).size(), 3);
    EXPECT_EQ(MTP("b", std::vector<int16_t>(5)).size(), 10);
    EXPECT_EQ(MTP("c", std::vector<int32_t>(5)).size(), 20);
    EXPECT_EQ(MTP("d", std::vector<int64_t>(5)).size(), 40);
    EXPECT_EQ(MTP("e", std::vector<int64_t>{}).size(), 0); // present but empty
    const MTP m("m_swa.bin", std::vector<int16_t>{1, 2});
    EXPECT_EQ(m.m_sName, J_String("m_swa.bin"));
    // Only the pointer matching the element type is set, here the one for int16_t.
    EXPECT_FALSE(m.sb || m.sdw || m.sqw);
    EXPECT_EQ(m.elementSize(), 2);
}

} // namespace

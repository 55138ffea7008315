/*
 * Builds small bitmap files in memory and checks what BMP makes of their bytes. Builder holds the
 * header values as plain fields; a test changes some of them, calls build(), and may then patch or
 * cut the finished bytes before handing them to BMP. The accessors are tried on whole and
 * shortened files, then check(), then decode(). The last two differ in scope: check() refuses
 * 4-bit depth, top-down rows and a 108-byte header, while decode() also reads 1, 4 and 16 bits and
 * either row order.
 */
#include "runtime/BMP.h"

#include "runtime/J_String.h"
#include "runtime/MsgText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Bytes = std::vector<int8_t>;

// A bitmap file built field by field.
struct Builder {
    // With these defaults the pixels begin at 14 + 40 + 256 * 4 = 1078 and the file is 1086 bytes
    // long, numbers that the tests below rely on.
    int width = 4, height = 2, bpp = 8, colours = 256;
    // Kept apart from colours so that a header can state 0 while the table still holds 256
    // entries.
    int64_t clrField = -1; // -1: the number of colours written
    uint32_t headerSize = 40, compression = 0;
    // Changes only the offset stated in the header; build() still puts the pixels right behind the
    // palette.
    int64_t offBits = -1;          // -1: right after the palette
    std::vector<uint32_t> palette; // 0xRRGGBB
    std::vector<uint32_t> masks;   // written after a 40-byte header
    // The length is not checked against the dimensions, which lets a test claim a huge image and
    // store a few bytes.
    Bytes pixels;                  // as stored; generated when empty

    // Writes the low n bytes of v, least significant first, so 1078 (0x436) becomes 36 04 00 00.
    // The vector must already reach at + n.
    static void le(Bytes& b, size_t at, uint64_t v, int n) {
        for (int i = 0; i < n; ++i)
            b[at + i] = static_cast<int8_t>(v >> (8 * i) & 255);
    }
    // Rows are rounded up to whole 32-bit words: 3 pixels of 24 bits are 72 bits, and (72 + 31) /
    // 32 * 4 gives 12 bytes.
    int64_t rowBytes() const { return (static_cast<int64_t>(width) * bpp + 31) / 32 * 4; }
    Bytes build() const {
        // The 12-byte header has 3-byte palette entries, 16-bit dimensions and no fields for
        // compression or colour count.
        const bool core = headerSize == 12;
        const size_t entry = core ? 3 : 4;
        // Masks push the palette and pixels back: three of them behind a 40-byte header, with no
        // colours, put the pixels at 14 + 40 + 12 = 66.
        const size_t table = 14 + headerSize + masks.size() * 4;
        const size_t bits = table + entry * static_cast<size_t>(colours);
        Bytes px = pixels;
        if (px.empty()) {
            // A negative height means top-down rows, so its magnitude gives the number of rows to
            // generate.
            px.resize(static_cast<size_t>(rowBytes() * (height < 0 ? -height : height)));
            for (size_t i = 0; i < px.size(); ++i)
                px[i] = static_cast<int8_t>(i * 13 + 1);
        }
        Bytes b(bits + px.size());
        b[0] = 'B';
        b[1] = 'M';
        le(b, 2, b.size(), 4);
        le(b, 10, offBits >= 0 ? static_cast<uint64_t>(offBits) : bits, 4);
        le(b, 14, headerSize, 4);
        if (core) {
            le(b, 18, static_cast<uint32_t>(width), 2);
            le(b, 20, static_cast<uint32_t>(height), 2);
            le(b, 22, 1, 2);
            le(b, 24, static_cast<uint32_t>(bpp), 2);
        } else {
            le(b, 18, static_cast<uint32_t>(width), 4);
            le(b, 22, static_cast<uint32_t>(height), 4);
            le(b, 26, 1, 2);
            le(b, 28, static_cast<uint32_t>(bpp), 2);
            le(b, 30, compression, 4);
            le(b, 46, static_cast<uint32_t>(clrField >= 0 ? clrField : colours), 4);
        }
        for (size_t i = 0; i < masks.size(); ++i)
            le(b, 14 + headerSize + 4 * i, masks[i], 4);
        for (int i = 0; i < colours; ++i) {
            // Entries the test did not name get i * 0x010203, so entry 2 is 0x020406 and entry 0
            // is black.
            const uint32_t c = i < static_cast<int>(palette.size()) ? palette[i] : 0x010203u * i;
            // Written low byte first, the colour lands as blue, green, red. A 4-byte entry keeps 0
            // in its last byte.
            le(b, table + entry * i, (c & 255) | (c >> 8 & 255) << 8 | (c >> 16 & 255) << 16, 3);
        }
        std::copy(px.begin(), px.end(), b.begin() + static_cast<std::ptrdiff_t>(bits));
        return b;
    }
};

// Takes its own copy, so the caller's bytes stay whole and calls can be nested to patch several
// places.
Bytes withByte(Bytes b, size_t at, int v) {
    b[at] = static_cast<int8_t>(v);
    return b;
}

TEST(Bmp, FieldsAtTheirOffsets) {
    Builder b;
    b.width = 64;
    b.height = 32;
    const BMP bmp(b.build());
    EXPECT_EQ(bmp.getWidth(), 64);
    EXPECT_EQ(bmp.getHeight(), 32);
    EXPECT_EQ(bmp.getBitsPixel(), 8);
    EXPECT_EQ(bmp.getClrUsed(), 256);
    EXPECT_EQ(bmp.getBitsOffset(), 1078);
    EXPECT_EQ(bmp.getBits(), bmp.m_sba.data() + 1078);
    EXPECT_EQ(bmp.getBitsSize(), 64u * 32u);
    EXPECT_EQ(bmp.getRowBytes(), 64);
    EXPECT_TRUE(bmp.check());

    // The most significant byte is signed, the others are not.
    Bytes raw = b.build();
    // FE FF FF FF reads as -2 and the two depth bytes FF FF as -1. The width bytes 80 00 must give
    // 128; a sign-extended low byte would make it negative.
    raw[22] = static_cast<int8_t>(0xFE);
    raw[23] = raw[24] = raw[25] = static_cast<int8_t>(0xFF);
    raw[28] = raw[29] = static_cast<int8_t>(0xFF);
    raw[18] = static_cast<int8_t>(0x80);
    raw[19] = 0;
    EXPECT_EQ(BMP(raw).getHeight(), -2);
    EXPECT_EQ(BMP(raw).getBitsPixel(), -1);
    EXPECT_EQ(BMP(raw).getWidth(), 128);
}

TEST(Bmp, PaletteEntriesInsideThePaletteOnly) {
    Builder b;
    b.colours = 4;
    b.palette = {0x000000, 0x123456, 0xABCDEF, 0xFFFFFF};
    BMP bmp(b.build());
    // Component 0 is blue, 1 green and 2 red, as stored: 0x123456 gives 0x56, 0x34, 0x12.
    EXPECT_EQ(bmp.getPalette(1, 0), 0x56);
    EXPECT_EQ(bmp.getPalette(1, 1), 0x34);
    EXPECT_EQ(bmp.getPalette(1, 2), 0x12);
    EXPECT_EQ(bmp.getPalette(2, 2), 0xAB);
    bmp.setPalette(3, 0x80C241);
    EXPECT_EQ(bmp.getPalette(3, 0), 0x41);
    EXPECT_EQ(bmp.getPalette(3, 1), 0xC2);
    EXPECT_EQ(bmp.getPalette(3, 2), 0x80);

    // Entries 4 and up are pixels, not colours: reading gives 0, writing leaves the pixels.
    const Bytes before = bmp.m_sba;
    bmp.setPalette(4, 0xFFFFFF);
    bmp.setPalette(-1, 0xFFFFFF);
    EXPECT_EQ(bmp.m_sba, before);
    // Entry 4 would start at 54 + 16 = 70, the first pixel, whose generated value is 1, so an
    // unbounded read would not return 0.
    EXPECT_EQ(bmp.getPalette(4, 0), 0);
    EXPECT_EQ(bmp.getPalette(-1, 0), 0);
    // Component 4 of entry 0 would be the blue of entry 1, 0x56, so the component needs a bound of
    // its own.
    EXPECT_EQ(bmp.getPalette(0, 4), 0);
}

TEST(Bmp, AccessorsStayInsideAShortFile) {
    const Bytes full = Builder().build();
    // The cuts leave nothing, only the signature, half the width field, part of the colour count,
    // part of the palette, and one byte less than the pixel offset.
    for (size_t n : {size_t{0}, size_t{2}, size_t{20}, size_t{47}, size_t{60}, size_t{1077}}) {
        BMP bmp(Bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n)));
        (void)bmp.getWidth();
        (void)bmp.getClrUsed();
        bmp.setPalette(255, 0xFFFFFF);
        for (int e = 0; e < 256; ++e)
            (void)bmp.getPalette(e, 2);
        if (n < 1078) {
            EXPECT_EQ(bmp.getBits(), nullptr) << n;
            EXPECT_EQ(bmp.getBitsSize(), 0u);
        }
        J_String why;
        EXPECT_FALSE(bmp.check(&why));
        EXPECT_GT(why.length(), 0);
    }
    // Bytes 48 and 49 are the upper half of the colour count, which becomes 0x7F000100. Four times
    // that no longer fits 32 bits, so the pixel offset must be computed wider.
    BMP huge(withByte(withByte(Builder().build(), 49, 0x7F), 48, 0)); // 2 billion colours
    EXPECT_EQ(huge.getBits(), nullptr);
    // The stated count allows entry 300, but it would lie at 54 + 1200 = 1254, beyond the 1086
    // bytes held.
    EXPECT_EQ(huge.getPalette(300, 0), 0);
}

TEST(Bmp, CheckRefusesWhatTheGameCannotReadAsItsOwn) {
    Builder b8;
    Builder b24;
    b24.bpp = 24;
    b24.colours = 0;
    Builder b32 = b24;
    b32.bpp = 32;
    EXPECT_TRUE(BMP(b8.build()).check());
    EXPECT_TRUE(BMP(b24.build()).check());
    EXPECT_TRUE(BMP(b32.build()).check());

    struct Case {
        Builder b;
        const char* why;
    };
    // Edits a copy of the builder, so each row starts from the same sound file and differs only in
    // what its lambda sets.
    auto with = [](Builder b, auto f) {
        f(b);
        return b;
    };
    const Case cases[] = {
        {with(b8,
              [](Builder& b) {
                  b.bpp = 4;
                  b.colours = 16;
              }),
         MsgText::kBmpDepth},
        {with(b8, [](Builder& b) { b.compression = 1; }), MsgText::kBmpCompressed},
        {with(b8, [](Builder& b) { b.height = -2; }), MsgText::kBmpTopDown},
        {with(b8,
              [](Builder& b) {
                  // Zero-width rows would generate no pixel bytes, so four are given by hand.
                  b.width = 0;
                  b.pixels = Bytes(4);
              }),
         MsgText::kBmpSize},
        {with(b8,
              [](Builder& b) {
                  // 40000 x 2 is a small image, so it is the single side that is refused. The
                  // 20000 x 20000 case below passes that limit and fails on the total. Both store
                  // eight bytes, so these reasons are reported ahead of truncation.
                  b.width = 40000;
                  b.pixels = Bytes(8);
              }),
         MsgText::kBmpSize},
        {with(b8,
              [](Builder& b) {
                  b.width = 20000;
                  b.height = 20000;
                  b.pixels = Bytes(8);
              }),
         MsgText::kBmpTooLarge},
        {with(b8, [](Builder& b) { b.colours = 0; }), MsgText::kBmpPalette},
        {with(b8, [](Builder& b) { b.offBits = 1078 + 4; }), MsgText::kBmpPalette},
        {with(b8,
              [](Builder& b) {
                  // The stated offset, 1146, equals 14 + 108 + 1024, where the pixels really are,
                  // which leaves the header size as the only cause.
                  b.headerSize = 108;
                  b.offBits = 54 + 68 + 1024;
              }),
         MsgText::kBmpHeader},
        {with(b24,
              [](Builder& b) {
                  b.width = 1000;
                  b.height = 1000;
                  b.pixels = Bytes(100);
              }),
         MsgText::kBmpTruncated},
    };
    // Comparing the reason as well shows that the file was refused for the intended fault and not
    // for some other one.
    for (const Case& c : cases) {
        J_String why;
        EXPECT_FALSE(BMP(c.b.build()).check(&why)) << c.why;
        EXPECT_EQ(why, J_String(c.why));
    }
    J_String why;
    EXPECT_FALSE(BMP(withByte(b8.build(), 0, 'P')).check(&why));
    EXPECT_EQ(why, J_String(MsgText::kBmpNotBmp));

    // Every cut of a sound file is refused.
    const Bytes full = b24.build();
    // Four 24-bit pixels fill 12 bytes without padding, so even the last of the 78 bytes belongs
    // to a pixel.
    for (size_t n = 0; n < full.size(); ++n)
        EXPECT_FALSE(
            BMP(Bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n))).check())
            << n;
}

TEST(Bmp, DecodeReadsEveryDepthEitherWayUp) {
    // 3 x 2, bottom row first, rows padded to 4 bytes.
    Builder b24;
    b24.width = 3;
    b24.bpp = 24;
    b24.colours = 0;
    b24.pixels = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0, 0, 0,  // bottom
                  0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0, 0, 0}; // top
    BMP::Picture p;
    ASSERT_TRUE(BMP(b24.build()).decode(p));
    EXPECT_EQ(p.width, 3);
    EXPECT_EQ(p.height, 2);
    // The result runs from the top row down, whatever the file order, and the stored 11 12 13
    // becomes 0x131211.
    EXPECT_EQ(p.pixels,
              (std::vector<uint32_t>{0x131211, 0x161514, 0x191817, 0x030201, 0x060504, 0x090807}));
    Builder down = b24;
    // The same bytes with a negative height: the row stored first is now the top one.
    down.height = -2;
    ASSERT_TRUE(BMP(down.build()).decode(p));
    EXPECT_EQ(p.pixels[0], 0x030201u);
    EXPECT_EQ(p.pixels[5], 0x191817u);

    struct Case {
        Builder b;
        std::vector<uint32_t> want;
    };
    Builder b1;
    b1.bpp = 1;
    b1.width = 10;
    b1.height = 1;
    b1.colours = 2;
    b1.palette = {0x000000, 0xFFFFFF};
    // The highest bit is the leftmost pixel: 0xA5 gives 1 0 1 0 0 1 0 1, and the top two bits of
    // 0xC0 give pixels nine and ten.
    b1.pixels = {static_cast<int8_t>(0xA5), static_cast<int8_t>(0xC0), 0, 0};
    Builder b4;
    b4.bpp = 4;
    b4.width = 3;
    b4.height = 1;
    b4.colours = 3;
    b4.palette = {0x112233, 0x445566, 0x778899};
    // The high half of a byte comes first, so 0x12 is index 1, then 2.
    b4.pixels = {0x12, 0x70, 0, 0}; // index 7 lies past the table: black
    Builder b8;
    b8.width = 2;
    b8.height = 1;
    b8.clrField = 0; // none given: the full 256 follow
    b8.palette = {0, 0xFF0000};
    b8.pixels = {1, 0, 0, 0};
    Builder b16;
    b16.bpp = 16;
    b16.width = 2;
    b16.height = 1;
    b16.colours = 0;
    // Read low byte first these are 0x7C00 and 0x001F. A full five bits, 31, must widen to 255.
    b16.pixels = {0x00, 0x7C, 0x1F, 0x00}; // 555: red, blue
    Builder b565 = b16;
    b565.compression = 3;
    b565.masks = {0xF800, 0x07E0, 0x001F};
    b565.pixels = {static_cast<int8_t>(0xE0), 0x07, 0x00, static_cast<int8_t>(0xF8)};
    Builder b32;
    b32.bpp = 32;
    b32.width = 1;
    b32.height = 1;
    b32.colours = 0;
    b32.compression = 3;
    b32.masks = {0x000000FF, 0x0000FF00, 0x00FF0000}; // red in the low byte
    // The fourth byte, 0x44, is covered by no mask and must not reach the result, 0x112233.
    b32.pixels = {0x11, 0x22, 0x33, 0x44};
    Builder core;
    core.headerSize = 12;
    core.width = 2;
    core.height = 1;
    core.colours = 2;
    core.palette = {0x0000FF, 0x00FF00};
    core.pixels = {1, 0, 0, 0};
    const Case cases[] = {
        {b1, {0xFFFFFF, 0, 0xFFFFFF, 0, 0, 0xFFFFFF, 0, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF}},
        {b4, {0x445566, 0x778899, 0}},
        {b8, {0xFF0000, 0}},
        {b16, {0xFF0000, 0x0000FF}},
        {b565, {0x00FF00, 0xFF0000}},
        {b32, {0x112233}},
        {core, {0x00FF00, 0x0000FF}},
    };
    for (const Case& c : cases) {
        BMP::Picture q;
        J_String why;
        ASSERT_TRUE(BMP(c.b.build()).decode(q, &why)) << c.b.bpp;
        EXPECT_EQ(q.pixels, c.want) << c.b.bpp;
    }
}

TEST(Bmp, DecodeRefusesBeforeAllocating) {
    BMP::Picture p;
    // Starts with stale pixels, so that finding it empty afterwards proves a refusal clears the
    // picture.
    p.pixels.resize(3);
    J_String why;
    Builder big;
    big.bpp = 24;
    big.colours = 0;
    big.width = 8000;
    big.height = 8000; // 64 million pixels claimed, a few bytes held
    big.pixels = Bytes(16);
    EXPECT_FALSE(BMP(big.build()).decode(p, &why));
    EXPECT_EQ(why, J_String(MsgText::kBmpTruncated));
    EXPECT_TRUE(p.pixels.empty());

    Builder rle;
    rle.compression = 1;
    EXPECT_FALSE(BMP(rle.build()).decode(p, &why));
    EXPECT_EQ(why, J_String(MsgText::kBmpCompressed));

    // A missing last padding is fine, a missing pixel is not.
    Builder b;
    b.bpp = 24;
    b.width = 3;
    b.height = 2;
    b.colours = 0;
    Bytes raw = b.build();
    // Each row is 9 bytes of pixels and 3 of padding. This drops the last row's padding; the next
    // resize takes the red of its last pixel.
    raw.resize(raw.size() - 3);
    EXPECT_TRUE(BMP(raw).decode(p));
    raw.resize(raw.size() - 1);
    EXPECT_FALSE(BMP(raw).decode(p));
    EXPECT_TRUE(p.pixels.empty());

    const Bytes full = Builder().build();
    // Steps of 7 sample headers, palette and pixels. 1078 is a multiple of 7, so one cut keeps the
    // whole palette and no pixel.
    for (size_t n = 0; n + 1 < full.size(); n += 7)
        EXPECT_FALSE(
            BMP(Bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n))).decode(p));
}

} // namespace

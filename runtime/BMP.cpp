/*
 * Reads a bitmap in two independent ways. The accessors pick fields and pixels out of the raw
 * bytes at fixed places, and check decides whether a file suits them. decode does not rely on
 * check: it works out header, masks, palette and pixel offset itself and turns the rows into
 * top-down colours. Multi-byte values are put together from u8, which gives 0 past the end, so a
 * cut-off file is only noticed by comparing sizes explicitly.
 */
#include "runtime/BMP.h"

#include "runtime/MsgText.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

namespace {

const char* const kShort = MsgText::kBmpShort;
const char* const kNotBmp = MsgText::kBmpNotBmp;
const char* const kHeader = MsgText::kBmpHeader;
const char* const kDepth = MsgText::kBmpDepth;
const char* const kCompressed = MsgText::kBmpCompressed;
const char* const kSize = MsgText::kBmpSize;
const char* const kTooLarge = MsgText::kBmpTooLarge;
const char* const kPalette = MsgText::kBmpPalette;
const char* const kTruncated = MsgText::kBmpTruncated;
const char* const kTopDown = MsgText::kBmpTopDown;

bool fail(J_String* why, const char* message) {
    if (why) *why = message;
    return false;
}

// A colour field of a bit mask scaled to 0 ... 255.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
    explicit Channel(uint32_t m) : mask(m) {
        if (m == 0) return;
        // Mask 0x03E0 gives shift 5 and 5 bits.
        shift = std::countr_zero(m);
        bits = std::popcount(m >> shift);
    }
    uint32_t operator()(uint32_t px) const {
        if (bits == 0) return 0;
        const uint32_t v = (px & mask) >> shift;
        // Wide fields keep their top eight bits. Narrow ones are stretched so that the largest
        // value reaches 255: of 5 bits, 31 gives 255 and 16 gives 131.
        if (bits >= 8) return (v >> (bits - 8)) & 255;
        return v * 255 / ((1u << bits) - 1);
    }
};

} // namespace

uint32_t BMP::u32(size_t at) const {
    return u8(at) | u8(at + 1) << 8 | u8(at + 2) << 16 | u8(at + 3) << 24;
}

uint32_t BMP::u16(size_t at) const {
    return u8(at) | u8(at + 1) << 8;
}

int BMP::field32(size_t at) const {
    return static_cast<int32_t>(u32(at));
}

int BMP::field16(size_t at) const {
    return static_cast<int16_t>(u16(at));
}

int BMP::getPalette(int n, int t) const {
    if (n < 0 || n >= getClrUsed() || t < 0 || t > 3) return 0;
    return static_cast<int>(u8(54 + 4 * static_cast<size_t>(n) + static_cast<size_t>(t)));
}

void BMP::setPalette(int n, int c) {
    if (n < 0 || n >= getClrUsed()) return;
    const size_t at = 54 + 4 * static_cast<size_t>(n);
    // Only the three colour bytes must exist; the reserved fourth is not written.
    if (at + 3 > m_sba.size()) return;
    m_sba[at] = static_cast<int8_t>(c & 255);
    m_sba[at + 1] = static_cast<int8_t>((c >> 8) & 255);
    m_sba[at + 2] = static_cast<int8_t>((c >> 16) & 255);
}

const int8_t* BMP::getBits() const {
    const int64_t at = getBitsOffset();
    // A negative colour count can put the offset below 0. An offset equal to the size passes and
    // leaves zero pixel bytes.
    if (at < 0 || static_cast<uint64_t>(at) > m_sba.size()) return nullptr;
    return m_sba.data() + at;
}

size_t BMP::getBitsSize() const {
    const int64_t at = getBitsOffset();
    if (at < 0 || static_cast<uint64_t>(at) > m_sba.size()) return 0;
    return m_sba.size() - static_cast<size_t>(at);
}

int64_t BMP::getRowBytes() const {
    const int64_t w = getWidth(), bpp = getBitsPixel();
    if (w <= 0 || bpp <= 0) return 0;
    // Rounds up to whole 32-bit units: 5 pixels of 24 bits are 120 bits, so 4 units or 16 bytes.
    return (w * bpp + 31) / 32 * 4;
}

bool BMP::check(J_String* why) const {
    // A short file is called cut short only if its first two bytes, when present, are "BM" (0x4D42
    // read little-endian).
    if (m_sba.size() < 54)
        return fail(why, m_sba.size() >= 2 && u16(0) != 0x4D42 ? kNotBmp : kShort);
    if (u8(0) != 'B' || u8(1) != 'M') return fail(why, kNotBmp);
    if (u32(14) != 40 || u16(26) != 1) return fail(why, kHeader);
    const int bpp = getBitsPixel();
    if (bpp != 8 && bpp != 24 && bpp != 32) return fail(why, kDepth);
    if (u32(30) != 0) return fail(why, kCompressed);
    const int64_t w = getWidth(), h = getHeight();
    // Tested before the general size check so that a top-down picture gets its own message.
    if (h < 0 && h >= -kMaxSide) return fail(why, kTopDown);
    if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) return fail(why, kSize);
    // Both sides are at most 32768 here, so the product fits easily; 8192 × 8192 is just allowed.
    if (w * h > kMaxPixels) return fail(why, kTooLarge);
    const int64_t clr = getClrUsed();
    // A count of 0 to 256 keeps the pixel offset between 54 and 1078, which the unsigned
    // comparisons below need.
    if (clr < 0 || clr > 256 || (bpp == 8 && clr == 0)) return fail(why, kPalette);
    // The game looks for the pixels right after the palette: the file must keep them there.
    if (u32(10) != static_cast<uint32_t>(getBitsOffset())) return fail(why, kPalette);
    if (static_cast<uint64_t>(getBitsOffset()) > m_sba.size()) return fail(why, kTruncated);
    if (getRowBytes() * h > static_cast<int64_t>(getBitsSize())) return fail(why, kTruncated);
    return true;
}

bool BMP::decode(Picture& out, J_String* why) const {
    // Cleared first, so every failing return leaves an empty picture.
    out = Picture();
    const size_t size = m_sba.size();
    if (size >= 2 && (u8(0) != 'B' || u8(1) != 'M')) return fail(why, kNotBmp);
    // 26 bytes are the 14-byte file header plus the smallest, 12-byte, picture header.
    if (size < 26) return fail(why, kShort);
    const uint32_t hs = u32(14);
    int64_t w = 0, h = 0;
    int bpp = 0, entry = 4;
    uint32_t comp = 0, clr = 0;
    if (hs == 12) { // the older header: 16-bit sizes, 3-byte palette entries
        w = u16(18);
        h = u16(20);
        bpp = static_cast<int>(u16(24));
        entry = 3;
    } else if (hs >= 40 && hs <= 4096) {
        w = field32(18);
        h = field32(22);
        bpp = static_cast<int>(u16(28));
        comp = u32(30);
        clr = u32(46);
    } else {
        return fail(why, kHeader);
    }
    // With the whole header present, the fields read above were real bytes and not zeros from past
    // the end.
    if (14 + static_cast<size_t>(hs) > size) return fail(why, kTruncated);
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return fail(why, kDepth);
    if (comp != 0 && !(comp == 3 && (bpp == 16 || bpp == 32))) return fail(why, kCompressed);
    // The height was widened to 64 bits, so even the lowest 32-bit value can be negated.
    const int64_t rows = std::llabs(h);
    if (w < 1 || h == 0 || w > kMaxSide || rows > kMaxSide) return fail(why, kSize);
    if (w * rows > kMaxPixels) return fail(why, kTooLarge);

    size_t tableEnd = 14 + static_cast<size_t>(hs);
    uint32_t masks[3] = {0, 0, 0};
    if (comp == 3) {
        // Right after the 40-byte header, or inside a longer one: the same place.
        if (54 + 12 > size) return fail(why, kTruncated);
        masks[0] = u32(54);
        masks[1] = u32(58);
        masks[2] = u32(62);
        // Only after a 40-byte header do the masks take room of their own and push the palette
        // back; a longer header already includes them.
        if (hs == 40) tableEnd += 12;
    } else if (bpp == 16) {
        // Without masks, 16-bit pixels are read as five bits each of red, green and blue.
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
    }
    std::vector<uint32_t> palette;
    if (bpp <= 8) {
        if (clr > 256) return fail(why, kPalette);
        size_t n = clr != 0 ? clr : size_t{1} << bpp;
        // Without a count the table is as long as the room before the pixels allows.
        const uint32_t given = u32(10);
        // With a 40-byte header and pixels at 118, the room is 64 bytes, so an 8-bit picture gets
        // 16 entries instead of 256.
        if (clr == 0 && given > tableEnd) n = std::min<size_t>(n, (given - tableEnd) / entry);
        if (tableEnd + n * entry > size) return fail(why, kTruncated);
        palette.resize(size_t{1} << bpp, 0); // indices past the table show black
        // The table may list more colours than the depth can index. A 1-bit picture with 16
        // entries loads two, yet tableEnd moves past all 16.
        for (size_t i = 0; i < n && i < palette.size(); ++i) {
            const size_t at = tableEnd + i * entry;
            palette[i] = u8(at + 2) << 16 | u8(at + 1) << 8 | u8(at);
        }
        tableEnd += n * entry;
    }
    uint64_t bits = u32(10);
    if (bits == 0) bits = tableEnd; // some writers leave the offset out
    // This must come before the next size test, whose unsigned size - bits would wrap if bits were
    // larger.
    if (bits < 26 || bits > size) return fail(why, bits > size ? kTruncated : kHeader);
    const uint64_t stride = (static_cast<uint64_t>(w) * bpp + 31) / 32 * 4;
    // The last row may go without its padding.
    const uint64_t last = (static_cast<uint64_t>(w) * bpp + 7) / 8;
    // Two rows of 5 pixels at 24 bits need 16 + 15 = 31 bytes.
    if (stride * (rows - 1) + last > size - bits) return fail(why, kTruncated);

    const Channel cr(masks[0]), cg(masks[1]), cb(masks[2]);
    Picture p;
    p.width = static_cast<int>(w);
    p.height = static_cast<int>(rows);
    p.pixels.resize(static_cast<size_t>(w * rows));
    for (int64_t r = 0; r < rows; ++r) {
        const size_t src = static_cast<size_t>(bits + stride * r);
        // A positive height means the bottom row is stored first, so of 10 rows the first read
        // goes to y = 9.
        const int64_t y = h > 0 ? rows - 1 - r : r;
        uint32_t* dst = p.pixels.data() + y * w;
        for (int64_t x = 0; x < w; ++x) {
            uint32_t c = 0;
            switch (bpp) {
            case 1:
                // The leftmost pixel is in the highest bit. The index cannot leave the palette,
                // which was sized to the full range of the depth.
                c = palette[u8(src + x / 8) >> (7 - x % 8) & 1];
                break;
            case 4:
                // Even x takes the high half of the byte, odd x the low half.
                c = palette[u8(src + x / 2) >> (x % 2 == 0 ? 4 : 0) & 15];
                break;
            case 8:
                c = palette[u8(src + x)];
                break;
            case 16: {
                const uint32_t v = u16(src + 2 * x);
                c = cr(v) << 16 | cg(v) << 8 | cb(v);
                break;
            }
            case 24: {
                const size_t at = src + 3 * x;
                c = u8(at + 2) << 16 | u8(at + 1) << 8 | u8(at);
                break;
            }
            default: {
                const size_t at = src + 4 * x;
                if (comp == 3) {
                    const uint32_t v = u32(at);
                    c = cr(v) << 16 | cg(v) << 8 | cb(v);
                } else {
                    // The fourth byte is dropped, which keeps the top byte of the result 0.
                    c = u8(at + 2) << 16 | u8(at + 1) << 8 | u8(at);
                }
            }
            }
            dst[x] = c;
        }
    }
    out = std::move(p);
    return true;
}

#pragma once
#include "runtime/J_String.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The bytes of a whole Windows bitmap file and the fields the game reads at fixed offsets:
// width at 18, height at 22, bits per pixel at 28, palette colours at 46, palette entries of
// 4 bytes (blue, green, red, reserved) from 54, pixel data after the palette.
//
// The accessors never read outside the bytes: a field past the end reads as 0, a palette
// entry outside the palette as 0, and getBits() is null when the pixel data would start past
// the end. check() says whether the file really is one the game can read this way; decode()
// reads any common uncompressed bitmap (such as an underlay picture the player chose).
class BMP {
public:
    std::vector<int8_t> m_sba;

    BMP() = default;
    explicit BMP(std::vector<int8_t> bytes) : m_sba(std::move(bytes)) {}

    // Little-endian, the most significant byte signed.
    int getWidth() const { return field32(18); }
    int getHeight() const { return field32(22); }
    int getBitsPixel() const { return field16(28); }
    int getClrUsed() const { return field32(46); }

    // Byte t (0 blue, 1 green, 2 red) of palette entry n, 0 ... 255.
    int getPalette(int n, int t) const;
    // Entry n becomes the colour 0xRRGGBB; nothing for an entry outside the palette.
    void setPalette(int n, int c);

    // Offset of the pixel data: 54 + 4 × palette colours.
    int64_t getBitsOffset() const { return 54 + 4 * static_cast<int64_t>(getClrUsed()); }
    // The pixel data, and how many bytes of the file follow from there.
    const int8_t* getBits() const;
    size_t getBitsSize() const;
    // Bytes of one pixel row, padded to 4; 0 for a width or depth that makes none.
    int64_t getRowBytes() const;

    // True when the file is an uncompressed 8-, 24- or 32-bit bitmap, stored bottom row
    // first, whose fields sit where the accessors look and whose pixel data lie wholly in the
    // file. Otherwise false and, with why, a message for the player.
    bool check(J_String* why = nullptr) const;

    // Every pixel as 0x00RRGGBB, rows top to bottom.
    struct Picture {
        int width = 0;
        int height = 0;
        std::vector<uint32_t> pixels;
    };
    // Reads 1-, 4-, 8-, 16-, 24- and 32-bit bitmaps without compression (16 and 32 also with
    // bit-field masks), stored either way up, with the older 12-byte header or the 40-byte one
    // and its longer successors. False with a message for the player when it cannot; out is
    // then empty. Nothing is allocated before the file is known to hold the picture.
    bool decode(Picture& out, J_String* why = nullptr) const;

    // Pictures larger than this many pixels are refused.
    static constexpr int64_t kMaxPixels = 64LL * 1024 * 1024;
    static constexpr int kMaxSide = 32768;
    // The largest file worth reading: the longest header and masks decode() takes, a full
    // palette and the largest picture at 32 bits a pixel. Readers refuse larger files unread.
    static constexpr int64_t MAX_FILE_BYTES = 14 + 4096 + 12 + 256 * 4 + kMaxPixels * 4;

private:
    int field32(size_t at) const;
    int field16(size_t at) const;
    uint32_t u32(size_t at) const;
    uint32_t u16(size_t at) const;
    uint32_t u8(size_t at) const { return at < m_sba.size() ? static_cast<uint8_t>(m_sba[at]) : 0; }
};

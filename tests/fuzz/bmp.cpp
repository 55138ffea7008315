// Bitmaps come from the player: underlay pictures, and resource files anyone can replace.
#include "runtime/BMP.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BMP bmp(std::vector<int8_t>(data, data + size));
    // The accessors the texture loader uses, on whatever the file holds.
    (void)bmp.getWidth();
    (void)bmp.getHeight();
    (void)bmp.getBitsPixel();
    for (int n = -1; n <= 256; ++n)
        (void)bmp.getPalette(n, n & 3);
    bmp.setPalette(size % 300, 0xFFFFFF);
    if (bmp.getBits() && bmp.getBits() + bmp.getBitsSize() != bmp.m_sba.data() + size)
        __builtin_trap();
    if (bmp.check()) {
        // What check passes, the loader may read whole: every row inside the file.
        if (bmp.getRowBytes() * bmp.getHeight() > static_cast<int64_t>(bmp.getBitsSize()))
            __builtin_trap();
    }
    BMP::Picture p;
    J_String why;
    if (bmp.decode(p, &why)) {
        if (p.width < 1 || p.height < 1 ||
            p.pixels.size() != static_cast<size_t>(p.width) * static_cast<size_t>(p.height))
            __builtin_trap();
        // No picture much larger than its file: at most 32 pixels a byte (1-bit rows).
        if (p.pixels.size() > 32 * size + 32) __builtin_trap();
    } else if (!p.pixels.empty() || why.length() == 0) {
        __builtin_trap();
    }
    return 0;
}

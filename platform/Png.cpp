/*
 * Streams a picture to disk through libpng, one converted row at a time. Failures go through one
 * helper that fills the optional reason and returns false; a failed write can leave a partial file
 * behind.
 */
#include "platform/Png.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

bool writePng(const std::string& path, const uint32_t* pixels, int width, int height, int stride,
              std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (width <= 0 || height <= 0) return fail("empty picture");
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return fail(path + ": " + std::strerror(errno));
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return fail("out of memory");
    }
    // Built before setjmp, so a jump back from libpng skips no construction or destruction of it.
    std::vector<png_byte> row(static_cast<size_t>(width) * 3);
    // libpng reports errors in the calls below by jumping back here with a nonzero result.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return fail(path + ": write failed");
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        // The stride counts pixels, not bytes.
        const uint32_t* src = pixels + static_cast<size_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            // 0x00112233 becomes the bytes 11 22 33.
            row[x * 3 + 0] = static_cast<png_byte>(src[x] >> 16);
            row[x * 3 + 1] = static_cast<png_byte>(src[x] >> 8);
            row[x * 3 + 2] = static_cast<png_byte>(src[x]);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered data may first fail to reach the disk here.
    if (std::fclose(f) != 0) return fail(path + ": " + std::strerror(errno));
    return true;
}

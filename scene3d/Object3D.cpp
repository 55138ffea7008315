/*
 * Turns a bitmap stream into an OpenGL texture whose sides are powers of two. A 24-bit image with
 * a transparent colour is rewritten with an alpha byte; other images are uploaded as they lie when
 * their rows are packed and the size fits, and through a padded copy when not. 8-bit images get
 * their colours and alpha from palette maps during the upload. The resulting name is handed to a
 * Texture, which owns it.
 */
#include "scene3d/Object3D.h"

#include "runtime/BMP.h"
#include "runtime/Exception.h"
#include "runtime/InputStream.h"
#include "scene3d/Texture.h"

#include <GL/gl.h>

#include <cstdint>
#include <cstring>

namespace {

// 100 gives 128, 64 stays 64, and anything up to 1 gives 1.
int powerOfTwoAtLeast(int v) {
    int p = 1;
    while (p < v)
        p <<= 1;
    return p;
}

// Rows of rowBytes each, stride apart in the bitmap, into a zero-filled picture of the
// texture's size: the bitmap's bottom row goes to texture row th - h, so a shorter image fills
// the top rows. Each row keeps its own start, whatever padding the bitmap's rows carry.
void placeRows(const uint8_t* bits, int64_t stride, size_t rowBytes, int h, uint8_t* dst,
               size_t dstRowBytes, int th) {
    for (int r = 0; r < h; ++r)
        std::memcpy(dst + static_cast<size_t>(th - h + r) * dstRowBytes, bits + stride * r,
                    rowBytes);
}

} // namespace

std::unique_ptr<Texture> Object3D::createInstance(InputStream* is) {
    static const std::vector<int> black{0, 0, 0};
    return createInstance(is, black, {});
}

std::unique_ptr<Texture> Object3D::createInstance(InputStream* is, const std::vector<int>& tc,
                                                  const std::vector<int>& cc) {
    if (!is) return nullptr;
    BMP bmp;
    try {
        bmp.m_sba = is->_getPtr();
    } catch (const Exception&) {
        return nullptr; // a missing or unreadable image leaves its texture out
    }
    if (!bmp.check()) return nullptr;
    const int w = bmp.getWidth(), h = bmp.getHeight(), bpp = bmp.getBitsPixel();
    const int tw = powerOfTwoAtLeast(w), th = powerOfTwoAtLeast(h);
    GLint most = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &most);
    // most stays 0 if the query writes nothing, and then every size is refused. The product is
    // taken in 64 bits because two large sides could overflow an int.
    if (tw > most || th > most || static_cast<int64_t>(tw) * th > BMP::kMaxPixels) return nullptr;

    const uint8_t* bits = reinterpret_cast<const uint8_t*>(bmp.getBits());
    const int64_t stride = bmp.getRowBytes();
    const bool keyed = tc.size() >= 3;
    const bool changed = keyed && cc.size() >= 6;
    const bool sameSize = tw == w && th == h;

    GLenum format = GL_BGR;
    GLint components = 3;
    size_t pixelBytes = 3;
    // 32-bit images keep their own alpha and ignore tc. 24-bit ones grow to four bytes a pixel
    // only when a colour is transparent, to make room for the alpha.
    if (bpp == 32) {
        format = GL_BGRA;
        components = 4;
        pixelBytes = 4;
    } else if (bpp == 8) {
        format = GL_COLOR_INDEX;
        components = 4;
        pixelBytes = 1;
    } else if (keyed) {
        format = GL_BGRA;
        components = 4;
        pixelBytes = 4;
    }
    const size_t rowBytes = static_cast<size_t>(w) * pixelBytes;
    const size_t texRowBytes = static_cast<size_t>(tw) * pixelBytes;

    // The picture as uploaded: the bitmap's own bytes when they already are, else a copy.
    std::vector<uint8_t> copy;
    const uint8_t* pixels = bits;
    if (bpp == 24 && keyed) {
        // The zeros make the padding transparent. With h = 100 and th = 128, bitmap row 0 lands in
        // texture row 28 and row 99 in 127, which is where v = 0 points once usedTextureCoords()
        // has flipped it.
        copy.assign(texRowBytes * th, 0);
        for (int r = 0; r < h; ++r) {
            const uint8_t* src = bits + stride * r;
            uint8_t* dst = copy.data() + static_cast<size_t>(th - h + r) * texRowBytes;
            for (int x = 0; x < w; ++x, src += 3, dst += 4) {
                const int b = src[0], g = src[1], red = src[2];
                dst[0] = src[0];
                dst[1] = src[1];
                dst[2] = src[2];
                // Both tests look at the source colour, stored blue, green, red, so a pixel that
                // cc changes into the transparent colour still stays opaque.
                dst[3] = red == tc[0] && g == tc[1] && b == tc[2] ? 0 : 255;
                if (changed && red == cc[0] && g == cc[1] && b == cc[2]) {
                    dst[0] = static_cast<uint8_t>(cc[5]);
                    dst[1] = static_cast<uint8_t>(cc[4]);
                    dst[2] = static_cast<uint8_t>(cc[3]);
                }
            }
        }
        pixels = copy.data();
    } else if (!sameSize || stride != static_cast<int64_t>(rowBytes)) {
        // The upload below expects rows without gaps, so padded rows are repacked even when the
        // size fits: 5 pixels of 24 bits fill 15 bytes of a 16-byte row. In an 8-bit picture the
        // added area shows palette entry 0.
        copy.assign(texRowBytes * th, 0);
        placeRows(bits, stride, rowBytes, h, copy.data(), texRowBytes, th);
        pixels = copy.data();
    }

    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // The matching pop puts the caller's unpack settings back. Alignment 1 and row length 0 mean
    // rows of exactly tw pixels, as texRowBytes assumes.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    if (bpp == 8) {
        GLfloat map[4][256];
        for (int n = 0; n < 256; ++n) {
            const int b = bmp.getPalette(n, 0), g = bmp.getPalette(n, 1), r = bmp.getPalette(n, 2);
            map[0][n] = r / 255.0f;
            map[1][n] = g / 255.0f;
            map[2][n] = b / 255.0f;
            // Transparency goes by colour, so each palette entry equal to tc becomes clear, not
            // just one index.
            map[3][n] = keyed && r == tc[0] && g == tc[1] && b == tc[2] ? 0.0f : 1.0f;
        }
        // Colour mapping would also run every later RGBA upload through these maps: it is
        // switched on for this one only.
        glPushAttrib(GL_PIXEL_MODE_BIT);
        glPixelMapfv(GL_PIXEL_MAP_I_TO_R, 256, map[0]);
        glPixelMapfv(GL_PIXEL_MAP_I_TO_G, 256, map[1]);
        glPixelMapfv(GL_PIXEL_MAP_I_TO_B, 256, map[2]);
        glPixelMapfv(GL_PIXEL_MAP_I_TO_A, 256, map[3]);
        // Without shift or offset, byte n looks up entry n of the maps.
        glPixelTransferi(GL_INDEX_SHIFT, 0);
        glPixelTransferi(GL_INDEX_OFFSET, 0);
        glPixelTransferi(GL_MAP_COLOR, GL_TRUE);
        glTexImage2D(GL_TEXTURE_2D, 0, components, tw, th, 0, format, GL_UNSIGNED_BYTE, pixels);
        glPopAttrib();
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, components, tw, th, 0, format, GL_UNSIGNED_BYTE, pixels);
    }
    glPopClientAttrib();
    glBindTexture(GL_TEXTURE_2D, 0);

    auto t = std::make_unique<Texture>();
    // From here the Texture deletes the name. It stores the padded size, not w and h, because v is
    // flipped against the full texture height.
    t->m_iTex = name;
    t->m_iTexW = tw;
    t->m_iTexH = th;
    return t;
}

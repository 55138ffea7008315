#pragma once
// A 64 × 64 off-screen OpenGL context for the scene classes, with bitmap files made in
// memory and OpenGL's feedback mode to see each vertex as drawn: window position, colour
// and texture coordinate after transforms, lighting and conversion.
#include "platform/EglContext.h"
#include "platform/Png.h"
#include "runtime/ByteArrayInputStream.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace scene3d_test {

constexpr int W = 64, H = 64;

// A Windows bitmap file: rows bottom-up, each padded to 4 bytes. px(x, y) gives the pixel of
// column x, row y counted from the top: 0xRRGGBB (24 bits), 0xAARRGGBB (32) or an index (8).
inline std::vector<int8_t> bitmap(int w, int h, int bpp,
                                  const std::function<uint32_t(int, int)>& px,
                                  const std::vector<uint32_t>& palette = {}) {
    const int stride = (w * bpp + 31) / 32 * 4;
    const int clr = bpp == 8 ? static_cast<int>(palette.size()) : 0;
    const int bits = 54 + 4 * clr;
    std::vector<int8_t> f(static_cast<size_t>(bits + stride * h), 0);
    auto put32 = [&](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            f[at + i] = static_cast<int8_t>(v >> (8 * i));
    };
    f[0] = 'B';
    f[1] = 'M';
    put32(2, static_cast<uint32_t>(f.size()));
    put32(10, static_cast<uint32_t>(bits));
    put32(14, 40);
    put32(18, static_cast<uint32_t>(w));
    put32(22, static_cast<uint32_t>(h));
    f[26] = 1;
    f[28] = static_cast<int8_t>(bpp);
    put32(46, static_cast<uint32_t>(clr));
    for (int n = 0; n < clr; ++n)
        put32(54 + 4 * n, palette[n] & 0xFFFFFF);
    for (int y = 0; y < h; ++y) {
        int8_t* row = f.data() + bits + static_cast<size_t>(h - 1 - y) * stride;
        for (int x = 0; x < w; ++x) {
            const uint32_t c = px(x, y);
            if (bpp == 8) {
                row[x] = static_cast<int8_t>(c);
            } else {
                const int n = bpp / 8;
                for (int i = 0; i < n; ++i)
                    row[x * n + i] = static_cast<int8_t>(c >> (8 * i)); // blue first
            }
        }
    }
    return f;
}

// One vertex as OpenGL's feedback mode reports it.
struct Seen {
    float x, y, z;    // window coordinates, y up from the bottom row
    float r, g, b, a; // colour after lighting
    float s, t;       // texture coordinate
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string err;
        if (!egl.create(W, H, &err)) GTEST_SKIP() << "no OpenGL here: " << err;
        glViewport(0, 0, W, H);
    }

    // The vertices of every polygon and line the call draws, in feedback order.
    static std::vector<Seen> feedback(const std::function<void()>& draw) {
        std::vector<GLfloat> buf(1 << 16);
        glFeedbackBuffer(static_cast<GLsizei>(buf.size()), GL_3D_COLOR_TEXTURE, buf.data());
        glRenderMode(GL_FEEDBACK);
        draw();
        const GLint n = glRenderMode(GL_RENDER);
        std::vector<Seen> out;
        auto vertex = [&](GLint& i) {
            const GLfloat* v = &buf[i];
            out.push_back({v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7] / v[10], v[8] / v[10]});
            i += 11;
        };
        for (GLint i = 0; i < n;) {
            const GLint token = static_cast<GLint>(buf[i++]);
            if (token == GL_POLYGON_TOKEN) {
                const GLint count = static_cast<GLint>(buf[i++]);
                for (GLint k = 0; k < count; ++k)
                    vertex(i);
            } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
                vertex(i);
                vertex(i);
            } else if (token == GL_PASS_THROUGH_TOKEN) {
                ++i;
            } else {
                vertex(i);
            }
        }
        return out;
    }
    // The seen vertex nearest to window position (x, y); fails the test when none is near.
    static Seen near(const std::vector<Seen>& seen, float x, float y) {
        const Seen* best = nullptr;
        float d = 1e30f;
        for (const Seen& s : seen) {
            const float e = std::hypot(s.x - x, s.y - y);
            if (e < d) {
                d = e;
                best = &s;
            }
        }
        EXPECT_LT(d, 0.01f) << "no vertex at " << x << ", " << y;
        return best ? *best : Seen{};
    }

    // Pixel (x, y) with y from the top row, as 0xRRGGBB.
    uint32_t at(int x, int y) const { return m_px[static_cast<size_t>(y) * W + x]; }
    void grab() { m_px = egl.readPixels(); }
    // The last grab, to look at: SENTO_BINARY_DIR/scene3d-NAME.png when run under ctest.
    void save(const std::string& name) const {
        const char* dir = std::getenv("SENTO_BINARY_DIR");
        const std::string path = std::string(dir ? dir : ".") + "/scene3d-" + name + ".png";
        std::string err;
        EXPECT_TRUE(writePng(path, m_px.data(), W, H, W, &err)) << err;
    }

    static bool enabled(GLenum cap) { return glIsEnabled(cap) == GL_TRUE; }
    static std::vector<float> floats(GLenum what, int n) {
        std::vector<float> v(static_cast<size_t>(n));
        glGetFloatv(what, v.data());
        return v;
    }

    EglContext egl;
    std::vector<uint32_t> m_px;
};

} // namespace scene3d_test

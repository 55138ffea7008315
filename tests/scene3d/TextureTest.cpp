// Bitmaps loaded as textures: sizes, placement, transparent colour, colour change, palettes,
// and the game's own resource images.
#include "SceneFixture.h"

#include "runtime/Connector.h"
#include "runtime/InputStream.h"
#include "runtime/MainCanvasFile.h"
#include "scene3d/Texture.h"

#include <GL/gl.h>

#include <memory>

namespace {

using namespace scene3d_test;

class TextureTest : public SceneTest {
protected:
    // Texel (x, y) of the texture, y from its bottom row, as 0xAARRGGBB.
    std::vector<uint32_t> texels(const Texture& t) {
        std::vector<uint32_t> out(static_cast<size_t>(t.m_iTexW) * t.m_iTexH);
        glBindTexture(GL_TEXTURE_2D, t.m_iTex);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, out.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        return out;
    }
    static GLint level(const Texture& t, GLenum what) {
        GLint v = 0;
        glBindTexture(GL_TEXTURE_2D, t.m_iTex);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, what, &v);
        glBindTexture(GL_TEXTURE_2D, 0);
        return v;
    }
    static std::unique_ptr<Texture> load(const std::vector<int8_t>& file,
                                         const std::vector<int>* tc = nullptr,
                                         const std::vector<int>& cc = {}) {
        ByteArrayInputStream is(file);
        return tc ? Object3D::createInstance(&is, *tc, cc) : Object3D::createInstance(&is);
    }
};

TEST_F(TextureTest, SidesGrowToPowersOfTwoAndThePictureFillsTheTopRows) {
    struct Case {
        int w, h, tw, th;
    };
    const Case cases[] = {{100, 64, 128, 64}, {64, 64, 64, 64}, {100, 40, 128, 64},
                          {1, 1, 1, 1},       {3, 5, 4, 8},     {2, 2, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        // Column x, row y from the top: a colour of its own, never black.
        auto px = [](int x, int y) { return 0x010101u + static_cast<uint32_t>(x << 16 | y << 8); };
        auto t = load(bitmap(c.w, c.h, 24, px));
        ASSERT_TRUE(t);
        EXPECT_NE(t->m_iTex, 0u);
        EXPECT_EQ(t->m_iTexW, c.tw);
        EXPECT_EQ(t->m_iTexH, c.th);
        EXPECT_EQ(level(*t, GL_TEXTURE_WIDTH), c.tw);
        EXPECT_EQ(level(*t, GL_TEXTURE_HEIGHT), c.th);
        const auto tex = texels(*t);
        // Every row lines up, padded rows of narrow bitmaps included.
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                ASSERT_EQ(tex[static_cast<size_t>(c.th - 1 - y) * c.tw + x], 0xFF000000u | px(x, y))
                    << x << ", " << y;
        // Room left over is clear.
        if (c.tw > c.w) {
            EXPECT_EQ(tex[static_cast<size_t>(c.th - 1) * c.tw + c.w], 0u);
        }
        if (c.th > c.h) {
            EXPECT_EQ(tex[0], 0u);
        }
    }
}

TEST_F(TextureTest, TheTransparentColourIsCutAndTheColourChangeApplied) {
    // Left column black, then (10, 20, 30), then (200, 0, 200), then grey.
    auto px = [](int x, int) -> uint32_t {
        const uint32_t c[] = {0x000000, 0x0A141E, 0xC800C8, 0x808080};
        return c[x];
    };
    const auto file = bitmap(4, 1, 24, px);
    auto row = [&](const Texture& t) {
        const auto tex = texels(t);
        return std::vector<uint32_t>(tex.begin(), tex.begin() + 4);
    };
    // Black by default: cut away; the rest opaque.
    auto t = load(file);
    ASSERT_TRUE(t);
    EXPECT_EQ(row(*t), (std::vector<uint32_t>{0x00000000, 0xFF0A141E, 0xFFC800C8, 0xFF808080}));
    // Another transparent colour and a colour change.
    const std::vector<int> magenta = {200, 0, 200};
    t = load(file, &magenta, {10, 20, 30, 1, 2, 3});
    EXPECT_EQ(row(*t), (std::vector<uint32_t>{0xFF000000, 0xFF010203, 0x00C800C8, 0xFF808080}));
    // No transparent colour: an opaque colour texture, and no colour change either.
    const std::vector<int> none;
    t = load(file, &none, {10, 20, 30, 1, 2, 3});
    EXPECT_EQ(level(*t, GL_TEXTURE_ALPHA_SIZE), 0);
    EXPECT_EQ(row(*t), (std::vector<uint32_t>{0xFF000000, 0xFF0A141E, 0xFFC800C8, 0xFF808080}));
}

TEST_F(TextureTest, PalettedAndAlphaBitmaps) {
    const std::vector<uint32_t> palette = {0x000000, 0xFF0000, 0x00FF00, 0x123456};
    auto idx = [](int x, int y) { return static_cast<uint32_t>((x + y) % 4); };
    auto t = load(bitmap(4, 2, 8, idx, palette));
    ASSERT_TRUE(t);
    auto tex = texels(*t);
    // Top row (texture row 1): entries 0 1 2 3; entry 0 is the transparent black.
    EXPECT_EQ(std::vector<uint32_t>(tex.begin() + 4, tex.begin() + 8),
              (std::vector<uint32_t>{0x00000000, 0xFFFF0000, 0xFF00FF00, 0xFF123456}));
    EXPECT_EQ(tex[0], 0xFFFF0000u);
    // The colour mapping was for that upload only: a later one keeps its colours.
    GLboolean mapped = GL_TRUE;
    glGetBooleanv(GL_MAP_COLOR, &mapped);
    EXPECT_FALSE(mapped);
    GLint align = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &align);
    EXPECT_EQ(align, 4);
    auto plain = load(bitmap(4, 1, 24, [](int, int) { return 0x336699u; }));
    EXPECT_EQ(texels(*plain)[0], 0xFF336699u);
    // Without a transparent colour every entry is opaque.
    const std::vector<int> none;
    t = load(bitmap(4, 2, 8, idx, palette), &none);
    EXPECT_EQ(texels(*t)[4], 0xFF000000u);

    // 32 bits a pixel: as stored, alpha included.
    t = load(bitmap(2, 1, 32, [](int x, int) { return x == 0 ? 0x80102030u : 0xFF405060u; }));
    ASSERT_TRUE(t);
    tex = texels(*t);
    EXPECT_EQ(tex[0], 0x80102030u);
    EXPECT_EQ(tex[1], 0xFF405060u);
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
}

TEST_F(TextureTest, WhatIsNoBitmapGivesNoTexture) {
    EXPECT_FALSE(Object3D::createInstance(nullptr));
    std::vector<int8_t> file = bitmap(4, 4, 24, [](int, int) { return 0xFFFFFFu; });
    EXPECT_TRUE(load(file));
    std::vector<int8_t> cut(file.begin(), file.end() - 10);
    EXPECT_FALSE(load(cut));
    std::vector<int8_t> text = {'h', 'e', 'l', 'l', 'o'};
    EXPECT_FALSE(load(text));
    EXPECT_FALSE(load(bitmap(4, 4, 16, [](int, int) { return 0u; })));
    // A resource that is not there: its stream fails to read.
    InputStream missing = Connector::openInputStream("resource:///no_such.bmp");
    EXPECT_FALSE(Object3D::createInstance(&missing));
    // Larger than the context's textures.
    GLint most = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &most);
    if (most < 32768) {
        EXPECT_FALSE(load(bitmap(most + 1, 1, 8, [](int, int) { return 0u; }, {0})));
    }
}

TEST_F(TextureTest, TheGameImagesLoadWithBlackCutAway) {
    const char* bin = std::getenv("SENTO_BINARY_DIR");
    const std::string root = bin ? std::string(bin) : MainCanvasFile::programDir() + "/..";
    Connector::setResourceDir(root + "/app/resource");
    const char* names[] = {"road_h.bmp", "road_l.bmp",  "road_t.bmp",  "road_c.bmp", "house1.bmp",
                           "house3.bmp", "office2.bmp", "office3.bmp", "tanbo.bmp",  "platform.bmp",
                           "t_110.bmp",  "t_205.bmp",   "t_E231.bmp"};
    for (const char* name : names) {
        InputStream is =
            Connector::openInputStream(J_String((std::string("resource:///") + name).c_str()));
        ASSERT_TRUE(is.isOpen()) << name << " is missing: build the sento_resources target";
        const BMP bmp(is._getPtr());
        auto t = Object3D::createInstance(&is);
        ASSERT_TRUE(t) << name;
        EXPECT_EQ(t->m_iTexW, bmp.getWidth()) << name;
        EXPECT_EQ(t->m_iTexH, bmp.getHeight()) << name;
        BMP::Picture pic;
        ASSERT_TRUE(bmp.decode(pic));
        const auto tex = texels(*t);
        for (int y = 0; y < pic.height; ++y)
            for (int x = 0; x < pic.width; ++x) {
                const uint32_t c = pic.pixels[static_cast<size_t>(y) * pic.width + x];
                const uint32_t want = c == 0 ? 0 : 0xFF000000u | c;
                ASSERT_EQ(tex[static_cast<size_t>(pic.height - 1 - y) * pic.width + x], want)
                    << name << " " << x << ", " << y;
            }
    }
    Connector::setResourceDir("");
}

} // namespace

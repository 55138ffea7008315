/*
 * Draws through Graphics_GL into a 64 x 64 EGL context and checks the pixels read back. Each test
 * draws between lock and unlock(true) and calls readPixels only afterwards.
 */
#include "platform/EglContext.h"
#include "ui/DJFont.h"
#include "ui/Frame.h"
#include "ui/Graphics_GL.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

namespace {

class GraphicsGLTest : public ::testing::Test {
protected:
    static constexpr int W = 64, H = 64;
    void SetUp() override {
        std::string err;
        if (!egl.create(W, H, &err)) GTEST_SKIP() << "no OpenGL here: " << err;
        // The glyph table is static while each test has its own context. Display lists belong to a
        // context, so numbers from an earlier one must not be reused.
        Graphics_GL::forgetGlyphs();
        Frame::m_iSizeX = W;
        Frame::m_iSizeY = H;
        g._wm_size(H, W);
        glViewport(0, 0, W, H);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Pixels are stored row by row from the top, hence y * W + x.
    uint32_t at(const std::vector<uint32_t>& px, int x, int y) { return px[y * W + x]; }
    EglContext egl;
    Graphics_GL g;
};

} // namespace

TEST_F(GraphicsGLTest, RectangleEdgesRunFromTenToFifteen) {
    g.lock();
    g.setColor(Graphics::getColorOfRGB(255, 255, 255));
    g.drawRect(10, 10, 5, 5);
    g.unlock(true);
    auto px = egl.readPixels();
    // Row 12 lies between the top and bottom edges, so it crosses only the two upright ones.
    const int mid = 12;
    EXPECT_EQ(at(px, 10, mid), 0xFFFFFFu);
    EXPECT_EQ(at(px, 15, mid), 0xFFFFFFu);
    EXPECT_EQ(at(px, 9, mid), 0u);
    EXPECT_EQ(at(px, 16, mid), 0u);
    EXPECT_EQ(at(px, 12, mid), 0u); // a frame, not a fill
}

TEST_F(GraphicsGLTest, LaterPrimitivesCoverEarlierOnesAndColoursSwapBytes) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    g.lock();
    EXPECT_EQ(g.m_iDSCnt, -500);
    g.setColor(Graphics::getColorOfRGB(255, 0, 0));
    g.fillRect(0, 0, 32, 32);
    g.setColor(Graphics::getColorOfRGB(0, 0, 255));
    g.fillRect(8, 8, 32, 32);
    // Each filled rectangle moves the counter up by one, and unlock sets it back to -500.
    EXPECT_EQ(g.m_iDSCnt, -498);
    g.unlock(true);
    EXPECT_EQ(g.m_iDSCnt, -500);
    auto px = egl.readPixels();
    glDisable(GL_DEPTH_TEST);
    EXPECT_EQ(at(px, 4, 4), 0xFF0000u);
    // Both rectangles cover (20, 20); under GL_LESS the later one shows only if it is drawn
    // nearer.
    EXPECT_EQ(at(px, 20, 20), 0x0000FFu);
}

TEST_F(GraphicsGLTest, GlyphListsAreMadeOnceAndDrawInk) {
    // getFont takes its size from the Frame fields, so they are enlarged for this call only and
    // then match the surface again.
    Frame::m_iSizeX = Frame::m_iSizeY = 200;
    DJFont f = DJFont::getFont(DJFont::SIZE_MEDIUM); // 200 / 20 × 2 = 20 px
    Frame::m_iSizeX = W;
    Frame::m_iSizeY = H;
    ASSERT_GT(f.getHeight(), 0);
    g.setFont(f);
    g.lock();
    g.setColor(Graphics::getColorOfRGB(255, 255, 255));
    // The literal is split because the A would otherwise be read as another hex digit of \x8C.
    g.drawString("\x93\x8C"
                 "A",
                 2, 2); // 東A
    unsigned east = Graphics_GL::m_glia[0x938C];
    unsigned a = Graphics_GL::m_glia[0x41];
    EXPECT_NE(east, 0u);
    EXPECT_NE(a, 0u);
    g.drawString("A", 2, 30);
    EXPECT_EQ(Graphics_GL::m_glia[0x41], a);
    g.drawString("B", 2, H); // below the bottom edge: skipped, no list made
    EXPECT_EQ(Graphics_GL::m_glia[0x42], 0u);
    g.unlock(true);
    auto px = egl.readPixels();
    // Only the first 22 rows and columns are counted, which leaves out both letters A, at x 22 and
    // at y 30.
    int ink = 0;
    for (int y = 0; y < 2 + f.getHeight(); ++y)
        for (int x = 0; x < 2 + f.getHeight(); ++x)
            ink += at(px, x, y) != 0;
    EXPECT_GT(ink, 40); // 東 in its 20 × 20 cell
}

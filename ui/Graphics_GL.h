#pragma once
#include "ui/Graphics.h"

class HostWindow;

// The same drawing calls through OpenGL, for the text and panels over the 3D views. Each
// primitive lies nearer than the one before, so later ones cover earlier ones under the depth
// test; a frame has room for 500 of them in front of the scene.
class Graphics_GL : public Graphics {
public:
    HostWindow* m_hGL = nullptr;   // the window whose GL context is current (set by the host)
    int m_iDSCnt = -500;           // depth of the next primitive
    static unsigned m_glia[65535]; // display list of each character code, 0 = not made yet

    void drawLine(int x1, int y1, int x2, int y2) override;
    using Graphics::drawLine;
    void drawRect(int x, int y, int w, int h) override;
    void drawString(const char* s, int x, int y) override;
    using Graphics::drawString;
    void fillRect(int x, int y, int w, int h) override;
    void lock() override;
    void unlock(bool forced) override;

    // The lists belong to one GL context; a new context starts without them.
    static void forgetGlyphs();

private:
    void begin2D();
    unsigned glyphList(uint16_t code);
};

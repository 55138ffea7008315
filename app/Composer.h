#pragma once
#include "platform/PresentTarget.h"
#include "platform/Raster.h"

class HostWindow;
class MainCanvas;

// Puts the child windows over the controller's picture on its way to the window: today the
// text entry box. The controller's back buffer itself is never drawn on, so its content
// survives from one paint to the next.
class Composer : public PresentTarget {
public:
    void attach(HostWindow* window, MainCanvas* mc) {
        m_window = window;
        m_mc = mc;
    }
    void present(const uint32_t* pixels, int width, int height, int stride) override;
    // Shows the last picture again with the box as it is now (typing needs no game paint).
    void represent();

private:
    HostWindow* m_window = nullptr;
    MainCanvas* m_mc = nullptr;
    Raster m_last;
    Raster m_out;
    bool m_haveLast = false;
};

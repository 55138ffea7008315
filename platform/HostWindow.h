#pragma once
#include "platform/PresentTarget.h"

// What the controller may ask of the window it lives in. The SDL window and the headless
// host both provide it.
class HostWindow : public PresentTarget {
public:
    // Ask for a paint; the host paints on its next turn (the client area is never erased).
    virtual void invalidate() = 0;
    // End the program after the controller agreed to close.
    virtual void destroy() = 0;
    // The one-line text entry box shows or hides its caret and IME candidate window here.
    virtual void textInputOn(int x, int y, int w, int h) = 0;
    virtual void textInputOff() = 0;
    // Make the GL context current, set the viewport and clear, as a resize does.
    virtual void prepareGL(int width, int height) = 0;
    // Show the GL back buffer (the overlay of the 3D views has drawn into it).
    virtual void swapGL() = 0;
    virtual void beep() {}
    // Keeps the desktop from thinking the window hangs while one long tick runs.
    virtual void pump() {}
};

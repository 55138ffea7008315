#pragma once
#include "runtime/J_String.h"
#include "ui/Frame.h"
#include "ui/Graphics.h"
#include "ui/Graphics_GL.h"
#include "ui/TextEntryBox.h"

#include <cstdint>

class HostWindow;

// Base of the controller: the two drawing surfaces, the raw key counts the host writes, the
// mapping of keys to the game's key bits, and the one-line text entry box.
class Canvas : public Frame {
public:
    HostWindow* m_hWnd = nullptr;
    void* m_hInstance = nullptr;
    Graphics m_g;
    Graphics_GL m_gl;
    uint8_t m_btaKey[512] = {};
    TextEntryBox m_ime;

    static Canvas* m_this; // receives the entered text

    Canvas() = default;
    ~Canvas() override;

    Graphics& getGraphics() { return m_gl; }
    void repaint();
    int getKeypadState() const;
    // Opens the entry box over the top tenth of the client area, showing `text` for editing.
    void imeOn(const J_String& text, int displayMode, int inputMode);
    static void callbackIME(const char* s);
    void _wm_size(int y, int x);

    virtual void processIMEEvent(const char* /*text*/) {}
};

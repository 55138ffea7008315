#pragma once
#include "runtime/J_String.h"
#include "runtime/MainCanvasMath.h"
#include "runtime/MainCanvasText.h"
#include "runtime/Words.h"
#include "ui/Canvas.h"
#include "ui/DJFont.h"

#include <cstdint>

// The one game controller. The host writes input into its fields, calls wm_timer about every
// millisecond, and paint when a repaint was asked for.
//
// Until the title and play states exist the controller shows a test card of the drawing
// surfaces and of the input it receives.
class MainCanvas : public Canvas, public MainCanvasText, public MainCanvasMath {
public:
    // text entry: 0 none, 1 requested (initial text in m_sIME), 2 box open, 3 text delivered
    static int m_b2IME;
    static J_String m_sIME;

    // settings and state words, shared with Sub (names in runtime/Words.h)
    int8_t m_sba[kSbaLength] = {};
    int16_t m_swa[kSwaLength] = {};
    int32_t m_sdwa[kSdwaLength] = {};
    int64_t m_la[kLaLength] = {};
    int64_t m_lMCZ = 0;

    int m_iState = 0;
    bool m_b3DView = false; // started as the viewer of a terrain file
    int m_i3DView = 0;      // object of the viewer's feed that the view follows

    // written by the host
    int m_iPutChar = 0;
    int m_iMouseX = 0, m_iMouseY = 0;
    int m_iMouseL = 0, m_iMouseR = 0, m_iMouseM = 0;
    int m_iMouseWheel = 0;
    bool m_bMouseMove = false;
    bool m_bForceNextFrame = false;
    bool m_bRepaint = true;
    J_String m_sCopyData;

    // frame and paint
    uint32_t m_dwCount = 0;
    bool m_bWM_TIMER = false;
    bool m_bWaitingPaint = false;
    bool m_bPaint = false;
    bool m_bNextFrame = false;
    uint32_t m_dwPaintTime = 0;

    DJFont m_fontM, m_fontS, m_fontT;
    J_String m_sCSV, m_sDXF, m_sXML;

    MainCanvas();

    void setStartFile(const J_String& csv, const J_String& dxf, const J_String& xml);
    void wm_timer();
    void paint(Graphics& g);
    bool initFont();
    void wm_size();
    // True when the window may close now.
    bool wm_destroy();
    void processIMEEvent(const char* text) override;

    // test card
    int m_iFrames = 0;
    J_String m_sEntered;

private:
    void frame();
    void paintCard(Graphics& g);
    void paintCardGL(Graphics& g);
    bool m_bEnterHeld = false;
    bool m_bGHeld = false;
};

/*
 * Turns driver events into numbered window messages and lets them drive a single controller, much
 * as a Win32 window procedure does. dispatchHostEvent picks the procedure: key presses go to the
 * entry box while it is open and otherwise to WndProc, which mostly records input in the
 * controller's fields and forces a frame. The game itself advances in the Timer message, and Paint
 * draws through the composer or through the GL canvas. The globals g_mcp and g_owner tie these
 * steps together, so a window must send Create before its other messages have a controller to act
 * on.
 */
#include "app/Host.h"

#include "app/Composer.h"
#include "app/CopyData.h"
#include "app/MainCanvas.h"
#include "platform/Cp932.h"
#include "platform/HostEvent.h"
#include "platform/HostWindow.h"
#include "world/Map.h"

MainCanvas* g_mcp = nullptr;
HostWindow* g_hWnd = nullptr;
int g_bPaint = 0;
std::string g_sCSV, g_sDXF, g_sXML;

namespace {

Composer g_composer;
const HostWindow* g_owner = nullptr; // the window that made g_mcp

// The mask keeps twelve bits, so the index can reach 4095; WndProc compares it with 512 before
// using it as a position in m_btaKey.
int keyIndex(intptr_t lParam) {
    return static_cast<int>((lParam >> 16) & 0xFFF);
}

void onCopyData(const char* block) {
    MainCanvas& mc = *g_mcp;
    CopyDataResult r = parseCopyData(block, mc.m_i3DView, mc.m_sba[5], Map::m_ms);
    mc.m_sCopyData = J_String(r.objects.c_str());
    // Time, position and heading are copied only when the parser flagged them, so a block that
    // lacks one leaves the present value alone, while the object text above is replaced every
    // time.
    if (r.hasTime) mc.m_la[0] = r.time;
    if (r.moveView) {
        mc.m_lMCZ = r.mcz;
        mc.m_la[15] = r.ry;
        mc.m_la[16] = r.rx;
    }
    if (r.setHeading) mc.m_swa[3] = static_cast<int16_t>(r.heading);
}

// A long step inside one tick (building a game, the stage lead-in) shows its progress.
void progressPaint() {
    // Called from inside a tick that has not yet returned to the driver's loop, so the window is
    // pumped by hand before the picture is drawn. Paint's g_bPaint flag drops the call if a
    // picture is already being drawn.
    if (!g_hWnd || !g_mcp) return;
    g_hWnd->pump();
    WndProc(g_hWnd, Msg::Paint, 0, 0);
}

} // namespace

bool ownsController(const HostWindow* window) {
    return g_mcp && window && g_owner == window;
}

// Only the owner can delete, so a null window or a second call returns false and changes nothing.
// Clearing both globals lets WndProc accept a Create from any window afterwards.
bool destroyController(const HostWindow* window) {
    if (!ownsController(window)) return false;
    delete g_mcp;
    g_mcp = nullptr;
    g_owner = nullptr;
    return true;
}

intptr_t WndProc(HostWindow* window, unsigned msg, uintptr_t wParam, intptr_t lParam) {
    // This stands before g_hWnd is written; otherwise a second window would become the target of
    // the first one's progress pictures.
    if (g_mcp && g_owner != window) return msg == Msg::Create ? -1 : 0;
    g_hWnd = window;
    if (g_mcp) g_mcp->m_hWnd = window;
    switch (msg) {
    case Msg::Create:
        // The old controller goes before the new one is built, because constructor and destructor
        // write the same static hooks.
        destroyController(window);
        g_mcp = new MainCanvas();
        g_owner = window;
        g_mcp->m_hWnd = window;
        MainCanvas::s_progressPaint = progressPaint;
        g_mcp->setStartFile(J_String(g_sCSV.c_str()), J_String(g_sDXF.c_str()),
                            J_String(g_sXML.c_str()));
        return 0;
    case Msg::Destroy:
        window->destroy();
        return 0;
    case Msg::Size: {
        // The low word is the width and the high word the height: 800 by 600 arrives as
        // 0x02580320.
        int w = static_cast<int>(lParam & 0xFFFF);
        int h = static_cast<int>((lParam >> 16) & 0xFFFF);
        window->prepareGL(w, h);
        if (g_mcp) {
            // The order matters: first the client size (height before width), then the fonts made
            // for it, and last the layout, which uses both.
            g_mcp->_wm_size(h, w);
            g_mcp->initFont();
            g_mcp->wm_size();
        }
        window->invalidate();
        return 0;
    }
    case Msg::Paint:
        if (g_bPaint || !g_mcp) return 0;
        g_bPaint = 1;
        // The GL canvas serves only play (state 15) with m_sba[5] at 2 or more. Everything else
        // goes through the composer, which is attached to window and controller before the canvas
        // draws on it.
        if (g_mcp->m_sba[5] >= 2 && g_mcp->m_iState == 15) {
            g_mcp->m_gl.m_hGL = window;
            g_mcp->paint(g_mcp->m_gl);
        } else {
            g_composer.attach(window, g_mcp);
            g_mcp->m_g.m_hDCO = &g_composer;
            g_mcp->paint(g_mcp->m_g);
        }
        g_bPaint = 0;
        return 0;
    case Msg::Close:
        // A false result means wm_destroy has just put up the save question, so the window stays;
        // a second Close while that question is the current command goes through.
        if (g_mcp && g_mcp->wm_destroy()) WndProc(window, Msg::Destroy, 0, 0);
        return 0;
    case Msg::CopyData:
        if (g_mcp && g_mcp->m_iState >= 15 && lParam) {
            onCopyData(reinterpret_cast<const char*>(lParam));
            g_mcp->m_bRepaint = true;
        }
        return 0;
    case Msg::KeyDown: {
        if (!g_mcp || g_mcp->m_b3DView) return 0;
        int k = keyIndex(lParam);
        if (k < 512) {
            // Counts the key-down messages since the last release and stops at 255; KeyUp sets it
            // back to 0.
            if (g_mcp->m_btaKey[k] < 255) ++g_mcp->m_btaKey[k];
            if (k == 57) {
                // Steps 0, 1, 2 and back to 0. At 2 paintPlay leaves out the date, time and fund
                // windows during play.
                g_mcp->m_iPutChar = (g_mcp->m_iPutChar + 1) % 3;
                g_mcp->m_bRepaint = true;
            }
        }
        g_mcp->m_bForceNextFrame = true;
        return 0;
    }
    case Msg::KeyUp: {
        if (!g_mcp || g_mcp->m_b3DView) return 0;
        int k = keyIndex(lParam);
        if (k < 512) g_mcp->m_btaKey[k] = 0;
        g_mcp->m_bForceNextFrame = true;
        return 0;
    }
    case Msg::Timer:
        if (g_mcp) g_mcp->wm_timer();
        return 0;
    case Msg::MouseMove:
        if (!g_mcp) return 0;
        // A move that reports a button as up clears its state, so a release that never arrived
        // does not leave the button held.
        if (!(wParam & 1)) g_mcp->m_iMouseL = 0;
        if (!(wParam & 2)) g_mcp->m_iMouseR = 0;
        // Signed: while a button is held the pointer may leave the window to the left or top.
        g_mcp->m_iMouseX = static_cast<int16_t>(lParam & 0xFFFF);
        // A y of -3 travels as 0xFFFD, and the cast to 16 signed bits brings it back to -3.
        g_mcp->m_iMouseY = static_cast<int16_t>((lParam >> 16) & 0xFFFF);
        g_mcp->m_bMouseMove = true;
        g_mcp->m_bForceNextFrame = true;
        return 0;
    case Msg::LButtonDown:
    case Msg::LButtonUp:
    case Msg::RButtonDown:
    case Msg::RButtonUp:
    case Msg::MButtonDown:
    case Msg::MButtonUp: {
        if (!g_mcp) return 0;
        // 1 marks a fresh press and -1 a fresh release; for the left and right buttons frameBody
        // then moves the value away from zero as time passes.
        int v = (msg == Msg::LButtonDown || msg == Msg::RButtonDown || msg == Msg::MButtonDown)
                    ? 1
                    : -1;
        if (msg == Msg::LButtonDown || msg == Msg::LButtonUp)
            g_mcp->m_iMouseL = v;
        else if (msg == Msg::RButtonDown || msg == Msg::RButtonUp)
            g_mcp->m_iMouseR = v;
        else
            g_mcp->m_iMouseM = v;
        g_mcp->m_bForceNextFrame = true;
        return 0;
    }
    case Msg::MouseWheel: {
        if (!g_mcp) return 0;
        // The high word is signed, so 0xFF88 reads as -120. Only the sign counts: one message is
        // one notch whatever its size.
        int16_t delta = static_cast<int16_t>((wParam >> 16) & 0xFFFF);
        if (delta != 0) {
            g_mcp->m_iMouseWheel += delta > 0 ? 1 : -1;
            // The wheel gets an extra tick at once; a busy controller returns at its flag.
            g_mcp->wm_timer();
        }
        g_mcp->m_bForceNextFrame = true;
        return 0;
    }
    default:
        return 0;
    }
}

intptr_t WndProcIME(HostWindow* window, unsigned msg, uintptr_t /*wParam*/, intptr_t lParam) {
    if (!g_mcp || !g_mcp->m_ime.isOpen()) return 0;
    TextEntryBox& box = g_mcp->m_ime;
    switch (msg) {
    case Msg::KeyDown: {
        int k = keyIndex(lParam);
        if (k == 28 || k == 256 + 28) {
            // The text is taken before the box closes, and the box is closed before callbackIME
            // hands the text on.
            std::string text = box.text();
            box.close();
            window->textInputOff();
            Canvas::callbackIME(text.c_str());
        } else {
            box.keyDown(k);
        }
        break;
    }
    case Msg::ImeText:
        if (lParam && !box.insertUtf8(reinterpret_cast<const char*>(lParam))) window->beep();
        break;
    case Msg::ImeEditing:
        box.setPreedit(lParam ? reinterpret_cast<const char*>(lParam) : "");
        break;
    default:
        break;
    }
    // Ticks stand still while m_b2IME is 2, so the composer has to show its picture again for the
    // change in the box to be seen.
    g_composer.represent();
    return 0;
}

void dispatchHostEvent(HostWindow* window, const HostEvent& e) {
    const bool box = g_mcp && g_mcp->m_ime.isOpen();
    switch (e.type) {
    case HostEvent::Close:
        WndProc(window, Msg::Close, 0, 0);
        break;
    case HostEvent::Resize:
        WndProc(window, Msg::Size, 0, pointLParam(e.w, e.h));
        break;
    case HostEvent::Expose:
        window->invalidate();
        break;
    case HostEvent::KeyDown:
        if (box)
            WndProcIME(window, Msg::KeyDown, 0, keyLParam(e.scan));
        else
            WndProc(window, Msg::KeyDown, 0, keyLParam(e.scan));
        break;
    case HostEvent::KeyUp:
        // Releases always reach the game, so no key stays held behind the entry box.
        WndProc(window, Msg::KeyUp, 0, keyLParam(e.scan));
        break;
    case HostEvent::MouseMove:
        WndProc(window, Msg::MouseMove, static_cast<uintptr_t>(e.buttons), pointLParam(e.x, e.y));
        break;
    case HostEvent::ButtonDown:
    case HostEvent::ButtonUp: {
        bool down = e.type == HostEvent::ButtonDown;
        // Button 1 is left and 2 is right; any other number is treated as the middle button.
        unsigned m = e.button == 1   ? (down ? Msg::LButtonDown : Msg::LButtonUp)
                     : e.button == 2 ? (down ? Msg::RButtonDown : Msg::RButtonUp)
                                     : (down ? Msg::MButtonDown : Msg::MButtonUp);
        WndProc(window, m, 0, pointLParam(e.x, e.y));
        break;
    }
    case HostEvent::Wheel:
        // One message a notch, 120 units each, as a wheel mouse sends them.
        for (int n = 0; n < (e.wheel < 0 ? -e.wheel : e.wheel); ++n) {
            // A wheel value of -3 sends three messages of -120. Going through uint16_t gives
            // 0xFF88 and keeps the sign bits out of the rest of wParam.
            int16_t d = e.wheel > 0 ? 120 : -120;
            WndProc(window, Msg::MouseWheel, uintptr_t(uint16_t(d)) << 16, 0);
        }
        break;
    case HostEvent::TextInput:
        // The text is passed as a pointer into the event, good only for the length of this call;
        // without an open box it is dropped.
        if (box) WndProcIME(window, Msg::ImeText, 0, reinterpret_cast<intptr_t>(e.text.c_str()));
        break;
    case HostEvent::TextEditing:
        if (box) WndProcIME(window, Msg::ImeEditing, 0, reinterpret_cast<intptr_t>(e.text.c_str()));
        break;
    case HostEvent::None:
        break;
    }
}

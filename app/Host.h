#pragma once
#include <cstdint>
#include <string>

class HostWindow;
class MainCanvas;
struct HostEvent;

// Message numbers of the window procedure; the SDL and headless drivers translate their events
// into these, so both drive the controller through one path.
namespace Msg {
constexpr unsigned Create = 1, Destroy = 2, Size = 5, Paint = 15, Close = 16, CopyData = 74,
                   KeyDown = 256, KeyUp = 257, Timer = 275, MouseMove = 512, LButtonDown = 513,
                   LButtonUp = 514, RButtonDown = 516, RButtonUp = 517, MButtonDown = 519,
                   MButtonUp = 520, MouseWheel = 522;
// Text from the keyboard or input method while the entry box is open (lParam: UTF-8 text).
constexpr unsigned ImeText = 0x8001, ImeEditing = 0x8002;
} // namespace Msg

// Key messages carry the key index in bits 16-27 of lParam.
constexpr intptr_t keyLParam(int scanIndex) {
    return intptr_t(scanIndex & 0xFFF) << 16;
}
constexpr intptr_t pointLParam(int x, int y) {
    return intptr_t((uint32_t(y & 0xFFFF) << 16) | uint32_t(x & 0xFFFF));
}

extern MainCanvas* g_mcp;
extern HostWindow* g_hWnd;
extern int g_bPaint;
extern std::string g_sCSV, g_sDXF, g_sXML;

// The stores are static, so a process runs one controller: the one made by the create message
// of its window. A create message of another window while it lives fails (-1, as a window
// that cannot be made), one of the same window replaces it; the other window's messages are
// ignored.
intptr_t WndProc(HostWindow* window, unsigned msg, uintptr_t wParam, intptr_t lParam);
// Whether the controller in g_mcp was made by this window.
bool ownsController(const HostWindow* window);
// Deletes the controller if this window made it; true when it did.
bool destroyController(const HostWindow* window);
// The entry box's own procedure: it has the keyboard while it is open.
intptr_t WndProcIME(HostWindow* window, unsigned msg, uintptr_t wParam, intptr_t lParam);

// Turns one driver event into window messages (the entry box gets the keys while open).
void dispatchHostEvent(HostWindow* window, const HostEvent& e);

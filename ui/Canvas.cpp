#include "ui/Canvas.h"

#include "platform/HostWindow.h"

Canvas* Canvas::m_this = nullptr;

Canvas::~Canvas() {
    if (m_this == this) m_this = nullptr;
}

void Canvas::repaint() {
    if (m_hWnd) m_hWnd->invalidate();
}

namespace {

struct KeyBit {
    int bit;
    int keys[3];
};

// Zero ends a list: no key group uses scan code 0. Escape (1) joins the pad's "/" as soft key 1,
// the cancel key, for keyboards without a numeric pad.
constexpr KeyBit kKeyBits[] = {
    {0, {82, 0, 0}},    {1, {79, 59, 0}},   {2, {80, 60, 0}},  {3, {81, 61, 0}},  {4, {75, 62, 0}},
    {5, {76, 63, 0}},   {6, {77, 64, 0}},   {7, {71, 65, 0}},  {8, {72, 66, 0}},  {9, {73, 67, 0}},
    {10, {55, 40, 87}}, {11, {74, 4, 88}},  {16, {331, 0, 0}}, {17, {328, 0, 0}}, {18, {333, 0, 0}},
    {19, {336, 0, 0}},  {20, {28, 284, 0}}, {21, {309, 1, 0}}, {22, {78, 0, 0}},
};

} // namespace

int Canvas::getKeypadState() const {
    int state = 0;
    for (const KeyBit& kb : kKeyBits)
        for (int k : kb.keys)
            if (k != 0 && m_btaKey[k] != 0) state |= 1 << kb.bit;
    return state;
}

void Canvas::imeOn(const J_String& text, int /*displayMode*/, int /*inputMode*/) {
    m_ime.open(text, m_g.m_font);
    repaint(); // the box shows over the next picture
    if (m_hWnd) m_hWnd->textInputOn(0, 0, m_iSizeX, m_iSizeY / 10);
    m_this = this;
}

void Canvas::callbackIME(const char* s) {
    if (m_this) m_this->processIMEEvent(s);
}

void Canvas::_wm_size(int y, int x) {
    m_iSizeY = y;
    m_iSizeX = x;
    m_g._wm_size(y, x);
    m_gl._wm_size(y, x);
}

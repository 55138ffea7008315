/*
 * Adds encoded layout, a frame and a selected item to the windows of PkWnd. _wm_size_main decodes
 * a window's values into the pixel arrays that PkWnd draws from, when it is added and again on a
 * resize. m_ia2Pos holds the index of the selected item; cmdDown, cmdUp and cmdSet change it
 * between endCmd and startCmd, which are given just the window id, so the order of these steps
 * matters.
 */
#include "ui/PkWnd2.h"

#include "ui/PkGrph.h"

#include <algorithm>

void PkWnd2::init() {
    PkWnd::init();
    for (int n = 0; n < MAX; ++n) {
        m_ia2Pos[n] = 0;
        m_iaVY[n] = m_iaVX[n] = m_iaVW[n] = m_iaVV[n] = 0;
        m_iaF[n] = -1;
        m_baV[n] = false;
    }
    m_iRY = m_iRX = 480;
    m_iFont = 12;
    PkW_Text2::init();
}

int PkWnd2::add(int y, int x, int h, int w, int c) {
    const int n = PkWnd::add(0, 0, 0, 0, c);
    if (n < 0) return -1;
    m_iaVY[n] = y;
    m_iaVX[n] = x;
    m_iaVW[n] = h;
    m_iaVV[n] = w;
    m_ia2Pos[n] = 0;
    m_iaF[n] = -1;
    m_baV[n] = true;
    _wm_size_main(n);
    return n;
}

int PkWnd2::addText(int n, int y, int x, int fc, int bc, const J_String& text) {
    if (!isUsed(n)) return -1;
    const int i = countText(n);
    if (i >= MAX_TEXT) return -1;
    // Six twelfths of the font size per byte is the half font height that drawStringML counts, so
    // the text fits on one line when the drawing font has that size. The cap of 682 bytes gives
    // 4092, which still fits the 12-bit magnitude.
    const int b = static_cast<int>(std::min<size_t>(text.getBytes().size(), MAGNITUDE / 6));
    const int id = PkW_Text2::add(y, x, FONT_RELATIVE + 12, FONT_RELATIVE + 6 * b, fc, bc, text);
    if (id < 0) return -1;
    m_iaT[n * MAX_TEXT + i] = id;
    return i;
}

int PkWnd2::addTextChoice(int n, const J_String& text) {
    if (!isUsed(n) || countText(n) >= MAX_TEXT) return -1;
    const int64_t b = static_cast<int64_t>(text.getBytes().size());
    const int k = getTextCount(n);
    // A magnitude has 12 bits; a wider row keeps the widest window there is.
    if ((m_iaVV[n] & MAGNITUDE) < 6 * b) {
        m_iaVV[n] = FONT_RELATIVE + static_cast<int>(std::min<int64_t>(6 * b + 4, MAGNITUDE));
        _wm_size_main(n);
    }
    // Rows are 13 twelfths apart: for the third, k = 2, the window needs 42, the row starts at 28
    // and its 12 end at 40. The last possible row, k = 255, needs 3331, so no cap is required
    // here.
    if ((m_iaVW[n] & MAGNITUDE) < 13 * k + 16) {
        m_iaVW[n] = FONT_RELATIVE + 13 * k + 16;
        _wm_size_main(n);
    }
    return addText(n, FONT_RELATIVE + 13 * k + 2, FONT_RELATIVE + 2, 0xFFFFFF, 0, text);
}

void PkWnd2::setFrame(int n, int c) {
    if (isUsed(n)) m_iaF[n] = c;
}

void PkWnd2::swapTextColor(int n) {
    if (isUsed(n)) PkWnd::swapTextColor(n, m_ia2Pos[n]);
}

void PkWnd2::cmdDown(int n) {
    const int count = getTextCount(n);
    if (!isUsed(n) || count == 0) return;
    endCmd(n);
    ++m_ia2Pos[n];
    // With 3 items, going down from index 2 wraps to 0.
    if (m_ia2Pos[n] >= count || m_ia2Pos[n] < 0) m_ia2Pos[n] = 0;
    startCmd(n);
}

void PkWnd2::cmdUp(int n) {
    const int count = getTextCount(n);
    if (!isUsed(n) || count == 0) return;
    endCmd(n);
    // With 3 items, going up from index 0 wraps to 2.
    if (m_ia2Pos[n] <= 0 || m_ia2Pos[n] > count)
        m_ia2Pos[n] = count - 1;
    else
        --m_ia2Pos[n];
    startCmd(n);
}

bool PkWnd2::cmdSet(int n, int y, int x) {
    if (!isUsed(n)) return false;
    const int64_t wy = m_iaY[n], wx = m_iaX[n];
    if (y < wy || y >= wy + m_iaW[n] || x < wx || x >= wx + m_iaV[n]) return false;
    // Items are tested relative to the window's corner. The bounds check above keeps both
    // differences between 0 and the window's size, so the casts lose nothing.
    const int i = searchTextIndex(n, static_cast<int>(y - wy), static_cast<int>(x - wx));
    if (i < 0 || i == m_ia2Pos[n]) return false;
    endCmd(n);
    m_ia2Pos[n] = i;
    startCmd(n);
    return true;
}

int PkWnd2::searchTextIndex(int n, int y, int x) {
    if (!isUsed(n)) return -1;
    const int* t = m_iaT + n * MAX_TEXT;
    for (int i = 0; i < MAX_TEXT && t[i] != -1; ++i)
        if (PkW_Text2::isRegion(t[i], y, x)) return i;
    return -1;
}

void PkWnd2::erase(int n) {
    if (n < 0 || n >= MAX) return;
    int* t = m_iaT + n * MAX_TEXT;
    for (int i = 0; i < MAX_TEXT; ++i) {
        // The whole row is passed, as -1 entries are ignored. A released id can be given to
        // another window's item, so it must not stay in this row.
        PkW_Text2::erase(t[i]);
        t[i] = -1;
    }
    m_iaC[n] = FREE;
    m_ia2Pos[n] = 0;
    m_iaF[n] = -1;
    m_baV[n] = false;
}

void PkWnd2::put(int n) {
    if (!isUsed(n)) return;
    PkWnd::put(n);
    if (m_iaF[n] == -1 || !m_tug) return;
    PkGrph& g = *m_tug;
    const int y = m_iaY[n], x = m_iaX[n], h = m_iaW[n], w = m_iaV[n];
    g.setColor(m_iaF[n]);
    // Inset by a pixel, so that the corners stay open.
    g.drawLine(x + 2, y + 1, x + w - 3, y + 1);
    g.drawLine(x + 1, y + 2, x + 1, y + h - 3);
    g.drawLine(x + w - 2, y + 2, x + w - 2, y + h - 3);
    g.drawLine(x + 2, y + h - 2, x + w - 3, y + h - 2);
}

void PkWnd2::setTextFont(int n, int fs) {
    if (n < 0 || n >= MAX) return;
    const int* t = m_iaT + n * MAX_TEXT;
    // The items are laid out again, but m_iFont and with it the window's own size stay as they
    // are.
    for (int i = 0; i < MAX_TEXT; ++i)
        if (t[i] != -1) PkW_Text2::setFS(t[i], fs);
}

void PkWnd2::setTextFont(int fs) {
    m_iFont = fs;
    PkW_Text2::setFS(fs);
}

void PkWnd2::_wm_size(int h, int w, int fs) {
    m_iRY = h;
    m_iRX = w;
    // Comes before both layouts, which read the new size from m_iFont and from the slots.
    setTextFont(fs);
    for (int n = 0; n < MAX; ++n)
        if (isUsed(n)) _wm_size_main(n);
    PkW_Text2::_wm_size(h, w);
}

void PkWnd2::_wm_size_main(int n) {
    _wm_size_main(n, m_iFont);
}

void PkWnd2::_wm_size_main(int n, int fs) {
    // Windows added in pixels keep their pixels.
    if (!isUsed(n) || !m_baV[n]) return;
    m_iaY[n] = decodePos(m_iaVY[n], m_iRY, fs);
    m_iaX[n] = decodePos(m_iaVX[n], m_iRX, fs);
    m_iaW[n] = PkW_Text2::decode(m_iaVW[n], m_iRY, fs);
    m_iaV[n] = PkW_Text2::decode(m_iaVV[n], m_iRX, fs);
}

int PkWnd2::decodePos(int v, int ref, int fs) {
    int64_t p = PkW_Text2::decode(v, ref, fs);
    // The sign is applied before the centre is added: 120 with both flags against a reference of
    // 600 decodes to 150, becomes -150 and ends at 150, left of or above the middle at 300.
    if (v & NEGATE) p = -p;
    if (v & FROM_CENTRE) p += ref / 2;
    return static_cast<int>(std::clamp<int64_t>(p, INT32_MIN, INT32_MAX));
}

/*
 * Keeps windows in parallel arrays and draws a window together with its text items, whose ids lie
 * in the window's row of m_iaT. A row is filled from the front and ends at its first -1, which
 * countText and put both rely on. init must run before the first add, since zeroed arrays read as
 * windows in use, and setGrph before put, which otherwise draws nothing.
 */
#include "ui/PkWnd.h"

#include "runtime/MainCanvasText.h"
#include "ui/PkGrph.h"
#include "ui/PkW_Text.h"

#include <algorithm>

void PkWnd::init() {
    for (int n = 0; n < MAX; ++n) {
        m_iaY[n] = m_iaX[n] = m_iaW[n] = m_iaV[n] = 0;
        m_iaC[n] = FREE;
    }
    std::fill(std::begin(m_iaT), std::end(m_iaT), -1);
    PkW_Text::init();
}

void PkWnd::setGrph(PkGrph* g) {
    m_tug = g;
    PkW_Text::m_tug = g;
}

int PkWnd::add(int y, int x, int h, int w, int c) {
    for (int n = 0; n < MAX; ++n) {
        if (m_iaC[n] != FREE) continue;
        m_iaY[n] = y;
        m_iaX[n] = x;
        m_iaW[n] = h;
        m_iaV[n] = w;
        // A negative colour draws nothing; -2 must not mark the slot free while it is in use.
        m_iaC[n] = c < 0 ? -1 : c;
        // Ids left from an earlier use of the slot would otherwise be drawn with the new window.
        std::fill(m_iaT + n * MAX_TEXT, m_iaT + (n + 1) * MAX_TEXT, -1);
        return n;
    }
    return -1;
}

int PkWnd::addText(int n, int y, int x, int fc, int bc, const J_String& text) {
    if (!isUsed(n)) return -1;
    const int i = countText(n);
    if (i >= MAX_TEXT) return -1;
    // The item's limits are what remains of the window: height 100 and y = 20 leave 80. The row is
    // written after the item exists, so a full store leaves it unchanged.
    const int id = PkW_Text::add(y, x, m_iaW[n] - y, m_iaV[n] - x, fc, bc, text);
    if (id < 0) return -1;
    m_iaT[n * MAX_TEXT + i] = id;
    return i;
}

int PkWnd::countText(int n) {
    if (n < 0 || n >= MAX) return 0;
    const int* t = m_iaT + n * MAX_TEXT;
    return static_cast<int>(std::find(t, t + MAX_TEXT, -1) - t);
}

int PkWnd::getText(int n, int i) {
    if (n < 0 || n >= MAX || i < 0 || i >= MAX_TEXT) return -1;
    return m_iaT[n * MAX_TEXT + i];
}

void PkWnd::put(int n) {
    if (!isUsed(n) || !m_tug) return;
    PkGrph& g = *m_tug;
    const int y = m_iaY[n], x = m_iaX[n], h = m_iaW[n], w = m_iaV[n];
    const int c = m_iaC[n];
    if (c >= 0) {
        g.setColor(c);
        if (c & FLAG_QUARTER)
            g.fillRect(x, y + 3 * h / 4, w, h / 4);
        else
            g.fillRect(x, y, w, h);
    }
    const int* t = m_iaT + n * MAX_TEXT;
    // Items get the window's corner at drawing time, so after setY they move along without being
    // changed.
    for (int i = 0; i < MAX_TEXT && t[i] != -1; ++i)
        PkW_Text::put(t[i], y, x);
}

void PkWnd::setY(int n, int y) {
    if (n >= 0 && n < MAX) m_iaY[n] = y;
}

void PkWnd::setString(int n, int i, const J_String& text) {
    // getText gives -1 for a bad index, which PkW_Text ignores; the other item setters here rely
    // on this too.
    PkW_Text::setString(getText(n, i), text);
}

void PkWnd::setString(int n, int i, const std::vector<int8_t>& bytes) {
    const int id = getText(n, i);
    if (PkW_Text::isUsed(id)) PkW_Text::setString(id, MainCanvasText::toString(bytes));
}

void PkWnd::setTextBC(int n, int i, int c) {
    PkW_Text::setBC(getText(n, i), c);
}

void PkWnd::setTextFC(int n, int i, int c) {
    PkW_Text::setFC(getText(n, i), c);
}

void PkWnd::setTextX(int n, int i, int x) {
    PkW_Text::setX(getText(n, i), x);
}

void PkWnd::swapTextColor(int n, int i) {
    PkW_Text::swapColor(getText(n, i));
}

/*
 * Keeps text items in parallel arrays indexed by slot and draws one at a time through m_tug. A
 * foreground of -1 marks a free slot, so init must run before the first add: zeroed arrays would
 * read as a full store. The setters and put ignore a slot that is free or out of range, and
 * foregrounds are written through storedFC so that an item in use does not look free.
 */
#include "ui/PkW_Text.h"

#include "ui/PkGrph.h"

#include <algorithm>

void PkW_Text::init() {
    for (int n = 0; n < MAX; ++n) {
        m_iaY[n] = m_iaX[n] = m_iaW[n] = m_iaV[n] = 0;
        m_iaFC[n] = -1;
        m_iaBC[n] = -1;
        m_sa[n] = J_String();
    }
}

int PkW_Text::add(int y, int x, int h, int w, int fc, int bc, const J_String& text) {
    for (int n = 0; n < MAX; ++n) {
        if (m_iaFC[n] != -1) continue;
        m_iaY[n] = y;
        m_iaX[n] = x;
        m_iaW[n] = h;
        m_iaV[n] = w;
        m_iaFC[n] = storedFC(fc);
        m_iaBC[n] = bc;
        m_sa[n] = text;
        return n;
    }
    return -1;
}

void PkW_Text::put(int n, int wy, int wx) {
    if (!isUsed(n) || !m_tug) return;
    PkGrph& g = *m_tug;
    const int y = wy + m_iaY[n];
    const int x = wx + m_iaX[n];
    const int f = g.getFontHeight();
    const int64_t wide =
        static_cast<int64_t>(f) * static_cast<int64_t>(m_sa[n].getBytes().size()) / 2;
    const int L = static_cast<int>(std::min<int64_t>(wide, 0x3FFFFFFF));
    const int fc = m_iaFC[n];
    const int bc = m_iaBC[n];
    // One pixel right of and below the foreground's line, so both stay visible when an item has
    // the two.
    if (bc != -1 && (bc & FLAG_LINE)) {
        g.setColor(bc);
        g.drawLine(x + 1, y + f - 1, x + L, y + f - 1);
    }
    if (fc & FLAG_LINE) {
        g.setColor(fc);
        g.drawLine(x, y + f - 2, x + L - 1, y + f - 2);
    }
    if (bc != -1) {
        g.setColor(bc);
        if (bc & FLAG_SHADOW) {
            const int d = std::max(1, f / 24);
            g.drawStringML(m_sa[n], x + d, y + d, m_iaV[n], m_iaW[n]);
            g.drawStringML(m_sa[n], x, y + d, m_iaV[n], m_iaW[n]);
            g.drawStringML(m_sa[n], x + d, y, m_iaV[n], m_iaW[n]);
        } else {
            g.fillRect(x, y, L, f);
        }
    }
    g.setColor(fc);
    g.drawStringML(m_sa[n], x, y, m_iaV[n], m_iaW[n]);
}

void PkW_Text::setString(int n, const J_String& text) {
    if (isUsed(n)) m_sa[n] = text;
}

void PkW_Text::setBC(int n, int c) {
    if (isUsed(n)) m_iaBC[n] = c;
}

void PkW_Text::setFC(int n, int c) {
    if (isUsed(n)) m_iaFC[n] = storedFC(c);
}

void PkW_Text::setX(int n, int x) {
    if (isUsed(n)) m_iaX[n] = x;
}

// With foreground 0xFFFFFF and background -1, the first swap stores FC_NONE and 0xFFFFFF; at the
// second, givenFC turns FC_NONE back into -1, so two swaps restore the item.
void PkW_Text::swapColor(int n) {
    if (!isUsed(n)) return;
    const int fc = givenFC(m_iaFC[n]);
    m_iaFC[n] = storedFC(m_iaBC[n]);
    m_iaBC[n] = fc;
}

/*
 * Lays out the items of PkW_Text from encoded values. These are stored per slot, and _wm_size_main
 * decodes them into the pixel arrays that drawing and isRegion read. The result depends on the
 * reference size and the slot's font size, so a change of either needs a new layout; setFS without
 * an id leaves that to a later _wm_size.
 */
#include "ui/PkW_Text2.h"

#include <algorithm>

void PkW_Text2::init() {
    PkW_Text::init();
    for (int n = 0; n < MAX; ++n) {
        m_iaVY[n] = m_iaVX[n] = m_iaVW[n] = m_iaVV[n] = 0;
        m_iaFS[n] = 12;
        m_baV[n] = false;
    }
    m_iRY = m_iRX = 480;
}

int PkW_Text2::add(int y, int x, int h, int w, int fc, int bc, const J_String& text) {
    const int n = PkW_Text::add(0, 0, 0, 0, fc, bc, text);
    if (n < 0) return -1;
    m_iaVY[n] = y;
    m_iaVX[n] = x;
    m_iaVW[n] = h;
    m_iaVV[n] = w;
    // Set before the layout call, which skips slots without it.
    m_baV[n] = true;
    _wm_size_main(n);
    return n;
}

void PkW_Text2::erase(int n) {
    if (n < 0 || n >= MAX) return;
    m_iaFC[n] = -1;
    m_iaBC[n] = -1;
    m_sa[n] = J_String();
    // Cleared so that an item later added in pixels to this slot is not laid out from the old
    // values.
    m_baV[n] = false;
}

void PkW_Text2::setFS(int n, int fs) {
    if (n < 0 || n >= MAX) return;
    m_iaFS[n] = fs;
    _wm_size_main(n);
}

void PkW_Text2::setFS(int fs) {
    std::fill(std::begin(m_iaFS), std::end(m_iaFS), fs);
}

void PkW_Text2::_wm_size(int h, int w) {
    m_iRY = h;
    m_iRX = w;
    for (int n = 0; n < MAX; ++n)
        if (isUsed(n)) _wm_size_main(n);
}

void PkW_Text2::_wm_size_main(int n) {
    if (n >= 0 && n < MAX) _wm_size_main(n, m_iaFS[n]);
}

void PkW_Text2::_wm_size_main(int n, int fs) {
    // Items added in pixels keep their pixels.
    if (!isUsed(n) || !m_baV[n]) return;
    m_iaY[n] = decode(m_iaVY[n], m_iRY, fs);
    m_iaX[n] = decode(m_iaVX[n], m_iRX, fs);
    m_iaW[n] = decode(m_iaVW[n], m_iRY, fs);
    m_iaV[n] = decode(m_iaVV[n], m_iRX, fs);
}

bool PkW_Text2::isRegion(int n, int y, int x) {
    if (!isUsed(n)) return false;
    const int64_t ty = m_iaY[n], tx = m_iaX[n];
    return y >= ty && y < ty + m_iaW[n] && x >= tx && x < tx + m_iaV[n];
}

int PkW_Text2::decode(int v, int ref, int fs) {
    const int64_t m = v & MAGNITUDE;
    // With 0x2000 set, m = 6 at font size 24 gives 12 pixels; without it, m = 240 against a
    // reference of 600 gives 300.
    const int64_t p = (v & FONT_RELATIVE) ? m * fs / 12 : m * ref / 480;
    return static_cast<int>(std::clamp<int64_t>(p, INT32_MIN, INT32_MAX));
}

/*
 * Copies each incoming picture while the entry box is open, draws the box over a second raster and
 * shows that one, so a keystroke can refresh the window from the copy.
 */
#include "app/Composer.h"

#include "app/MainCanvas.h"
#include "platform/HostWindow.h"

#include <algorithm>

void Composer::present(const uint32_t* pixels, int width, int height, int stride) {
    if (!m_window) return;
    if (!m_mc || !m_mc->m_ime.isOpen()) {
        // With the copy dropped, represent() does nothing until the next present() with the box
        // open, so no outdated picture can appear.
        m_haveLast = false;
        m_window->present(pixels, width, height, stride);
        return;
    }
    if (m_last.width() != width || m_last.height() != height) m_last.resize(width, height);
    for (int y = 0; y < height; ++y)
        std::copy(pixels + static_cast<size_t>(y) * stride,
                  pixels + static_cast<size_t>(y) * stride + width, m_last.row(y));
    m_haveLast = true;
    represent();
}

void Composer::represent() {
    if (!m_window || !m_mc || !m_haveLast) return;
    if (m_out.width() != m_last.width() || m_out.height() != m_last.height())
        m_out.resize(m_last.width(), m_last.height());
    m_out.blit(m_last, 0, 0);
    if (m_mc->m_ime.isOpen()) m_mc->m_ime.draw(m_out, m_out.width(), m_out.height());
    m_window->present(m_out.pixels(), m_out.width(), m_out.height(), m_out.stride());
}

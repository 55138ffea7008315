/*
 * Draws shapes and text into an off-screen Raster and hands the finished picture to a
 * PresentTarget. lock points m_hDC at the back buffer, the drawing calls paint through it in the
 * current colour, and unlock presents the buffer and clears the pointer. While m_hDC is null the
 * drawing calls do nothing. A resize drops the buffer, and the next lock makes a new one.
 */
#include "ui/Graphics.h"

#include "platform/FontFace.h"
#include "platform/PresentTarget.h"
#include "platform/Raster.h"
#include "runtime/J_String.h"

#include <algorithm>
#include <string>
#include <string_view>

Graphics::Graphics() = default;
Graphics::~Graphics() = default;

void Graphics::drawLine(int x1, int y1, int x2, int y2, int width) {
    if (!m_hDC) return;
    // Red and blue change places here: colour 0x0000FF becomes pixel 0xFF0000.
    const uint32_t rgb = toPixel(m_iColor);
    if (width > 1) {
        // A wide pen covers the same area on the way back.
        m_hDC->line(x1, y1, x2, y2, rgb, width);
        return;
    }
    // The way back lights the same pixels (ties fall the same way in both directions) plus
    // the far end; a stroke to the same point paints nothing.
    if (x1 == x2 && y1 == y2) return;
    m_hDC->line(x1, y1, x2, y2, rgb);
    m_hDC->setPixel(x2, y2, rgb);
}

void Graphics::drawLine(int x1, int y1, int x2, int y2) {
    drawLine(x1, y1, x2, y2, 1);
}

void Graphics::drawRect(int x, int y, int w, int h) {
    if (m_hDC) m_hDC->frameRect(x, y, w, h, toPixel(m_iColor));
}

void Graphics::drawString(const char* s, int x, int y) {
    if (!m_hDC || !s || !m_font.m_hf) return;
    m_font.m_hf->draw(*m_hDC, x, y, std::string_view(s), toPixel(m_iColor));
}

void Graphics::drawString(const J_String& s, int x, int y) {
    const std::vector<int8_t>& b = s.getBytes();
    if (b.empty()) return;
    // Through the virtual form, so that every surface draws it its own way.
    const std::string text(reinterpret_cast<const char*>(b.data()), b.size());
    // c_str supplies the ending zero that the byte vector need not hold; a zero byte inside the
    // text ends it there.
    drawString(text.c_str(), x, y);
}

void Graphics::fillRect(int x, int y, int w, int h) {
    if (m_hDC) m_hDC->fillRect(x, y, w, h, toPixel(m_iColor));
}

void Graphics::lock() {
    if (!m_hDCC || m_hDCC->width() != std::max(m_iSizeX, 0) ||
        m_hDCC->height() != std::max(m_iSizeY, 0))
        m_hDCC = std::make_unique<Raster>(m_iSizeX, m_iSizeY); // starts black
    m_hDC = m_hDCC.get();
}

void Graphics::unlock(bool /*forced*/) {
    // With no target or no buffer nothing is shown, but drawing still ends.
    if (m_hDCO && m_hDCC)
        m_hDCO->present(m_hDCC->pixels(), m_hDCC->width(), m_hDCC->height(), m_hDCC->stride());
    m_hDC = nullptr;
}

void Graphics::setFont(const DJFont& f) {
    m_font = f;
}

void Graphics::setPixel(int x, int y, int colour) {
    if (m_hDC) m_hDC->setPixel(x, y, toPixel(colour));
}

void Graphics::setPixel(int x, int y) {
    setPixel(x, y, m_iColor);
}

void Graphics::drawPolyline(const int* xs, const int* ys, int n) {
    if (m_hDC) m_hDC->polyline(xs, ys, std::min(n, kMaxPolygonPoints), toPixel(m_iColor));
}

void Graphics::fillPolygon(const int* xs, const int* ys, int n) {
    if (m_hDC) m_hDC->fillPolygon(xs, ys, std::min(n, kMaxPolygonPoints), toPixel(m_iColor));
}

void Graphics::_wm_size(int h, int w) {
    m_iSizeY = h;
    m_iSizeX = w;
    // The pointer must go before the buffer it points to is freed, or later drawing would write to
    // freed memory.
    if (m_hDC == m_hDCC.get()) m_hDC = nullptr;
    m_hDCC.reset();
}

const Raster& Graphics::backBuffer() const {
    // Gives callers a valid reference even without a buffer; a reference to the real buffer lasts
    // only until the next resize.
    static const Raster none;
    return m_hDCC ? *m_hDCC : none;
}

void Graphics::setTextAntialias(bool on) {
    FontFace::setAntialias(on);
}
bool Graphics::textAntialias() {
    return FontFace::antialias();
}

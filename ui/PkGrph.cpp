/*
 * Turns the game's drawing calls into calls on the surface m_g. Text is split by byte counts in
 * drawStringML and reaches the surface through drawBytes as zero-terminated copies; flat polygon
 * arrays are separated into x and y by forwardPolygon. Widths and line heights come from m_f,
 * while the surface draws with the font it was last given, so setFont has to run after m_g is set
 * for the two to agree.
 */
#include "ui/PkGrph.h"

#include "runtime/J_String.h"
#include "runtime/PkJLib.h"
#include "runtime/PkL.h"
#include "ui/Graphics.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Bytes of the character starting at p: a lead byte with a byte after it makes two.
size_t charBytes(const std::vector<int8_t>& b, size_t p) {
    // A lead byte at the very end counts as one, so a step of this size never passes the end.
    return (PkL::isZen(b[p]) && p + 1 < b.size()) ? 2 : 1;
}

size_t textEnd(const std::vector<int8_t>& b) {
    return static_cast<size_t>(std::find(b.begin(), b.end(), int8_t{0}) - b.begin());
}

} // namespace

void PkGrph::setColor(int colour) {
    if (m_g) m_g->setColor(Graphics::getColorOfRGB(colour >> 16, colour >> 8, colour));
}

void PkGrph::setFont(const DJFont& f) {
    m_f = f;
    if (m_g) m_g->setFont(f);
    m_iAscent = 0;
}

void PkGrph::drawStringEx(const J_String& str, int x, int y, int width, int height, int fc,
                          int bc) {
    if (!m_g) return;
    const int h = m_f.getHeight();
    if (bc >= 0x1000000) {
        const int d = std::max(1, h / 16);
        setColor(bc & 0xFFFFFF);
        drawStringML(str, x + d, y + d, width, height);
    } else if (bc != -1) {
        setColor(bc);
        // Half the font height per byte, so 10 bytes at height 16 make 80 pixels; the box stays
        // one line high even when the text drawn over it wraps.
        const int64_t w = static_cast<int64_t>(h) * static_cast<int64_t>(str.getBytes().size()) / 2;
        fillRect(x, y, static_cast<int>(std::min<int64_t>(w, INT32_MAX)), h);
    }
    setColor(fc);
    drawStringML(str, x, y, width, height);
}

void PkGrph::drawStringML(const J_String& str, int x, int y, int width, int height) {
    if (!m_g) return;
    const std::vector<int8_t>& b = str.getBytes();
    const int h = m_f.getHeight();
    // The h <= 0 test also keeps a zero divisor out of the line length below. Text that fits is
    // drawn without looking at height.
    if (width == 0 || h <= 0 ||
        static_cast<int64_t>(b.size()) * h / 2 <= static_cast<int64_t>(width)) {
        drawBytes(str, 0, b.size(), x, y);
        return;
    }
    // Width 40 at font height 16 gives n = 5, so a line holds two double-byte characters, as a
    // third would need 6 bytes. With height 40 there are at most two lines: left goes from 40 to
    // 24 and then to 8, too little for another. The first line is drawn even when height is less
    // than h.
    const int64_t n = static_cast<int64_t>(width) * 2 / h;
    const size_t end = textEnd(b);
    size_t p = 0;
    int64_t left = height;
    int64_t line = y;
    do {
        size_t q = p;
        int64_t used = 0;
        while (q < end) {
            const size_t w = charBytes(b, q);
            if (used + static_cast<int64_t>(w) > n) break;
            used += static_cast<int64_t>(w);
            q += w;
        }
        // Not even one character fits: further lines would be as empty.
        if (q == p) break;
        drawBytes(str, p, q, x, static_cast<int>(line));
        p = q;
        line += h;
        left -= h;
    } while (p < end && left >= h && line <= INT32_MAX);
}

// start counts characters, not bytes, so the walk has to begin at the front of the string; a start
// past the end gives 0.
int PkGrph::getCountOfByte(const J_String& str, int start, int n) {
    const std::vector<int8_t>& b = str.getBytes();
    const size_t end = textEnd(b);
    size_t p = 0;
    for (int k = 0; k < start && p < end; ++k)
        p += charBytes(b, p);
    int count = 0;
    int64_t used = 0;
    while (p < end) {
        const size_t w = charBytes(b, p);
        if (used + static_cast<int64_t>(w) > n) break;
        used += static_cast<int64_t>(w);
        p += w;
        ++count;
    }
    return count;
}

// Callers check m_g first, as it is used here without a test. Up to 511 bytes fit in buf, whose
// last place is kept for the zero.
void PkGrph::drawBytes(const J_String& str, size_t from, size_t to, int x, int y) {
    const std::vector<int8_t>& b = str.getBytes();
    to = std::min(to, b.size());
    if (from >= to) return;
    const size_t n = to - from;
    const char* src = reinterpret_cast<const char*>(b.data()) + from;
    // Lines of the game's texts are short; only an unusually long one costs an allocation.
    char buf[512];
    if (n < sizeof buf) {
        std::memcpy(buf, src, n);
        buf[n] = 0;
        m_g->drawString(buf, x, y);
    } else {
        const std::string s(src, n);
        m_g->drawString(s.c_str(), x, y);
    }
}

void PkGrph::drawLineD(int x1, int y1, int x2, int y2, int d) {
    // getPolygon_LineD takes y before x, and its result is read as (y, x) pairs too.
    forwardPolygon(PkJLib::getPolygon_LineD(y1, x1, y2, x2, d), true);
}

void PkGrph::drawPolyline(const std::vector<int32_t>& a) {
    forwardPolygon(a, false);
}

void PkGrph::fillPolygon(const std::vector<int32_t>& a) {
    forwardPolygon(a, true);
}

void PkGrph::forwardPolygon(const std::vector<int32_t>& a, bool fill) {
    if (!m_g || a.size() < 2) return;
    int xs[Graphics::kMaxPolygonPoints];
    int ys[Graphics::kMaxPolygonPoints];
    // An odd last value is dropped: 7 values make 3 points.
    const int n = static_cast<int>(std::min<size_t>(a.size() / 2, Graphics::kMaxPolygonPoints));
    for (int k = 0; k < n; ++k) {
        ys[k] = a[2 * k];
        xs[k] = a[2 * k + 1];
    }
    if (fill)
        m_g->fillPolygon(xs, ys, n);
    else
        m_g->drawPolyline(xs, ys, n);
}

void PkGrph::setPixel(int x, int y, int colour) {
    setColor(colour);
    setPixel(x, y);
}

void PkGrph::setPixel(int x, int y) {
    if (m_g) m_g->setPixel(x, y);
}

void PkGrph::drawString(const J_String& s, int x, int y) {
    if (m_g) drawBytes(s, 0, s.getBytes().size(), x, y);
}

void PkGrph::drawLine(int x1, int y1, int x2, int y2) {
    if (m_g) m_g->drawLine(x1, y1, x2, y2);
}

void PkGrph::drawLine(int x1, int y1, int x2, int y2, int width) {
    if (m_g) m_g->drawLine(x1, y1, x2, y2, width);
}

void PkGrph::drawRect(int x, int y, int w, int h) {
    if (m_g) m_g->drawRect(x, y, w, h);
}

void PkGrph::fillRect(int x, int y, int w, int h) {
    if (m_g) m_g->fillRect(x, y, w, h);
}

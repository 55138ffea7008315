#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// A 32-bit picture (0x00RRGGBB, rows top to bottom) with the drawing rules of the Windows 2D
// API, so that outlines, lines and fills land on the same pixels as they did there:
// rectangles and polygons cover their left and top edges but not their right and bottom ones,
// a one-pixel line leaves out its last point, wide lines have round ends.
// Every operation clips to the picture; no coordinate, however large, writes outside it.
class Raster {
public:
    Raster() = default;
    Raster(int w, int h);

    // New size; the content is cleared to black. Negative sizes count as 0.
    void resize(int w, int h);

    int width() const { return m_w; }
    int height() const { return m_h; }
    int stride() const { return m_w; } // in pixels
    uint32_t* pixels() { return m_px.data(); }
    const uint32_t* pixels() const { return m_px.data(); }
    uint32_t* row(int y) { return m_px.data() + static_cast<size_t>(y) * m_w; }
    const uint32_t* row(int y) const { return m_px.data() + static_cast<size_t>(y) * m_w; }

    void clear(uint32_t rgb);
    void setPixel(int x, int y, uint32_t rgb) {
        if (static_cast<unsigned>(x) < static_cast<unsigned>(m_w) &&
            static_cast<unsigned>(y) < static_cast<unsigned>(m_h))
            m_px[static_cast<size_t>(y) * m_w + x] = rgb;
    }
    // 0 outside the picture.
    uint32_t getPixel(int x, int y) const {
        if (static_cast<unsigned>(x) < static_cast<unsigned>(m_w) &&
            static_cast<unsigned>(y) < static_cast<unsigned>(m_h))
            return m_px[static_cast<size_t>(y) * m_w + x];
        return 0;
    }

    // Pixels x0 .. x1 - 1 of row y, clipped.
    void fillSpan(int64_t y, int64_t x0, int64_t x1, uint32_t rgb) {
        if (y < 0 || y >= m_h) return;
        if (x0 < 0) x0 = 0;
        if (x1 > m_w) x1 = m_w;
        if (x0 < x1) fillRun(row(static_cast<int>(y)) + x0, static_cast<size_t>(x1 - x0), rgb);
    }
    // n pixels from p on. Short runs (glyph strokes, thin shapes) are the common case: up to
    // 16 pixels take at most four overlapping 4-pixel stores.
    static void fillRun(uint32_t* p, size_t n, uint32_t rgb) {
        if (n < 4) {
            if (n > 0) p[0] = rgb;
            if (n > 1) p[1] = rgb;
            if (n > 2) p[2] = rgb;
            return;
        }
        const uint32_t quad[4] = {rgb, rgb, rgb, rgb};
        if (n <= 8) {
            std::memcpy(p, quad, sizeof quad);
            std::memcpy(p + n - 4, quad, sizeof quad);
        } else if (n <= 16) {
            std::memcpy(p, quad, sizeof quad);
            std::memcpy(p + 4, quad, sizeof quad);
            std::memcpy(p + n - 8, quad, sizeof quad);
            std::memcpy(p + n - 4, quad, sizeof quad);
        } else {
            std::fill_n(p, n, rgb);
        }
    }

    // Covers x .. x + w - 1 and y .. y + h - 1; nothing when w or h is not positive.
    void fillRect(int x, int y, int w, int h, uint32_t rgb);
    // The one-pixel border of that same area.
    void frameRect(int x, int y, int w, int h, uint32_t rgb);

    // A pen stroke from (x1, y1) to (x2, y2). Width 1 or less: the one-pixel line, which
    // paints its first point but not its last (nothing when both are the same point).
    // Wider: every pixel centre within width / 2 of the segment (round ends).
    void line(int x1, int y1, int x2, int y2, uint32_t rgb, int width = 1);
    // Connected strokes through n points; with width 1 the last point stays unpainted.
    void polyline(const int* xs, const int* ys, int n, uint32_t rgb, int width = 1);
    // Alternate (even-odd) fill of the polygon through n points, no outline.
    void fillPolygon(const int* xs, const int* ys, int n, uint32_t rgb);

    // Copies the w x h area of src at (sx, sy) to (dx, dy).
    void blit(const Raster& src, int sx, int sy, int w, int h, int dx, int dy);
    void blit(const Raster& src, int dx, int dy) { blit(src, 0, 0, src.m_w, src.m_h, dx, dy); }

private:
    void fillArea(int64_t x0, int64_t y0, int64_t x1, int64_t y1, uint32_t rgb);
    void thinLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint32_t rgb);
    void wideLine(int64_t ax, int64_t ay, int64_t bx, int64_t by, double r, uint32_t rgb);

    int m_w = 0;
    int m_h = 0;
    std::vector<uint32_t> m_px;
};

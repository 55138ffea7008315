#include "platform/Raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

__int128 floorDiv128(__int128 a, int64_t b) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    if (a > -kMax && a < kMax) { // the common case, at a fraction of the cost
        const auto a64 = static_cast<int64_t>(a);
        int64_t q = a64 / b;
        if ((a64 % b != 0) && ((a64 < 0) != (b < 0))) --q;
        return q;
    }
    __int128 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// For quotients known to fit.
int64_t floorDiv(__int128 a, int64_t b) {
    return static_cast<int64_t>(floorDiv128(a, b));
}

// For step bounds, which may lie far outside any line: clamped well beyond 2^32 steps.
int64_t floorDivClamped(__int128 a, int64_t b) {
    const __int128 limit = static_cast<__int128>(1) << 40;
    return static_cast<int64_t>(std::clamp(floorDiv128(a, b), -limit, limit));
}

int64_t ceilDiv(__int128 a, int64_t b) {
    return -floorDiv(-a, b);
}

// Clamps a real coordinate into a range where it can be turned into an integer safely.
double clampCoord(double v, double lo, double hi) {
    return std::min(std::max(v, lo), hi);
}

} // namespace

Raster::Raster(int w, int h) {
    resize(w, h);
}

void Raster::resize(int w, int h) {
    m_w = std::max(w, 0);
    m_h = std::max(h, 0);
    m_px.assign(static_cast<size_t>(m_w) * static_cast<size_t>(m_h), 0);
}

void Raster::clear(uint32_t rgb) {
    std::fill(m_px.begin(), m_px.end(), rgb);
}

void Raster::fillArea(int64_t x0, int64_t y0, int64_t x1, int64_t y1, uint32_t rgb) {
    x0 = std::max<int64_t>(x0, 0);
    x1 = std::min<int64_t>(x1, m_w);
    y0 = std::max<int64_t>(y0, 0);
    y1 = std::min<int64_t>(y1, m_h);
    if (x0 >= x1 || y0 >= y1) return;
    for (int64_t y = y0; y < y1; ++y)
        std::fill_n(row(static_cast<int>(y)) + x0, x1 - x0, rgb);
}

void Raster::fillRect(int x, int y, int w, int h, uint32_t rgb) {
    if (w <= 0 || h <= 0) return;
    fillArea(x, y, int64_t{x} + w, int64_t{y} + h, rgb);
}

void Raster::frameRect(int x, int y, int w, int h, uint32_t rgb) {
    if (w <= 0 || h <= 0) return;
    const int64_t x1 = int64_t{x} + w;
    const int64_t y1 = int64_t{y} + h;
    fillArea(x, y, x1, y + 1, rgb);
    fillArea(x, y1 - 1, x1, y1, rgb);
    fillArea(x, y + 1, x + 1, y1 - 1, rgb);
    fillArea(x1 - 1, y + 1, x1, y1 - 1, rgb);
}

void Raster::line(int x1, int y1, int x2, int y2, uint32_t rgb, int width) {
    if (width <= 1)
        thinLine(x1, y1, x2, y2, rgb);
    else
        wideLine(x1, y1, x2, y2, width * 0.5, rgb);
}

// One pixel per step along the major axis, first point in, last point out. Where the line
// passes exactly half-way between two pixels the one with the smaller coordinate is lit, so a
// line and its reverse light the same pixels.
void Raster::thinLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint32_t rgb) {
    const int64_t dx = x2 - x1;
    const int64_t dy = y2 - y1;
    if (dx == 0 && dy == 0) return;
    if (std::max(x1, x2) < 0 || std::min(x1, x2) >= m_w || std::max(y1, y2) < 0 ||
        std::min(y1, y2) >= m_h)
        return;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const int64_t a1 = xMajor ? x1 : y1;
    const int64_t b1 = xMajor ? y1 : x1;
    const int64_t da = xMajor ? dx : dy;
    const int64_t db = xMajor ? dy : dx;
    const int64_t aLimit = xMajor ? m_w : m_h;
    const int64_t bLimit = xMajor ? m_h : m_w;
    const int64_t n = std::llabs(da);
    const int64_t sa = da > 0 ? 1 : -1;
    const int64_t twoN = 2 * n;

    // Steps i in 0 .. n - 1 whose major coordinate a1 + sa i lies inside the picture.
    int64_t i0, i1;
    if (sa > 0) {
        i0 = std::max<int64_t>(0, -a1);
        i1 = std::min<int64_t>(n - 1, aLimit - 1 - a1);
    } else {
        i0 = std::max<int64_t>(0, a1 - (aLimit - 1));
        i1 = std::min<int64_t>(n - 1, a1);
    }
    // ... and whose minor coordinate b(i) = b1 + floor((2 i db + n - 1) / 2n) does too:
    // b(i) >= 0 when 2 i db >= lo, and b(i) < bLimit when 2 i db < hi.
    const __int128 lo = -static_cast<__int128>(twoN) * b1 - n + 1;
    const __int128 hi = static_cast<__int128>(twoN) * (bLimit - b1) - n + 1;
    if (db > 0) {
        i0 = std::max(i0, -floorDivClamped(-lo, 2 * db));     // ceil(lo / 2db)
        i1 = std::min(i1, -floorDivClamped(-hi, 2 * db) - 1); // ceil(hi / 2db) - 1
    } else if (db < 0) {
        i0 = std::max(i0, floorDivClamped(hi, 2 * db) + 1);
        i1 = std::min(i1, floorDivClamped(lo, 2 * db));
    } else if (b1 < 0 || b1 >= bLimit) {
        return;
    }
    if (i0 > i1) return;

    // b and the remainder e in [0, 2n) at step i0, then stepped.
    const __int128 t = static_cast<__int128>(2) * i0 * db + n - 1;
    const int64_t q = floorDiv(t, twoN);
    int64_t e = static_cast<int64_t>(t - static_cast<__int128>(q) * twoN);
    const int64_t b = b1 + q;
    const int64_t a = a1 + sa * i0;
    // Walked as an index: after the last pixel (and in the look-ahead) it may point outside.
    const ptrdiff_t w = m_w;
    uint32_t* const px = m_px.data();
    ptrdiff_t at = xMajor ? b * w + a : a * w + b;
    const ptrdiff_t stepA = xMajor ? sa : sa * w;
    const ptrdiff_t stepB = xMajor ? w : 1;
    // The minor step is taken without branches: it comes at no predictable rhythm.
    const int64_t step = 2 * std::llabs(db);
    const ptrdiff_t stepMinor = db >= 0 ? stepB : -stepB;
    if (db < 0) e = twoN - 1 - e; // count the remainder the other way, so that it only grows
    auto walk = [&](auto prefetch) {
        for (int64_t i = i0; i <= i1; ++i) {
            prefetch(at);
            px[at] = rgb;
            e += step;
            const int64_t carry = (twoN - 1 - e) >> 63; // all ones when e reached 2n
            e -= twoN & carry;
            at += stepA + (stepMinor & carry);
        }
    };
    if (xMajor) {
        walk([](ptrdiff_t) {});
    } else {
        // Steep lines touch a new cache line every pixel: ask for the ones a few rows on
        // early (a prefetch never faults, even outside the picture).
        const auto base = reinterpret_cast<uintptr_t>(px);
        const ptrdiff_t ahead = 8 * stepA;
        walk([base, ahead](ptrdiff_t i) {
            __builtin_prefetch(reinterpret_cast<const void*>(
                                   base + static_cast<uintptr_t>(i + ahead) * sizeof(uint32_t)),
                               1);
        });
    }
}

// The pen's round tip swept along the segment: per row the covered interval is the union of
// the two end discs and the band between them. Samples on the boundary follow the fill rule
// (left and top in, right and bottom out). Everything is reckoned from the first end point,
// so a line moved by whole pixels lights the same pixels moved likewise.
void Raster::wideLine(int64_t ax, int64_t ay, int64_t bx, int64_t by, double r, uint32_t rgb) {
    const double yTop = double(std::min(ay, by)) - r;
    const double yBottom = double(std::max(ay, by)) + r;
    if (yBottom < 0 || yTop >= m_h || double(std::max(ax, bx)) + r < 0 ||
        double(std::min(ax, bx)) - r >= m_w)
        return;
    const int y0 = static_cast<int>(std::ceil(clampCoord(yTop, 0, m_h)));
    const int y1 = static_cast<int>(std::floor(clampCoord(yBottom, -1, m_h - 1)));
    const double dx = double(bx - ax);
    const double dy = double(by - ay);
    const double len2 = dx * dx + dy * dy;
    const double rLen = r * std::sqrt(len2);
    const double r2 = r * r;
    // Band between the two long sides: x = yy dx / dy +- r len / |dy|.
    const double slopeU = dy != 0 ? dx / dy : 0;
    const double halfU = dy != 0 ? rLen / std::fabs(dy) : 0;
    // Between the perpendiculars through the ends: x = -yy dy / dx + (0 .. len2 / dx).
    const double slopeV = dx != 0 ? -dy / dx : 0;
    const double spanV = dx != 0 ? len2 / dx : 0;
    const double inf = std::numeric_limits<double>::infinity();
    // Pixel columns relative to ax that are certainly left or right of the picture.
    const double relMin = -1.0 - double(ax);
    const double relMax = m_w + 1.0 - double(ax);
    for (int y = y0; y <= y1; ++y) {
        const double yy = double(y - ay);
        double lo = inf;
        double hi = -inf;
        auto disc = [&](double cx, double t) {
            if (t > -r && t < r) {
                const double h = std::sqrt(r2 - t * t);
                lo = std::min(lo, cx - h);
                hi = std::max(hi, cx + h);
            }
        };
        disc(0, yy);
        disc(dx, yy - dy);
        if (len2 > 0) {
            double bl = -inf;
            double br = inf;
            bool inside = true;
            if (dy != 0) {
                const double c = yy * slopeU;
                bl = c - halfU;
                br = c + halfU;
            } else {
                inside = yy >= -r && yy < r;
            }
            if (dx != 0) {
                double v0 = yy * slopeV;
                double v1 = v0 + spanV;
                if (v0 > v1) std::swap(v0, v1);
                bl = std::max(bl, v0);
                br = std::min(br, v1);
            } else {
                inside = inside && dy * yy >= 0 && dy * yy <= len2;
            }
            if (inside && bl < br) {
                lo = std::min(lo, bl);
                hi = std::max(hi, br);
            }
        }
        if (lo < hi) {
            const double x0 = std::ceil(clampCoord(lo, relMin, relMax));
            const double x1 = std::ceil(clampCoord(hi, relMin, relMax));
            fillSpan(y, ax + static_cast<int64_t>(x0), ax + static_cast<int64_t>(x1), rgb);
        }
    }
}

void Raster::polyline(const int* xs, const int* ys, int n, uint32_t rgb, int width) {
    if (!xs || !ys) return;
    for (int i = 0; i + 1 < n; ++i)
        line(xs[i], ys[i], xs[i + 1], ys[i + 1], rgb, width);
}

namespace {

// One polygon side, walked row by row: x is the first pixel at or right of the crossing
// (the ceiling of the exact rational crossing), stepped without rounding drift.
struct Edge {
    int64_t y0, y1; // rows y0 .. y1 - 1
    int64_t x;      // ceil of the crossing on the current row
    int64_t rem;    // x * den - exact crossing * den, in [0, den)
    int64_t qs, rs, den;

    void step() { // branch-free: the carry comes at no predictable rhythm
        const int64_t carry = (rem - rs) >> 63; // all ones when rs > rem
        x += qs - carry;
        rem += (den & carry) - rs;
    }
};

} // namespace

void Raster::fillPolygon(const int* xs, const int* ys, int n, uint32_t rgb) {
    if (!xs || !ys || n < 3 || m_w == 0 || m_h == 0) return;
    // The game's polygons are small: their edges live on the stack.
    constexpr int kLocal = 32;
    Edge local[kLocal];
    std::vector<Edge> heap;
    Edge* edges = local;
    if (n > kLocal) {
        heap.resize(static_cast<size_t>(n));
        edges = heap.data();
    }
    int count = 0;
    int64_t yEnd = 0;
    for (int i = 0; i < n; ++i) {
        const int j = i + 1 == n ? 0 : i + 1;
        int64_t xa = xs[i], ya = ys[i], xb = xs[j], yb = ys[j];
        if (ya == yb) continue;
        if (ya > yb) {
            std::swap(xa, xb);
            std::swap(ya, yb);
        }
        Edge& e = edges[count];
        e.y0 = std::max<int64_t>(ya, 0);
        e.y1 = std::min<int64_t>(yb, m_h);
        if (e.y0 >= e.y1) continue;
        const int64_t dx = xb - xa;
        e.den = yb - ya;
        const __int128 num = static_cast<__int128>(e.y0 - ya) * dx;
        const int64_t c = ceilDiv(num, e.den);
        e.rem = static_cast<int64_t>(static_cast<__int128>(c) * e.den - num);
        e.x = xa + c;
        e.qs = floorDiv(dx, e.den);
        e.rs = dx - e.qs * e.den;
        yEnd = std::max(yEnd, e.y1);
        ++count;
    }
    if (count == 0) return;
    int64_t yStart = edges[0].y0;
    for (int i = 1; i < count; ++i)
        yStart = std::min(yStart, edges[i].y0);

    // A small polygon: each side walks its rows on its own, dropping its crossings into the
    // rows' buckets; then each row is filled.
    constexpr int kBucketRows = 256, kBucketEdges = 16;
    if (count <= kBucketEdges && yEnd - yStart <= kBucketRows) {
        int32_t bucket[kBucketRows][kBucketEdges];
        uint8_t filled[kBucketRows] = {};
        for (int i = 0; i < count; ++i) {
            Edge& e = edges[i];
            for (int64_t y = e.y0; y < e.y1; ++y) {
                const auto r = static_cast<size_t>(y - yStart);
                bucket[r][filled[r]++] = static_cast<int32_t>(std::clamp<int64_t>(e.x, -1, m_w));
                e.step();
            }
        }
        for (int64_t y = yStart; y < yEnd; ++y) {
            const auto r = static_cast<size_t>(y - yStart);
            int32_t* xr = bucket[r];
            const int k = filled[r];
            if (k == 2) {
                fillSpan(y, std::min(xr[0], xr[1]), std::max(xr[0], xr[1]), rgb);
                continue;
            }
            for (int i = 1; i < k; ++i) {
                const int32_t v = xr[i];
                int j = i;
                for (; j > 0 && xr[j - 1] > v; --j)
                    xr[j] = xr[j - 1];
                xr[j] = v;
            }
            for (int i = 0; i + 1 < k; i += 2)
                fillSpan(y, xr[i], xr[i + 1], rgb);
        }
        return;
    }

    std::sort(edges, edges + count, [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });

    Edge* localActive[kLocal];
    std::vector<Edge*> heapActive;
    Edge** active = localActive;
    int64_t localX[kLocal];
    std::vector<int64_t> heapX;
    int64_t* xsRow = localX;
    if (count > kLocal) {
        heapActive.resize(static_cast<size_t>(count));
        heapX.resize(static_cast<size_t>(count));
        active = heapActive.data();
        xsRow = heapX.data();
    }
    int nActive = 0;
    int next = 0;
    for (int64_t y = edges[0].y0; y < yEnd; ++y) {
        if (nActive == 0 && next < count && edges[next].y0 > y)
            y = edges[next].y0; // a gap between the parts of a polygon
        while (next < count && edges[next].y0 == y)
            active[nActive++] = &edges[next++];
        int k = 0;
        for (int i = 0; i < nActive; ++i)
            if (active[i]->y1 > y) active[k++] = active[i];
        nActive = k;
        if (nActive == 0) {
            if (next == count) break;
            continue;
        }
        // Few crossings a row: insertion sort.
        for (int i = 0; i < nActive; ++i) {
            const int64_t v = active[i]->x;
            int j = i;
            for (; j > 0 && xsRow[j - 1] > v; --j)
                xsRow[j] = xsRow[j - 1];
            xsRow[j] = v;
        }
        for (int i = 0; i + 1 < nActive; i += 2)
            fillSpan(y, xsRow[i], xsRow[i + 1], rgb);
        for (int i = 0; i < nActive; ++i)
            active[i]->step();
    }
}

void Raster::blit(const Raster& src, int sx, int sy, int w, int h, int dx, int dy) {
    if (w <= 0 || h <= 0) return;
    // Clip against the source, then against this picture; destination = source + offset.
    const int64_t ox = int64_t{dx} - sx;
    const int64_t oy = int64_t{dy} - sy;
    const int64_t x0 = std::max<int64_t>({sx, 0, -ox});
    const int64_t y0 = std::max<int64_t>({sy, 0, -oy});
    const int64_t x1 = std::min<int64_t>({int64_t{sx} + w, src.m_w, m_w - ox});
    const int64_t y1 = std::min<int64_t>({int64_t{sy} + h, src.m_h, m_h - oy});
    if (x0 >= x1 || y0 >= y1) return;
    const size_t bytes = static_cast<size_t>(x1 - x0) * sizeof(uint32_t);
    auto copyRow = [&](int64_t y) {
        std::memmove(row(static_cast<int>(y + oy)) + x0 + ox, src.row(static_cast<int>(y)) + x0,
                     bytes);
    };
    // A copy within one picture runs against the shift so that no row is read after it was
    // overwritten.
    if (&src == this && oy > 0) {
        for (int64_t y = y1 - 1; y >= y0; --y)
            copyRow(y);
    } else {
        for (int64_t y = y0; y < y1; ++y)
            copyRow(y);
    }
}

/*
 * Works out which map meshes a track piece touches, where a segment is cut at mesh borders, and
 * what an asset is still worth. Mesh lists are flat (my, mx) pairs and division points flat (z, y,
 * x) triples, so callers step by 2 or 3. getUseMeshRail builds its band from single lines walked
 * by getUseMeshLine.
 */
#include "rail/SubRail.h"

#include "runtime/PkJLib.h"

#include <cstdlib>

namespace {

int32_t sign(int64_t v) {
    return v > 0 ? 1 : v < 0 ? -1 : 0;
}

void appendLine(std::vector<int32_t>& out, int32_t fy, int32_t fx, int32_t ty, int32_t tx) {
    std::vector<int32_t> l = SubRail::getUseMeshLine(fy, fx, ty, tx);
    out.insert(out.end(), l.begin(), l.end());
}

} // namespace

std::vector<int32_t> SubRail::getUseMeshRail(int32_t fy, int32_t fx, int32_t ty, int32_t tx,
                                             int32_t len) {
    const int32_t ms = m_iMS;
    // A single point has no direction to build a band from. Looking one unit back on each axis
    // also catches the neighbors when it lies on a border: with a mesh of 100, y = 200 and x = 150
    // give (2, 1) and (1, 1), twice each.
    if (fy == ty && fx == tx) {
        std::vector<int32_t> r{fy / ms,       fx / ms, fy / ms,       (fx - 1) / ms,
                               (fy - 1) / ms, fx / ms, (fy - 1) / ms, (fx - 1) / ms};
        return PkJLib::eraseRepeat2(r);
    }
    const std::vector<int32_t> e = PkJLib::getVector_Len(ty - fy, tx - fx, len);
    const int32_t ay = fy - e[0], ax = fx - e[1];
    const int32_t by = ty + e[0], bx = tx + e[1];
    const std::vector<int32_t> p = PkJLib::getPolygon_LineD(ay, ax, by, bx, len + 19);
    std::vector<int32_t> out;
    if (p.size() == 8) {
        for (int i = 0; i < 4; i++) {
            // The modulo joins the last corner to the first, so all four sides are walked.
            const int j = (i + 1) % 4;
            appendLine(out, p[static_cast<size_t>(i * 2)], p[static_cast<size_t>(i * 2 + 1)],
                       p[static_cast<size_t>(j * 2)], p[static_cast<size_t>(j * 2 + 1)]);
        }
    }
    // A band wider than a mesh can pass over whole meshes with none of its sides.
    if (len + 19 > ms) {
        appendLine(out, ay, ax, by, bx);
        // getUseMeshLine stops short of its end point, so the end mesh is added here. The sign is
        // tested on by and bx because division rounds toward zero and would turn a small negative
        // coordinate into mesh 0.
        const std::vector<int32_t> last{by / ms, bx / ms};
        if (by >= 0 && bx >= 0 && last[0] < m_iMY && last[1] < m_iMX)
            out.insert(out.end(), last.begin(), last.end());
    }
    return PkJLib::eraseRepeat2(out);
}

std::vector<int32_t> SubRail::getUseMeshLine(int32_t fy, int32_t fx, int32_t ty, int32_t tx) {
    const int64_t dy = int64_t{ty} - fy, dx = int64_t{tx} - fx;
    // One step per unit of the longer axis, so neither axis moves more than one unit at a time. A
    // segment of length zero gives an empty list.
    const int64_t n = std::max(std::llabs(dy), std::llabs(dx));
    std::vector<int32_t> out;
    for (int64_t i = 0; i < n; i++) {
        const int32_t my = static_cast<int32_t>((fy + dy * i / n) / m_iMS);
        const int32_t mx = static_cast<int32_t>((fx + dx * i / n) / m_iMS);
        if (my < 0 || mx < 0 || my >= m_iMY || mx >= m_iMX) continue;
        const size_t k = out.size();
        // Drops only repeats in a row; a mesh met again later is listed again.
        if (k >= 2 && out[k - 2] == my && out[k - 1] == mx) continue;
        out.push_back(my);
        out.push_back(mx);
    }
    return out;
}

std::vector<int32_t> SubRail::divisionMesh(int32_t fz, int32_t fy, int32_t fx, int32_t tz,
                                           int32_t ty, int32_t tx) {
    const int64_t ms = m_iMS;
    const int64_t dz = int64_t{tz} - fz, dy = int64_t{ty} - fy, dx = int64_t{tx} - fx;
    const int32_t sy = sign(dy), sx = sign(dx);
    std::vector<int32_t> out{fz, fy, fx};
    int64_t cy = fy, cx = fx;
    // Every pass moves the point forward on one axis, so the walk ends.
    for (;;) {
        const int64_t ny = (cy + ms * sy) / ms * ms;
        const int64_t nx = (cx + ms * sx) / ms * ms;
        const bool yOk = sy != 0 && (sy > 0 ? ny <= ty && ny > cy : ny >= ty && ny < cy);
        const bool xOk = sx != 0 && (sx > 0 ? nx <= tx && nx > cx : nx >= tx && nx < cx);
        if (!yOk && !xOk) {
            out.insert(out.end(), {tz, ty, tx});
            break;
        }
        const int64_t oy = ny - fy, ox = nx - fx;
        // Compares oy / dy with ox / dx by cross-multiplying, so no fraction is lost. For dy =
        // 300, dx = 200 and both borders 100 away, 20000 < 30000 puts the y border first, with x
        // moved by 66. A tie takes the x branch.
        bool takeY =
            yOk && (!xOk || std::llabs(oy) * std::llabs(dx) < std::llabs(ox) * std::llabs(dy));
        int64_t pz, py, px;
        if (takeY) {
            py = ny;
            px = fx + dx * oy / dy;
            pz = fz + dz * oy / dy;
        } else {
            px = nx;
            py = fy + dy * ox / dx;
            pz = fz + dz * ox / dx;
        }
        out.insert(out.end(),
                   {static_cast<int32_t>(pz), static_cast<int32_t>(py), static_cast<int32_t>(px)});
        // This crossing is already the end point, so stopping here keeps it from being added
        // twice.
        if (py == ty && px == tx) break;
        cy = py;
        cx = px;
    }
    return out;
}

int64_t SubRail::getAssets(int64_t cost, int32_t years, int32_t m) {
    const int64_t months = int64_t{years} * 12;
    if (months <= 0 || m > months) return 0;
    // Straight-line loss: cost 1000 over 1 year is worth 1000 - 5000 / 12 = 584 after 5 months.
    return cost - cost * m / months;
}

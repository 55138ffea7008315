/*
 * Draws rails, signals, nodes and the rail preview as flat coloured bands. putRailAll runs two
 * passes, ground level and then elevated, each laying down rails, signals, nodes and trains in
 * that order, so that elevated track covers the trains passing beneath it. The putRail2D variants
 * take a draw-list entry, a rail number or bare world coordinates; all convert through toScreen,
 * paint with drawRailBands and finish with the grid marks.
 */
#include "views/MainCanvasMap.h"

#include "rail/Antenna.h"
#include "rail/Rail.h"
#include "rail/Signal.h"
#include "runtime/PkJLib.h"
#include "runtime/Sub.h"
#include "runtime/Words.h"
#include "trains/Train.h"
#include "ui/DJFont.h"
#include "ui/Frame.h"
#include "ui/PkGrph.h"
#include "world/MainCanvasWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>

namespace {

using W = MainCanvasWorld;

// putRail2D reads these: 0 elevated flag, 1 speed, 2 block section, 4 and 5 the start as y and x,
// 7 and 8 the end as y and x.
constexpr int kEntry = 12; // integers per draw-list entry

// Whether a band of half-width r around the screen segment can touch the window.
bool onScreen(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t r) {
    // Compares bounding boxes, so a diagonal passing near a corner may be accepted without
    // touching the window. The 64-bit parameters keep the margin from overflowing.
    return std::max(x1, x2) + r >= 0 && std::min(x1, x2) - r < Frame::m_iSizeX &&
           std::max(y1, y2) + r >= 0 && std::min(y1, y2) - r < Frame::m_iSizeY;
}

int bandWidth(int num, int den, int lo, int hi) {
    // Scales with the zoom within limits: 2/3 of a block size of 30 is 20, while at 60 it would be
    // 40 and a limit of 28 holds it.
    return std::clamp(W::m_iBlockSize * num / den, lo, hi);
}

} // namespace

int MainCanvasMap::getRailColor(int rn) {
    return getRailColor_spd(Rail::getSpd(rn));
}

void MainCanvasMap::drawRailBands(PkGrph& g, int x1, int y1, int x2, int y2, int c, int centre,
                                  bool el, bool hs) {
    // The widest band is 28 pixels, so a margin of 16 covers its half-width.
    if (!onScreen(x1, y1, x2, y2, 16)) return;
    // Bands are painted from wide to narrow, each leaving the rim of the last one visible. Here
    // the widths ignore the zoom: elevated track shows 2 pixels of black, 1 of colour and 2 of
    // black on either side of the 3-pixel middle.
    if (hs) {
        if (el) {
            g.setColor(0x000000);
            g.drawLineD(x1, y1, x2, y2, 13);
            g.setColor(c);
            g.drawLineD(x1, y1, x2, y2, 9);
            g.setColor(0x000000);
            g.drawLineD(x1, y1, x2, y2, 7);
        }
        g.setColor(c);
        g.drawLineD(x1, y1, x2, y2, 3);
        return;
    }
    if (el) {
        g.setColor(0xAA4422);
        g.drawLineD(x1, y1, x2, y2, bandWidth(2, 3, 6, 28));
    }
    g.setColor(c);
    g.drawLineD(x1, y1, x2, y2, bandWidth(3, 5, 4, 24));
    g.setColor(centre);
    g.drawLineD(x1, y1, x2, y2, bandWidth(3, 10, 3, 12));
}

void MainCanvasMap::putRail2D(PkGrph& g, int fy, int fx, int ty, int tx, int c, bool el, bool hs) {
    int x1, y1, x2, y2;
    toScreen(fy, fx, x1, y1);
    toScreen(ty, tx, x2, y2);
    drawRailBands(g, x1, y1, x2, y2, c, 0x000000, el, hs);
    putRailGrid2D(g, fy, fx, ty, tx);
}

void MainCanvasMap::putRail2D(PkGrph& g, int rn, int c, bool el, bool hs) {
    const int n = rn & Rail::MASK;
    if (!Rail::isValid(n)) return;
    // White stands for no particular colour and gives way to the speed colour; another colour
    // passed in is kept. A block colour then overrides both when hs is set.
    if (c == 0xFFFFFF && Sub::m_sba[kColourBySpeed] != 0) c = getRailColor(n);
    const int t = Sub::m_sba[kShowBlocks] != 0 ? getHeisokuTrainColor(Rail::getHS(n)) : -1;
    if (hs && t >= 0) c = t;
    const size_t i = static_cast<size_t>(n);
    putRail2D(g, Rail::m_iFY[i], Rail::m_iFX[i], Rail::m_iTY[i], Rail::m_iTX[i], c, el, hs);
    // The wider style keeps its own colour and gets the block colour as a centre line, which has
    // to be drawn after the bands or they would hide it.
    if (!hs && t >= 0) {
        int x1, y1, x2, y2;
        toScreen(Rail::m_iFY[i], Rail::m_iFX[i], x1, y1);
        toScreen(Rail::m_iTY[i], Rail::m_iTX[i], x2, y2);
        if (!onScreen(x1, y1, x2, y2, 16)) return;
        g.setColor(t);
        g.drawLineD(x1, y1, x2, y2, std::max(2, W::m_iBlockSize * 3 / 10));
    }
}

void MainCanvasMap::putRail2D(PkGrph& g, int idx) {
    const std::vector<int32_t>& l = Rail::m_iaPutList;
    // The whole entry must fit in the list: index 2 needs at least 36 integers.
    if (idx < 0 || static_cast<size_t>(idx + 1) * kEntry > l.size()) return;
    const int32_t* e = l.data() + static_cast<size_t>(idx) * kEntry;
    const int c = Sub::m_sba[kColourBySpeed] != 0 ? getRailColor_spd(e[1]) : 0xFFFFFF;
    int centre = 0x000000;
    if (Sub::m_sba[kShowBlocks] != 0) {
        // A negative result means no block colour, and the centre stays black.
        const int t = getHeisokuTrainColor(e[2]);
        if (t >= 0) centre = t;
    }
    int x1, y1, x2, y2;
    toScreen(e[4], e[5], x1, y1);
    toScreen(e[7], e[8], x2, y2);
    drawRailBands(g, x1, y1, x2, y2, c, centre, e[0] > 0, false);
    putRailGrid2D(g, e[4], e[5], e[7], e[8]);
}

void MainCanvasMap::putRailGrid2D(PkGrph& g, int fy, int fx, int ty, int tx) {
    if (!m_bRailGrid) return;
    const int64_t gs = Sub::m_swa[kGridUnit];
    if (gs <= 0) return;
    int x1, y1, x2, y2;
    toScreen(fy, fx, x1, y1);
    toScreen(ty, tx, x2, y2);
    if (!onScreen(x1, y1, x2, y2, 3)) return;
    const int64_t dy = int64_t{ty} - fy, dx = int64_t{tx} - fx;
    // The greatest common divisor is the number of equal whole-number steps along the piece: dy =
    // 20 and dx = 40 give 20 steps of (1, 2). It is zero when both ends coincide, and the check
    // below then avoids dividing by it.
    const int64_t n = PkJLib::getGCD(static_cast<int64_t>(dy < 0 ? -dy : dy),
                                     static_cast<int64_t>(dx < 0 ? -dx : dx));
    if (n == 0) return;
    const int64_t sy = dy / n, sx = dx / n;
    const int w = Frame::m_iSizeX, h = Frame::m_iSizeY;
    g.setColor(0xFF0000);
    // A step k is on the grid when both coordinates are multiples of the grid; k + gs is then
    // on it too, so the steps of one period tell all of them.
    for (int64_t k0 = 0; k0 < gs && k0 <= n; k0++) {
        if ((fy + k0 * sy) % gs != 0 || (fx + k0 * sx) % gs != 0) continue;
        for (int64_t k = k0; k <= n; k += gs) {
            int x, y;
            toScreen(static_cast<int>(fy + k * sy), static_cast<int>(fx + k * sx), x, y);
            if (x < -2 || x > w + 1 || y < -2 || y > h + 1) continue;
            g.drawRect(x - 2, y - 2, 5, 5);
            g.drawRect(x - 1, y - 1, 3, 3);
        }
    }
}

void MainCanvasMap::putSignal2D(PkGrph& g, int rn) {
    if (!Rail::isValid(rn)) return;
    const int32_t sig = Rail::getSignal(rn);
    if (!Signal::isValid(sig)) return;
    const int bs = W::m_iBlockSize;
    int px, py;
    toScreen(Rail::getSY(rn), Rail::getSX(rn), px, py);
    if (!onScreen(px, py, px, py, bs + 2)) return;
    constexpr double kDeg = std::numbers::pi / 180.0;
    // Subtracting from 360 reverses the turning sense, because screen rows grow downwards.
    const int a = 360 - Rail::getAngleYX360(rn);
    const int a2 = (a + 270) % 360;
    // The mark is moved an eighth of a block along the rail and a fifth sideways. For an angle of
    // 0 and bs = 40 that is 5 pixels right and 8 up.
    const int cy = py + static_cast<int>(std::sin(a * kDeg) * bs / 8) +
                   static_cast<int>(std::sin(a2 * kDeg) * bs / 5);
    const int cx = px + static_cast<int>(std::cos(a * kDeg) * bs / 8) +
                   static_cast<int>(std::cos(a2 * kDeg) * bs / 5);
    const int side = std::max(1, bs / 6);
    fill(g, cx - bs / 10, cy - bs / 10, side, side,
         Signal::getSt(sig) == Signal::STOP ? 0xFF0000 : 0x00FF00);
}

void MainCanvasMap::putSignals(PkGrph& g, bool elevated) {
    for (int32_t n = 0; n < Rail::size(); n++) {
        const size_t i = static_cast<size_t>(n);
        // Skips pieces without a signal entry at either end before the costlier checks. The others
        // are tried in both directions, and putSignal2D drops a direction that has no valid
        // signal.
        if (Rail::m_iSS[i] < 0 && Rail::m_iSE[i] < 0) continue;
        if (!Rail::isValid(n) || Rail::isElevated(n) != elevated) continue;
        putSignal2D(g, n);
        putSignal2D(g, n ^ Rail::DIR);
    }
}

void MainCanvasMap::putNodes(PkGrph& g, bool elevated) {
    const int w = Frame::m_iSizeX, h = Frame::m_iSizeY;
    // A block size of 40 gives a 5-pixel square; the limits keep nodes visible when zoomed out and
    // small when zoomed in.
    const int side = std::clamp(W::m_iBlockSize / 8, 2, 10);
    for (int32_t n = 0; n < Antenna::size(); n++) {
        if (!Antenna::isValid(n) || Antenna::isElevated(n) != elevated) continue;
        const size_t i = static_cast<size_t>(n);
        int x, y;
        toScreen(Antenna::m_y[i], Antenna::m_x[i], x, y);
        if (x < 0 || x >= w || y < 0 || y >= h) continue;
        fill(g, x - side / 2, y - side / 2, side, side, 0xFFFFCC);
    }
}

void MainCanvasMap::putRailAll(PkGrph& g, const DJFont& labelFont) {
    // Which trains stand above the ground, once for both passes.
    std::vector<int8_t> elevated(static_cast<size_t>(std::max(Train::size(), 0)), 0);
    // Worked out before the first pass, so both calls of putTrains use the same split between
    // ground and elevated trains.
    for (int ti = 0; ti < Train::size(); ti++)
        elevated[static_cast<size_t>(ti)] = Train::isElevated(ti) ? 1 : 0;

    // The list the tick brought up to date; ground entries come before the first elevated one.
    const size_t n = Rail::m_iaPutList.size() / kEntry;
    // k runs on from the first loop into the second, so each entry is drawn once. This relies on
    // the list order: a ground entry after the first elevated one would be drawn in the elevated
    // pass, on top of the ground trains.
    size_t k = 0;
    while (k < n && Rail::m_iaPutList[k * kEntry] != 1)
        putRail2D(g, static_cast<int>(k++));
    putSignals(g, false);
    putNodes(g, false);
    putTrains(g, labelFont, elevated, false);
    while (k < n)
        putRail2D(g, static_cast<int>(k++));
    putSignals(g, true);
    putNodes(g, true);
    putTrains(g, labelFont, elevated, true);
}

void MainCanvasMap::putRailList(PkGrph& g) {
    // Five integers per piece: a rail number, used here just for its elevation, then start and end
    // as y and x. An incomplete last group is ignored.
    const std::vector<int32_t>& l = m_iaRailList;
    for (size_t k = 0; k + 5 <= l.size(); k += 5)
        putRail2D(g, l[k + 1], l[k + 2], l[k + 3], l[k + 4], 0x0000FF, Rail::isElevated(l[k]),
                  false);
}

void MainCanvasMap::putRailPreview(PkGrph& g) {
    // toScreen handles both flat views, so the preview works in the overview too, where passing hs
    // selects the narrow fixed-width style.
    if (!m_bPutRail3D || Sub::m_sba[kViewMode] >= 2) return;
    putRail2D(g, m_iPutRailFY, m_iPutRailFX, m_iPutRailTY, m_iPutRailTX, m_iPutRailCol,
              m_bPutRailEl, Sub::m_sba[kViewMode] == 0);
}

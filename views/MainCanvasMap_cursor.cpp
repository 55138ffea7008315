/*
 * Paints the mesh cursor, the track cursor, the direction arrow and a gesture's start and preview,
 * and fills the text windows that go with them. putCursorM() and putCursorR() read the cursor
 * words and the gesture fields, draw in the flat modes, and end by having placeReadout() move a
 * text window to the right edge and paint it. Kinds accepted by isMeshGesture() keep a mesh in
 * m_iFY and m_iFX, the others an R point, so the start is converted differently for each.
 */
#include "views/MainCanvasMap.h"

#include "rail/Rail.h"
#include "runtime/MainCanvasText.h"
#include "runtime/PkJLib.h"
#include "runtime/Sub.h"
#include "runtime/Words.h"
#include "ui/Frame.h"
#include "ui/PkGrph.h"
#include "ui/PkWnd.h"
#include "ui/PkWnd2.h"
#include "world/MainCanvasWorld.h"
#include "world/Map.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

using W = MainCanvasWorld;

// The readouts stand at the right edge, above the bottom panel.
void placeReadout(PkGrph& g, int iWnd, const J_String& text, int linesUp) {
    if (!PkWnd::isUsed(iWnd)) return;
    const int fs = g.getFontHeight();
    PkWnd::setString(iWnd, 0, text);
    const int len = static_cast<int>(text.getBytes().size());
    // A byte is half a font height wide, so 7 bytes at height 12 start 42 pixels from the right
    // edge.
    PkWnd::m_iaX[iWnd] = Frame::m_iSizeX - fs * len / 2;
    // A panel level lifts the line by 13/6 of the font height: at height 12, level 0 puts it 12
    // pixels above the bottom and level 1 puts it 38 above.
    PkWnd::m_iaY[iWnd] =
        Frame::m_iSizeY - fs * ((Sub::m_sba[kPanelLevel] & 3) * 13 + 6) / 6 - fs * linesUp;
    PkWnd2::put(iWnd);
}

// Whole metres or metres with one decimal of a non-negative R length.
void appendMetres(J_String& s, int64_t r, bool decimal) {
    // The sign is written first because division truncates towards zero and -5 would lose it. 10 R
    // are a metre, so with a decimal 1234 gives 123.4 and -5 gives -0.5.
    if (r < 0) {
        s += "-";
        r = -r;
    }
    s += static_cast<long long>(r / 10);
    if (decimal) {
        s += ".";
        s += static_cast<long long>(r % 10);
    }
}

bool isMeshGesture(int kind) {
    return kind == 100 || kind == 101 || kind == 200 || kind == 400;
}

} // namespace

// ---------------------------------------------------------------- mesh cursor

J_String MainCanvasMap::getCoordinateMText() {
    J_String s = "(";
    s += static_cast<int>(Sub::m_swa[kCursorCol]);
    s += ",";
    s += static_cast<int>(Sub::m_swa[kCursorRow]);
    s += ")";
    return s;
}

// The overview uses one pixel a mesh, with the map centred and row 0 lowest: in a window 600 high,
// 200 rows run from y = 399 for row 0 up to y = 200 for row 199. In the plan view the side is the
// block size, at least 1 so that the square keeps an area.
void MainCanvasMap::meshSquare(int my, int mx, int& x, int& y, int& s) {
    if (Sub::m_sba[kViewMode] == 0) {
        s = 1;
        x = Frame::m_iSizeX / 2 - Map::m_mx / 2 + mx;
        y = Frame::m_iSizeY / 2 - Map::m_my / 2 + Map::m_my - 1 - my;
        return;
    }
    s = std::max(1, W::m_iBlockSize);
    x = W::getSXfromMX(mx) + 1;
    y = W::getPYfromMY(my) - s;
}

void MainCanvasMap::drawRegionMark(PkGrph& g, int my, int mx) {
    int x, y, s;
    meshSquare(my, mx, x, y, s);
    fill(g, x, y, s, s, 0x666666);
}

void MainCanvasMap::putCursorM(PkGrph& g, int iWndCoordinateM) {
    const bool flat = Sub::m_sba[kViewMode] < 2;

    if (m_iFY != -1) {
        if (isMeshGesture(m_iFT) && flat) {
            // Marks the construction commands set for the rectangle on the tick.
            const std::vector<int8_t>& marks = W::m_sbaSelectRegion;
            const int y0 = std::min<int>(m_iFY, Sub::m_swa[kCursorRow]);
            const int y1 = std::max<int>(m_iFY, Sub::m_swa[kCursorRow]);
            const int x0 = std::min<int>(m_iFX, Sub::m_swa[kCursorCol]);
            const int x1 = std::max<int>(m_iFX, Sub::m_swa[kCursorCol]);
            for (int my = std::max(y0, 0); my <= y1 && my < Map::m_my; my++)
                for (int mx = std::max(x0, 0); mx <= x1 && mx < Map::m_mx; mx++) {
                    const size_t k = static_cast<size_t>(my) * Map::m_mx + mx;
                    // The marks lie row by row, and the size check covers a store that is empty or
                    // smaller than the map.
                    if (k < marks.size() && marks[k] != 0) drawRegionMark(g, my, mx);
                }
        }
        if (flat) {
            int x, y, s;
            meshSquare(m_iFY, m_iFX, x, y, s);
            g.setColor(0x000000);
            g.drawRect(x - 1, y - 1, s + 2, s + 2);
            g.setColor(0xFFFF00);
            g.drawRect(x, y, s, s);
        }
    }
    if (flat) {
        int x, y, s;
        meshSquare(Sub::m_swa[kCursorRow], Sub::m_swa[kCursorCol], x, y, s);
        // Black rings on both sides of a white one show on light and dark ground; drawn after the
        // gesture marks, they lie on top.
        g.setColor(0x000000);
        g.drawRect(x - 2, y - 2, s + 4, s + 4);
        g.drawRect(x, y, s, s);
        g.setColor(0xFFFFFF);
        g.drawRect(x - 1, y - 1, s + 2, s + 2);
    }
    placeReadout(g, iWndCoordinateM, getCoordinateMText(), 0);
}

// ---------------------------------------------------------------- track cursor

J_String MainCanvasMap::getCoordinateRText(int columns) {
    // A grid step under 10 R is finer than a metre, so whole metres could not tell neighbouring
    // points apart.
    const bool decimal = Sub::m_swa[kGridUnit] < 10;
    J_String s = "[";
    appendMetres(s, Sub::m_sdwa[kTrackCursorX], decimal);
    s += ",";
    appendMetres(s, Sub::m_sdwa[kTrackCursorY], decimal);
    s += ",";
    appendMetres(s, Sub::m_sdwa[kTrackCursorZ], true);
    s += "]";
    if (m_iFY == -1) return s;
    const int64_t dz = int64_t{Sub::m_sdwa[kTrackCursorZ]} - m_iFZ;
    const int64_t dy = int64_t{Sub::m_sdwa[kTrackCursorY]} - m_iFY;
    const int64_t dx = int64_t{Sub::m_sdwa[kTrackCursorX]} - m_iFX;
    J_String d;
    // Offsets of 300 and 400 R give 500 R, shown as 50.0. The differences are 64-bit so that their
    // squares do not overflow.
    appendMetres(d, PkJLib::sqrt_sqw(dz * dz + dy * dy + dx * dx), true);
    d += " ";
    // Bytes count as half-width columns. A negative column count becomes 0 first, as the unsigned
    // cast would make it huge.
    if (d.getBytes().size() + s.getBytes().size() > static_cast<size_t>(std::max(columns, 0)))
        return s;
    d += s;
    return d;
}

J_String MainCanvasMap::getCoordinateHText() {
    const float ground = Map::getZ_RYX(Sub::m_sdwa[kTrackCursorY], Sub::m_sdwa[kTrackCursorX]);
    // The cast drops the fraction: cursor 35 over ground 12.4 reads +22, and a difference below 1
    // R reads as a blank and 0. The value is in R, not metres.
    const int d = static_cast<int>(static_cast<float>(Sub::m_sdwa[kTrackCursorZ]) - ground);
    J_String s = d > 0 ? "+" : d < 0 ? "-" : " ";
    s += std::abs(d);
    return s;
}

void MainCanvasMap::putCoordinateR(PkGrph& g, int iWndCoordinateR, int iWndCoordinateH) {
    // As wide as the field the window was made with: "99999 [999999,999999,99.9]".
    constexpr int kColumns = 26;
    placeReadout(g, iWndCoordinateR, getCoordinateRText(kColumns), 0);
    if (m_iFY != -1) placeReadout(g, iWndCoordinateH, getCoordinateHText(), 1);
}

void MainCanvasMap::putCursorR(PkGrph& g, int iWndCoordinateR, int iWndCoordinateH, int64_t cost) {
    const int mode = Sub::m_sba[kViewMode];
    if (mode == 0) return;
    const bool flat = mode < 2;
    const int cy = Sub::m_sdwa[kTrackCursorY], cx = Sub::m_sdwa[kTrackCursorX];
    const int cz = Sub::m_sdwa[kTrackCursorZ];
    if (flat) {
        int x, y;
        toScreen(cy, cx, x, y);
        g.setColor(0x000000);
        g.drawRect(x - 4, y - 4, 9, 9);
        g.drawRect(x - 2, y - 2, 5, 5);
        g.setColor(0xFFFFFF);
        g.drawRect(x - 3, y - 3, 7, 7);
        g.drawLine(0, y, Frame::m_iSizeX - 1, y);
        g.drawLine(x, 0, x, Frame::m_iSizeY - 1);
    }
    if (m_iFY != -1 && !isMeshGesture(m_iFT)) {
        if (flat) {
            int x, y;
            toScreen(m_iFY, m_iFX, x, y);
            g.setColor(0xFF0000);
            g.drawRect(x - 5, y - 5, 11, 11);
            g.drawRect(x - 3, y - 3, 7, 7);
            g.setColor(0x000000);
            g.drawRect(x - 4, y - 4, 9, 9);
        }
        const int kind = m_iFT;
        const bool el = m_iFZ > 0 || cz > 0;
        int c = -1;
        if (kind == 50 || kind == 60) c = 0x0000FF;
        if (kind == 300) c = cost == -1 ? 0xFF0000 : 0xFFFF00;
        if (kind == 301) c = cost == -1 ? 0xFF0000 : 0x0000FF;
        if (kind >= 0 && kind <= 2) {
            putRailPreview(g); // worked out on the tick
        } else if (kind == 210 && flat) {
            int x1, y1, x2, y2;
            toScreen(m_iFY, m_iFX, x1, y1);
            toScreen(cy, cx, x2, y2);
            g.setColor(0x666666);
            // The added 1 takes in both corners, so a rectangle without extent still covers a
            // pixel.
            g.drawRect(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + 1,
                       std::abs(y2 - y1) + 1);
        } else if (c >= 0) {
            // In 3D the segment is stored for that view to draw; prePaintMap() drops it once the
            // gesture has ended.
            if (flat)
                putRail2D(g, m_iFY, m_iFX, cy, cx, c, el, false);
            else
                putRail(m_iFZ, m_iFY, m_iFX, cz, cy, cx, c, el);
        }
    }
    putCoordinateR(g, iWndCoordinateR, iWndCoordinateH);
}

// ---------------------------------------------------------------- arrow and track type

std::vector<int32_t> MainCanvasMap::getArrowVYX() {
    if (m_iArrowY == kNoArrow) return {0, 0};
    return PkJLib::getVector_Len(m_iArrowY, m_iArrowX, 50);
}

void MainCanvasMap::drawArrow(PkGrph& g) {
    if (m_iArrowY == kNoArrow || Sub::m_sba[kViewMode] >= 2) return;
    const int h = (W::m_iBlockSize + 1) / 2;
    const std::vector<int32_t> v = getArrowVYX();
    // Scales the length from 50 to h, half a mesh, so the tip at twice that lies about one mesh
    // away.
    const int vy = v[0] * h / 50, vx = v[1] * h / 50;
    int x, y;
    toScreen(Sub::m_sdwa[kTrackCursorY], Sub::m_sdwa[kTrackCursorX], x, y);
    const int by = y + vy / 4, bx = x - vx / 4;
    g.setColor(0xFF0000);
    // Points are y, x pairs: the tip, then two base corners set off at right angles to the arrow.
    // Block size 15 and the vector (0, 50) give h = 8, the tip at x + 16 and the corners at x - 2,
    // 4 pixels above and below. vy is subtracted for the tip because screen rows grow downwards.
    g.fillPolygon({y - 2 * vy, x + 2 * vx, by + vx / 2, bx + vy / 2, by - vx / 2, bx - vy / 2});
}

void MainCanvasMap::putRailTyp(int iWndRailTyp, int railSpd) {
    if (!PkWnd::isUsed(iWndRailTyp)) return;
    const char* name;
    switch (railSpd) {
    case 4:
        name = "超低速";
        break;
    case 6:
        name = "低速";
        break;
    case 8:
        name = "中速";
        break;
    case 12:
        name = "高速";
        break;
    // A class other than 4, 6, 8 and 12 takes this name, so a new class needs its own case.
    default:
        name = "超高速";
        break;
    }
    PkWnd::setString(iWndRailTyp, 3, name);
    J_String price;
    // Japanese CP932 fonts show byte 0x5C as the yen sign.
    price += static_cast<char>(0x5C);
    price += MainCanvasText::LongToFundString(Rail::getCost(railSpd), 1);
    PkWnd::setString(iWndRailTyp, 2, price);
}

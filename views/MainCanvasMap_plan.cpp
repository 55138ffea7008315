/*
 * Draws the map in two dimensions: putMap picks the overview, the plan or the 3D callback from the
 * view mode, and putMapPlan builds the plan in layers. Ground colour goes down first, then
 * underlay bitmap, sketch lines, terrain, rails with trains, walkers, station names and the rail
 * list, so each layer covers the ones before it. The ground colour and putTerrain depend on each
 * other: gridShown decides for both whether fields are painted or simply left showing. World
 * positions reach the window through toScreen or the MainCanvasWorld conversions, with map rows
 * growing upwards and screen rows downwards.
 */
#include "views/MainCanvasMap.h"

#include "platform/Raster.h"
#include "rail/FoBuild.h"
#include "rail/Form.h"
#include "rail/Station.h"
#include "runtime/Sub.h"
#include "runtime/Words.h"
#include "ui/DJFont.h"
#include "ui/Frame.h"
#include "ui/Graphics.h"
#include "ui/PkGrph.h"
#include "world/MainCanvasWorld.h"
#include "world/Map.h"

#include <algorithm>
#include <cstdint>

namespace {

using W = MainCanvasWorld;

constexpr int kWindowColour = 0x000066;
// Doubles as the ground fill when no grid is shown, which is what lets putTerrain leave field
// meshes unpainted.
constexpr int kFieldColour = 0x66DD33;
// Never drawn as lines: it is the ground colour that stays visible in the one-pixel gaps between
// meshes.
constexpr int kGridColour = 0xBBAA44;
constexpr int kTrackLandColour = 0xC0B890;

// Floor division for the visible ranges, where the offsets may be negative.
int64_t floorDiv(int64_t a, int64_t b) {
    // C++ division rounds towards zero, so a quotient with a remainder and operands of opposite
    // sign is lowered by one: -7 / 2 gives -3 and becomes -4, while -8 / 2 stays -4.
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// putMapPlan and putTerrain must get the same answer within a frame: with grid-coloured ground the
// fields have to be painted, with field-coloured ground they are skipped.
bool gridShown() {
    return W::m_iBlockSize > 6 && Sub::m_sba[kShowGrid] == 1 && !MainCanvasMap::m_bPutSketch;
}

// Nearest-neighbour copy of the (sx, sy, sw, sh) part of the picture onto the (dx, dy, dw, dh)
// area of the screen, as a stretched bitmap copy does. Source pixels outside the picture and
// destination pixels outside the screen are skipped.
void stretchCopy(Raster& dst, const BMP::Picture& src, int64_t dx, int64_t dy, int64_t dw,
                 int64_t dh, int64_t sx, int64_t sy, int64_t sw, int64_t sh) {
    // Also keeps dw and dh from being zero in the divisions below.
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
    const int64_t x0 = std::max<int64_t>(dx, 0), x1 = std::min<int64_t>(dx + dw, dst.width());
    const int64_t y0 = std::max<int64_t>(dy, 0), y1 = std::min<int64_t>(dy + dh, dst.height());
    if (x0 >= x1 || y0 >= y1) return;
    // Source column of every destination column, once.
    std::vector<int32_t> col(static_cast<size_t>(x1 - x0));
    for (int64_t x = x0; x < x1; x++) {
        // x never lies left of dx here, so the division rounds down. With sw = 2 and dw = 6 the
        // six destination columns read source columns 0, 0, 0, 1, 1, 1. A column outside the
        // picture is stored as -1 and skipped in the copy, leaving what was drawn there before.
        const int64_t c = sx + (x - dx) * sw / dw;
        col[static_cast<size_t>(x - x0)] = (c >= 0 && c < src.width) ? static_cast<int32_t>(c) : -1;
    }
    for (int64_t y = y0; y < y1; y++) {
        const int64_t r = sy + (y - dy) * sh / dh;
        if (r < 0 || r >= src.height) continue;
        const uint32_t* in = src.pixels.data() + static_cast<size_t>(r) * src.width;
        uint32_t* out = dst.row(static_cast<int>(y));
        for (int64_t x = x0; x < x1; x++) {
            const int32_t c = col[static_cast<size_t>(x - x0)];
            if (c >= 0) out[x] = in[c];
        }
    }
}

} // namespace

// ---------------------------------------------------------------- helpers

void MainCanvasMap::fill(PkGrph& g, int x, int y, int w, int h, int c) {
    // With a raster the pixels are written directly and g's current colour is left alone; without
    // one the fill goes through g and changes it. Callers therefore have to set their own colour
    // before drawing lines after a fill.
    if (!g.m_g) return;
    if (Raster* r = g.m_g->m_hDC) {
        r->fillRect(x, y, w, h, static_cast<uint32_t>(c) & 0xFFFFFF);
        return;
    }
    g.setColor(c);
    g.fillRect(x, y, w, h);
}

// Takes world coordinates y first but returns the screen column first. In the overview one mesh is
// one pixel: with a window 800 wide, 200 mesh columns and m_ms = 10, x = 55 lands on 400 - 100 + 5
// = 305. That placement has to match the one in putMapS, or lines drawn through here would slide
// off the terrain.
void MainCanvasMap::toScreen(int y, int x, int& sx, int& py) {
    if (Sub::m_sba[kViewMode] == 0) {
        const int ms = std::max(1, Map::m_ms);
        sx = Frame::m_iSizeX / 2 - Map::m_mx / 2 + x / ms;
        py = Frame::m_iSizeY / 2 - Map::m_my / 2 + Map::m_my - 1 - y / ms;
        return;
    }
    sx = W::getSXfromRX(x);
    py = W::getPYfromRY(y);
}

int MainCanvasMap::getDevelopColor(int v) {
    // The callers here pass negative values. 513 is 0x201, so each step below zero takes 2 from
    // green and 1 from blue, with borrows: -1 gives 0xFFFD7F, -10 gives 0xFFEB76. The 64-bit
    // product cannot overflow, and the mask keeps 24 bits.
    return static_cast<int>((static_cast<int64_t>(v) * 513 + 0xFFFF80) & 0xFFFFFF);
}

// Returns none when no valid piece is recorded for the mesh or the recorded one is too far away;
// the caller chooses what that means, including -1 for no colour.
int MainCanvasMap::getTrackLandColor(int my, int mx, int none) {
    const int fb = W::getMapIdx(my, mx);
    if (!FoBuild::isValid(fb)) return none;
    // Track land bought with the plain type change carries index 0: only a piece whose
    // corridor can reach the mesh stands on it.
    const size_t k = static_cast<size_t>(fb);
    const int64_t ms = std::max(1, Map::m_ms);
    const int64_t y = int64_t{my} * ms, x = int64_t{mx} * ms;
    // The box round the piece's two ends is widened by one mesh on each side. With m_ms = 10 and
    // both ends at y = 50 it runs from 40 to 60, so mesh rows 4 to 6 pass and rows 3 and 7 are
    // turned away.
    const int64_t y0 = std::min(FoBuild::m_fy[k], FoBuild::m_ty[k]) - ms;
    const int64_t y1 = std::max(FoBuild::m_fy[k], FoBuild::m_ty[k]) + ms;
    const int64_t x0 = std::min(FoBuild::m_fx[k], FoBuild::m_tx[k]) - ms;
    const int64_t x1 = std::max(FoBuild::m_fx[k], FoBuild::m_tx[k]) + ms;
    if (y + ms <= y0 || y > y1 || x + ms <= x0 || x > x1) return none;
    if (FoBuild::isYard(fb)) return 0xAACCCC;
    const int st = Form::getSt(FoBuild::m_fo[k]);
    if (!Station::isValid(st)) return 0xCCCCCC;
    const size_t s = static_cast<size_t>(st);
    // The lower of the two station values decides: one negative value is enough to replace the
    // plain grey by a development shade.
    const int v = std::min(Station::m_PDH[s], Station::m_PDO[s]);
    return v >= 0 ? 0xCCCCCC : getDevelopColor(v);
}

// A result of -1 means the mesh is not painted and the layer beneath shows, so callers must test
// for it before filling.
int MainCanvasMap::getMeshColor(int my, int mx) {
    const int t = Map::getTyp(my, mx);
    if (Map::isRoad(t)) return 0xAAAAAA;
    // Each further house type takes 0x11 from red and green: the first is 0xBBBBFF, the next
    // 0xAAAAFF. Offices darken green and blue in the same way.
    if (Map::isHouse(t)) return 0xBBBBFF - (t - Map::TYP_HOUSE1) * 0x111100;
    if (Map::isOffice(t)) return 0xFFBBBB - (t - Map::TYP_OFFICE1) * 0x001111;
    switch (t) {
    case Map::TYP_SEA:
        return 0x000099;
    case Map::TYP_RIVER:
        return 0x99FFFF;
    case Map::TYP_BOUGHT:
        return 0xDDCC66;
    case Map::TYP_VACANT:
        return 0xAA9933;
    case Map::TYP_FIELD:
        return kFieldColour;
    case Map::TYP_FOREST:
        return 0x449955;
    case Map::TYP_STATION:
        return 0xFFFFFF;
    case Map::TYP_TRACK:
        // Over a sketch, track land that no piece reaches stays unpainted instead of getting the
        // general track-land colour.
        return getTrackLandColor(my, mx, m_bPutSketch ? -1 : kTrackLandColour);
    default:
        return -1; // dug track land shows the ground colour
    }
}

// ---------------------------------------------------------------- world layer

void MainCanvasMap::putMap(PkGrph& g, const DJFont& labelFont) {
    // Modes from 2 up belong to the 3D callback, and nothing is drawn if none is set.
    if (m_bNoPutMap || !g.m_g) return;
    const int mode = Sub::m_sba[kViewMode];
    if (mode >= 2) {
        if (m_pfnPutMap3D) m_pfnPutMap3D(g);
        return;
    }
    if (mode == 0) {
        putMapS(g);
        return;
    }
    putMapPlan(g, labelFont);
}

void MainCanvasMap::putMapPlan(PkGrph& g, const DJFont& labelFont) {
    const int w = Frame::m_iSizeX, h = Frame::m_iSizeY;
    if (w <= 0 || h <= 0) return;
    const int bs = std::max(1, W::m_iBlockSize);

    // The terrain on screen: mesh columns cover sx + 1 ... sx + bs, mesh rows the drawing rows
    // above the one of their bottom edge.
    const int64_t sx0 = W::getSXfromMX(0);
    const int64_t sy0 = W::getSYfromMY(0);
    // Left and top limits are inclusive, right and bottom ones exclusive, all clipped to the
    // window. With h = 600, sy0 = 100, 20 mesh rows and bs = 10, the terrain covers drawing rows
    // 299 to 498. These limits must agree with the positions putTerrain computes, or a strip would
    // keep the wrong ground.
    const int64_t ax0 = std::max<int64_t>(sx0 + 1, 0);
    const int64_t ax1 = std::min<int64_t>(sx0 + int64_t{Map::m_mx} * bs + 1, w);
    const int64_t ay0 = std::max<int64_t>(h - 1 - sy0 - int64_t{Map::m_my} * bs, 0);
    const int64_t ay1 = std::min<int64_t>(h - 1 - sy0, h);
    const bool area = ax0 < ax1 && ay0 < ay1;
    if (!area || m_bPutSketch) {
        // Sketch mode draws meshes as outlines, so the whole window gets one background for the
        // underlay and sketch lines to stand on.
        fill(g, 0, 0, w, h, kWindowColour);
    } else {
        // Only the margins get the window colour: the map area is filled just after.
        const int x0 = static_cast<int>(ax0), x1 = static_cast<int>(ax1);
        const int y0 = static_cast<int>(ay0), y1 = static_cast<int>(ay1);
        fill(g, 0, 0, w, y0, kWindowColour);
        fill(g, 0, y1, w, h - y1, kWindowColour);
        fill(g, 0, y0, x0, y1 - y0, kWindowColour);
        fill(g, x1, y0, w - x1, y1 - y0, kWindowColour);
        fill(g, x0, y0, x1 - x0, y1 - y0, gridShown() ? kGridColour : kFieldColour);
    }

    // The underlay and sketches have to come after the ground fill, which would wipe them, and
    // before the terrain, whose filled meshes lie over them.
    if (m_bPutSBMP) putUnderlay(g);
    if (m_bPutSXMLW) putSketch(g, m_iaSketchW, 0x00FFFF);
    if (m_bPutSXMLR) putSketch(g, m_iaSketchR, 0xFFFF99);
    putTerrain(g);
    putRailAll(g, labelFont);
    putWalkers(g);
    if (Sub::m_sba[kShowStationNames] == 1) putStationLabels(g, labelFont);
    putRailList(g);
}

// Outside sketch mode this is a filled square. In sketch mode it is an outline that leaves the
// underlay visible, and switching the grid off removes it altogether.
void MainCanvasMap::drawMesh(PkGrph& g, int px, int py, int s, int c) {
    if (!m_bPutSketch) {
        fill(g, px, py, s, s, c);
        return;
    }
    if (Sub::m_sba[kShowGrid] == 0) return;
    const int bs = W::m_iBlockSize;
    // Large meshes are inset by one pixel so that neighbouring outlines do not touch; above 10
    // pixels a second rectangle inside makes the outline thicker.
    if (bs > 14) {
        px++;
        py++;
        s -= 2;
    }
    g.setColor(c);
    g.drawRect(px, py, s, s);
    if (bs > 10) g.drawRect(px + 1, py + 1, s - 2, s - 2);
}

void MainCanvasMap::putTerrain(PkGrph& g) {
    const int w = Frame::m_iSizeX, h = Frame::m_iSizeY;
    const int bs = std::max(1, W::m_iBlockSize);
    const bool grid = gridShown();
    const bool allFields = grid || m_bPutSketch;
    // One pixel per mesh is left uncovered for the grid colour of the ground.
    const int s = grid ? bs - 1 : bs;
    const int64_t sx0 = W::getSXfromMX(0);
    const int64_t sy0 = W::getSYfromMY(0);

    // Meshes whose screen row lies in (-bs, h) and whose column lies in (-bs, w).
    const int64_t my0 = std::max<int64_t>(floorDiv(-bs - sy0, bs) + 1, 0);
    const int64_t my1 = std::min<int64_t>(floorDiv(h - sy0 - 1, bs), int64_t{Map::m_my} - 1);
    const int64_t mx0 = std::max<int64_t>(floorDiv(-bs - sx0, bs) + 1, 0);
    const int64_t mx1 = std::min<int64_t>(floorDiv(w - sx0 - 1, bs), int64_t{Map::m_mx} - 1);
    if (my0 > my1 || mx0 > mx1) return;
    if (Map::m_aTyp.size() < static_cast<size_t>(Map::m_my) * static_cast<size_t>(Map::m_mx))
        return; // a grid being replaced
    const int8_t* typ = Map::m_aTyp.data();

    for (int64_t my = my0; my <= my1; my++) {
        const int py = static_cast<int>(h - 1 - (sy0 + my * bs)) - s;
        const int8_t* row = typ + static_cast<size_t>(my) * static_cast<size_t>(Map::m_mx);
        int64_t runStart = -1;
        int runColour = -1;
        // Without the grid neighbouring meshes of one colour go down as one rectangle.
        const auto flush = [&](int64_t end) {
            // Paints the open run up to but not including end; a runStart of -1 means none is
            // open.
            if (runStart < 0) return;
            const int px = static_cast<int>(sx0 + runStart * bs + 1);
            fill(g, px, py, static_cast<int>((end - runStart) * bs), s, runColour);
            runStart = -1;
        };
        for (int64_t mx = mx0; mx <= mx1; mx++) {
            const int t = row[mx];
            int c;
            // Fields need paint just where the ground beneath is not already in the field colour.
            if (t == Map::TYP_FIELD)
                c = allFields ? kFieldColour : -1;
            else
                c = getMeshColor(static_cast<int>(my), static_cast<int>(mx));
            // Meshes go down singly here, since a merged rectangle would cover the grid gaps or
            // lose the separate outlines.
            if (grid || m_bPutSketch) {
                if (c >= 0) drawMesh(g, static_cast<int>(sx0 + mx * bs + 1), py, s, c);
                continue;
            }
            // A colour change closes the run, and -1 closes it without opening another, so
            // unpainted meshes leave a hole between two rectangles.
            if (c != runColour || runStart < 0) {
                flush(mx);
                if (c >= 0) {
                    runStart = mx;
                    runColour = c;
                }
            }
        }
        // A run that reaches the last visible column has no colour change after it and would
        // otherwise be lost.
        flush(mx1 + 1);
    }
}

// ---------------------------------------------------------------- underlay and sketch lines

void MainCanvasMap::putUnderlay(PkGrph& g) {
    if (!g.m_g || !g.m_g->m_hDC) return;
    const BMP::Picture& p = m_hBMP;
    const int64_t rows = Map::m_my, cols = Map::m_mx;
    const int64_t bs = std::max(1, W::m_iBlockSize);
    if (p.width <= 0 || p.height <= 0 || rows <= 0 || cols <= 0) return;
    const int64_t w = Frame::m_iSizeX, h = Frame::m_iSizeY;

    // Bitmap rows run downwards, mesh rows upwards.
    const int64_t t = W::getMYfromPY(0);
    const int64_t l = W::getMXfromSX(0);
    // The row is counted from the top of the map: with 100 mesh rows, a 200-pixel picture and t =
    // 79 the copy starts at 200 * 20 / 100 = 40.
    const int64_t sy = p.height * (rows - t - 1) / rows;
    const int64_t sx = p.width * l / cols;
    const double ryMax = Map::getRYMax(), rxMax = Map::getRXMax();
    // sx and sy were rounded down to whole source pixels, so the target corner is worked out from
    // them again rather than taken from the window corner; otherwise the picture would sit
    // slightly off the map.
    const int ry = static_cast<int>(ryMax - ryMax * static_cast<double>(sy) / p.height);
    const int rx = static_cast<int>(rxMax * static_cast<double>(sx) / p.width);
    const int64_t dx = W::getSXfromRX(rx), dy = W::getPYfromRY(ry);
    // Three spare meshes cover the partly visible ones at the edges; stretchCopy clips the excess.
    const int64_t nh = (h / bs + 3) * bs, nw = (w / bs + 3) * bs;
    const int64_t sh = p.height * nh / (rows * bs), sw = p.width * nw / (cols * bs);
    // Back from the whole-number source size, so that the scale is exact.
    const int64_t dh = sh * rows * bs / p.height, dw = sw * cols * bs / p.width;
    stretchCopy(*g.m_g->m_hDC, p, dx, dy, dw, dh, sx, sy, sw, sh);
}

void MainCanvasMap::putSketch(PkGrph& g, const std::vector<int32_t>& a, int c) {
    const int w = Frame::m_iSizeX, h = Frame::m_iSizeY;
    constexpr int kReach = 300;
    const auto near = [&](int x, int y) {
        return x >= -kReach && x < w + kReach && y >= -kReach && y < h + kReach;
    };
    g.setColor(c);
    // Four integers make a line, y before x at both ends, and an incomplete last group is ignored.
    // Going backwards leaves the earlier lines on top.
    for (size_t k = a.size() / 4; k-- > 0;) {
        int x1, y1, x2, y2;
        toScreen(a[4 * k], a[4 * k + 1], x1, y1);
        toScreen(a[4 * k + 2], a[4 * k + 3], x2, y2);
        // One end within 300 pixels of the window is enough for the line to be drawn.
        if (near(x1, y1) || near(x2, y2)) g.drawLine(x1, y1, x2, y2, 5);
    }
}

// ---------------------------------------------------------------- station labels

void MainCanvasMap::putStationLabels(PkGrph& g, const DJFont& labelFont) {
    const int w = Frame::m_iSizeX, h = Frame::m_iSizeY;
    int d = W::m_iBlockSize;
    if (d > 6) d--;
    // The label font is set on the shared graphics object, so the previous one is kept and put
    // back after the loop.
    const DJFont standard = g.m_f;
    g.setFont(labelFont);
    for (int32_t st = Station::size() - 1; st >= 0; st--) {
        if (!Station::isValid(st)) continue;
        const size_t i = static_cast<size_t>(st);
        const int x = W::getSXfromMX(Station::m_x[i]) - d;
        // The anchor sits above and to the left of the station: a block size of 11 gives d = 10,
        // so 10 pixels left and 25 up. The window test below looks at this anchor, not at the
        // extent of the text.
        const int y = W::getPYfromMY(Station::m_y[i]) - d * 5 / 2;
        if (x < 0 || x >= w || y < 0 || y >= h) continue;
        J_String text;
        if (Sub::m_sba[kShowPassengerDetail] != 0 && !Station::isYard(st)) {
            text += "[";
            text += Station::getWaitingNum(st);
            text += "]";
        }
        text += Station::getName(st);
        // Same rule as in getTrackLandColor, so a station's name and its track land take the same
        // development shade when the lower value is negative.
        const int v = std::min(Station::m_PDH[i], Station::m_PDO[i]);
        if (v >= 0)
            g.drawStringEx(text, x, y, 65535, 65535, 0x003355, 0x1000000 | 0xDDEEFF);
        else
            g.drawStringEx(text, x, y, 65535, 65535, getDevelopColor(v), 0x1000000 | 0x003355);
    }
    g.setFont(standard);
}

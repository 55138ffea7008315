#include "views/MainCanvasMap.h"

#include "platform/Raster.h"
#include "rail/Rail.h"
#include "runtime/Sub.h"
#include "runtime/Words.h"
#include "trains/Train.h"
#include "ui/Frame.h"
#include "ui/Graphics.h"
#include "ui/PkGrph.h"
#include "world/MainCanvasWorld.h"
#include "world/Map.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using W = MainCanvasWorld;

constexpr uint32_t kWindowColour = 0x000066;
constexpr uint32_t kGround = 0x225511;

// The overview's colour of a tile type; track land asks the platform stores.
uint32_t overviewColour(int t, int my, int mx) {
    if (Map::isHouse(t)) return 0xBBBBFF;
    if (Map::isOffice(t)) return 0xFFBBBB;
    switch (t) {
    case Map::TYP_RIVER:
        return 0x99FFFF;
    case Map::TYP_BOUGHT:
        return 0xDDCC66;
    case Map::TYP_VACANT:
        return 0xAA9933;
    case Map::TYP_FOREST:
        return 0x114422;
    case Map::TYP_STATION:
        return 0xFFFFFF;
    case Map::TYP_TRACK:
        return static_cast<uint32_t>(MainCanvasMap::getTrackLandColor(my, mx, 0xC0B890));
    default:
        return kGround;
    }
}

// The terrain part of the overview as last drawn, so that a frame recomputes only the meshes
// whose type changed, and the platforms (whose colours follow the stations).
struct OverviewCache {
    int w = 0, h = 0, rows = 0, cols = 0;
    // The part of the terrain inside the window: screen columns x0 ... x1 - 1, rows y0 ...
    // y1 - 1.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    const int8_t* typData = nullptr;
    std::vector<uint32_t> img;  // (y1 - y0) x (x1 - x0)
    std::vector<int8_t> typ;    // the tile types the picture was made from, same layout
    std::vector<int32_t> track; // picture offsets of the track-land meshes
    bool valid = false;
};

OverviewCache g_ov;

} // namespace

void MainCanvasMap::putMapS(PkGrph& g) {
    if (!g.m_g || !g.m_g->m_hDC) return;
    Raster& r = *g.m_g->m_hDC;
    const int w = Frame::m_iSizeX, h = Frame::m_iSizeY;
    if (w <= 0 || h <= 0) return;
    int rows = Map::m_my, cols = Map::m_mx;
    if (Map::m_aTyp.size() < static_cast<size_t>(rows) * static_cast<size_t>(std::max(cols, 0)))
        rows = cols = 0; // a grid being replaced: only the window colour
    const int left = w / 2 - cols / 2, top = h / 2 - rows / 2;
    OverviewCache& c = g_ov;

    const int x0 = std::clamp(left, 0, w), x1 = std::clamp(left + cols, 0, w);
    const int y0 = std::clamp(top, 0, h), y1 = std::clamp(top + rows, 0, h);
    const int cw = x1 - x0, ch = y1 - y0;
    if (!c.valid || c.w != w || c.h != h || c.rows != rows || c.cols != cols ||
        c.typData != Map::m_aTyp.data()) {
        c = OverviewCache();
        c.w = w;
        c.h = h;
        c.rows = rows;
        c.cols = cols;
        c.x0 = x0;
        c.y0 = y0;
        c.x1 = x1;
        c.y1 = y1;
        c.typData = Map::m_aTyp.data();
        c.img.assign(static_cast<size_t>(std::max(cw, 0)) * std::max(ch, 0), kGround);
        c.typ.assign(c.img.size(), -1);
        c.valid = true;
    }

    // Meshes whose type changed, row by row of the picture.
    bool trackMoved = false;
    for (int py = y0; py < y1; py++) {
        const int my = top + rows - 1 - py;
        const int mx0 = x0 - left;
        const int8_t* src = Map::m_aTyp.data() + static_cast<size_t>(my) * cols + mx0;
        int8_t* seen = c.typ.data() + static_cast<size_t>(py - y0) * cw;
        if (std::memcmp(src, seen, static_cast<size_t>(cw)) == 0) continue;
        uint32_t* out = c.img.data() + static_cast<size_t>(py - y0) * cw;
        for (int k = 0; k < cw; k++) {
            if (src[k] == seen[k]) continue;
            if (src[k] == Map::TYP_TRACK || seen[k] == Map::TYP_TRACK) trackMoved = true;
            seen[k] = src[k];
            out[k] = overviewColour(src[k], my, mx0 + k);
        }
    }
    if (trackMoved) {
        c.track.clear();
        for (size_t k = 0; k < c.typ.size(); k++)
            if (c.typ[k] == Map::TYP_TRACK) c.track.push_back(static_cast<int32_t>(k));
    }
    for (int32_t k : c.track) {
        const int py = y0 + k / cw, px = x0 + k % cw;
        c.img[static_cast<size_t>(k)] =
            overviewColour(Map::TYP_TRACK, top + rows - 1 - py, px - left);
    }

    // The window around the terrain, then the picture.
    r.fillRect(0, 0, w, y0, kWindowColour);
    r.fillRect(0, y1, w, h - y1, kWindowColour);
    r.fillRect(0, y0, x0, ch, kWindowColour);
    r.fillRect(x1, y0, w - x1, ch, kWindowColour);
    for (int py = y0; py < y1; py++)
        std::memcpy(r.row(py) + x0, c.img.data() + static_cast<size_t>(py - y0) * cw,
                    static_cast<size_t>(cw) * sizeof(uint32_t));

    // Track, one pixel wide.
    const int ms = std::max(1, Map::m_ms);
    for (int32_t n = 0; n < Rail::size(); n++) {
        if (!Rail::isValid(n)) continue;
        const size_t i = static_cast<size_t>(n);
        int colour = Sub::m_sba[kShowBlocks] != 0 ? getHeisokuTrainColor(Rail::getHS(n)) : -1;
        if (colour < 0 && Sub::m_sba[kColourBySpeed] != 0) colour = getRailColor(n);
        if (colour < 0) colour = Rail::isElevated(n) ? 0xFFEEEE : 0xFFFFFF;
        g.setColor(colour);
        g.drawLine(left + Rail::m_iFX[i] / ms, top + rows - 1 - Rail::m_iFY[i] / ms,
                   left + Rail::m_iTX[i] / ms, top + rows - 1 - Rail::m_iTY[i] / ms);
    }

    // With the block sections shown, every car is a pixel in its train's colour.
    if (Sub::m_sba[kShowBlocks] != 0) {
        for (int ti = 0; ti < Train::size(); ti++) {
            if (!Train::isArrange(ti)) continue;
            const uint32_t tc =
                static_cast<uint32_t>(Train::m_Clr[static_cast<size_t>(ti)]) & 0xFFFFFF;
            for (int k = 0; Train::getRSIndex(ti, k) >= 0; k++) {
                const int px = left + Train::getRCX(ti, k) / ms;
                const int py = top + rows - 1 - Train::getRCY(ti, k) / ms;
                if (px >= 0 && px < w && py >= 0 && py < h) r.setPixel(px, py, tc);
            }
        }
    }

    // What the plan view would cover, round the mesh cursor.
    const int bs = std::max(1, W::m_iBlockSize);
    const int vw = w / bs, vh = h / bs;
    g.setColor(0xFFFFFF);
    g.drawRect(left + Sub::m_swa[kCursorCol] - vw / 2,
               top + rows - 1 - Sub::m_swa[kCursorRow] - vh / 2, vw, vh);
}

/*
 * Keeps the plan view centred on a followed train or traveler, stores the car outlines and draws
 * trains and walkers. Following works through pointers handed in by bindFollow: followObject reads
 * the lock flags, and the two cursor setters look up the bound index and write the object's
 * position into the view words in Sub. Stored outlines and painted cars both come from
 * getCarOutline. A train that is not placed on track is neither followed nor drawn.
 */
#include "views/MainCanvasMap.h"

#include "passengers/Traveler.h"
#include "rail/Heisoku.h"
#include "runtime/PkJLib.h"
#include "runtime/Sub.h"
#include "runtime/Words.h"
#include "trains/Train.h"
#include "ui/DJFont.h"
#include "ui/Frame.h"
#include "ui/PkGrph.h"
#include "world/MainCanvasWorld.h"
#include "world/Map.h"

#include <algorithm>
#include <cstdint>
#include <vector>

bool MainCanvasMap::m_bTrainLock = false;
bool MainCanvasMap::m_bTravelerLock = false;
bool MainCanvasMap::m_bTravelerView = false;

namespace {

using W = MainCanvasWorld;

// The controller's fields that following moves; null until bound.
int* g_piTrainIdx = nullptr;
int* g_piIdx = nullptr;
int64_t* g_plMCZ = nullptr;
bool* g_pbCursorR = nullptr;

bool inWindow(int x, int y) {
    return x >= 0 && x < Frame::m_iSizeX && y >= 0 && y < Frame::m_iSizeY;
}

// View centre, track cursor, fine words and cursor mesh onto the R point (y, x).
void centreOn(int32_t y, int32_t x, int64_t z1000) {
    // A mesh size of 0 would divide by zero below, so it counts as 1.
    const int ms = std::max<int>(1, Sub::m_swa[kMeshSize]);
    Sub::m_sdwa[kViewCentreY] = Sub::m_sdwa[kTrackCursorY] = y;
    Sub::m_sdwa[kViewCentreX] = Sub::m_sdwa[kTrackCursorX] = x;
    Sub::m_la[kViewCentreFineY] = Sub::m_la[kCursorFineY] = int64_t{y} * 1000;
    Sub::m_la[kViewCentreFineX] = Sub::m_la[kCursorFineX] = int64_t{x} * 1000;
    // The fine words are R x 1000 on every mesh size, so the mesh is the R point's.
    Sub::m_swa[kCursorRow] = static_cast<int16_t>(y / ms);
    Sub::m_swa[kCursorCol] = static_cast<int16_t>(x / ms);
    if (g_plMCZ) *g_plMCZ = z1000;
}

} // namespace

// ---------------------------------------------------------------- colours

int MainCanvasMap::getTakeRateColor(int r) {
    // A train carries at most 255 % of its capacity; a stranger rate must not wrap the colour.
    r = std::clamp(r, 0, 255);
    // Three ramps that meet: blue 0x0000FF at 0 up to white at 64, white down to yellow 0xFFFF03
    // at 127, then 0xFFFE00 at 128 down to red 0xFF0000 at 255.
    if (r < 64) return r * 0x040400 + 0xFF;
    if (r < 128) return 0xFFFFFF - (r - 64) * 4;
    return (255 - r) * 512 + 0xFF0000;
}

// The mask keeps a real colour between 0 and 0xFFFFFF, so -1 can only mean that no valid train was
// found.
int MainCanvasMap::getHeisokuTrainColor(int hs) {
    const int ti = Heisoku::getTI(hs);
    if (ti < 0 || !Train::isValid(ti)) return -1;
    return Train::m_Clr[static_cast<size_t>(ti)] & 0xFFFFFF;
}

// ---------------------------------------------------------------- the tick's part

void MainCanvasMap::bindFollow(int* piTrainIdx, int* piIdx, int64_t* plMCZ, bool* pbCursorR) {
    // The addresses are kept, not the values, so the bound variables must outlive the following; a
    // null one switches off just the step that needs it.
    g_piTrainIdx = piTrainIdx;
    g_piIdx = piIdx;
    g_plMCZ = plMCZ;
    g_pbCursorR = pbCursorR;
}

bool MainCanvasMap::setCursorTrain() {
    if (!g_piTrainIdx) return false;
    const int ti = *g_piTrainIdx;
    // A train off the track has no head to follow; its positions are stale.
    if (!Train::isArrange(ti)) return false;
    centreOn(Train::getRCY(ti, 0), Train::getRCX(ti, 0), int64_t{Train::getRZ(ti, 0)} * 1000);
    return true;
}

// False means that the traveler is no longer valid or nothing is bound, and followObject then ends
// the following. A valid traveler without a position gives true, so the view stays put and the
// lock holds.
bool MainCanvasMap::setCursorTraveler() {
    if (!g_piIdx) return false;
    const int n = *g_piIdx;
    if (!Traveler::isValid(n)) return false;
    const std::vector<int32_t> p = Traveler::getRYX(n);
    if (p.size() < 2) return true;
    centreOn(p[0], p[1], static_cast<int64_t>(Map::getZ_RYX(p[0], p[1]) * 1000.0f));
    return true;
}

void MainCanvasMap::renewTrains() {
    // Trains standing on track that has gone leave it, with their passengers.
    for (int ti : Train::renewRZYX())
        Traveler::setTrainNonPlacement(ti);
}

// The traveler comes second, so with both locks on its position is the one that stays. A train
// that cannot be followed keeps its lock and is picked up again once placed.
void MainCanvasMap::followObject() {
    if (m_bTrainLock) setCursorTrain();
    if (m_bTravelerLock && !setCursorTraveler()) {
        m_bTravelerLock = false;
        m_bTravelerView = false;
        if (g_pbCursorR) *g_pbCursorR = true;
    }
}

void MainCanvasMap::renewTrainOutlines() {
    // The outlines are what the plan view draws: the other modes leave the last ones.
    if (Sub::m_sba[kViewMode] != 1 || m_bNoPutMap) return;
    std::vector<int32_t> p;
    for (int ti = 0; ti < Train::size(); ti++) {
        if (!Train::isArrange(ti)) continue;
        // The first negative getRSIndex ends the train. A car without an outline is erased, or its
        // last one would remain stored.
        for (int k = 0; Train::getRSIndex(ti, k) >= 0; k++) {
            if (getCarOutline(ti, k, p))
                Train::setAS4(ti, k, p);
            else
                Train::eraseAS4(ti, k);
        }
    }
}

// ---------------------------------------------------------------- painting

bool MainCanvasMap::getCarOutline(int i, int k, std::vector<int32_t>& out) {
    out.clear();
    int x, y;
    toScreen(Train::getRCY(i, k), Train::getRCX(i, k), x, y);
    x++;
    y++;
    if (!inWindow(x, y)) return false;
    const int vy = Train::getVY(i, k), vx = Train::getVX(i, k);
    if (vy == 0 && vx == 0) return false;
    const int bs = W::m_iBlockSize;
    // The first size never drops below 2: a block size of 9 gives 8 and 6, a block size of 1 gives
    // 2 and 0.
    out = PkJLib::getPolygon_CenterVectorLenD(y - 1, x, -vy, vx, std::max(2, bs - 1), bs * 2 / 3);
    if (out.size() < 8) {
        out.clear();
        return false;
    }
    return true;
}

void MainCanvasMap::putTrainRS(PkGrph& g, int i, const DJFont& labelFont) {
    if (!Train::isArrange(i)) return;
    const size_t t = static_cast<size_t>(i);
    const int colour = Train::m_Clr[t] & 0xFFFFFF;
    std::vector<int32_t> p;
    for (int k = 0; Train::getRSIndex(i, k) >= 0; k++) {
        if (!getCarOutline(i, k, p)) continue;
        g.setColor(colour);
        g.fillPolygon(p);
        // The first point is repeated to close the border line, which the fill did not need.
        p.push_back(p[0]);
        p.push_back(p[1]);
        g.setColor(0x000000);
        g.drawPolyline(p);
    }

    int x, y;
    toScreen(Train::getRCY(i, 0), Train::getRCX(i, 0), x, y);
    x++;
    y++;
    // A label far outside the window leaves no pixel in it.
    if (x < -16 * labelFont.getHeight() || x >= Frame::m_iSizeX || y < -2 * labelFont.getHeight() ||
        y >= Frame::m_iSizeY)
        return;
    J_String text;
    int fc, bc;
    // The number wins when both switches are on. It counts from 1 with at least two digits: index
    // 0 shows 01, index 9 shows 10.
    if (Sub::m_sba[kShowTrainNo] == 1) {
        const int no = i + 1;
        if (no < 10) text += "0";
        text += no;
        fc = 0x000000;
        bc = 0xFFFFFF;
    } else if (Sub::m_sba[kShowPassengers] == 1) {
        if (Train::isTestRun(i)) {
            text = "試";
            fc = 0x00FFFF;
            bc = 0x0000FF;
        } else {
            text += Train::getTakeP(i);
            fc = getTakeRateColor(Train::getTakeRate(i));
            bc = 0xCCCCCC;
        }
    } else {
        return;
    }
    // The painter's font is put back afterwards, since g is also used for whatever is drawn next.
    const DJFont standard = g.m_f;
    g.setFont(labelFont);
    g.drawStringEx(text, x, y, 65535, 65535, fc, 0x1000000 | bc);
    g.setFont(standard);
}

void MainCanvasMap::putTrains(PkGrph& g, const DJFont& labelFont,
                              const std::vector<int8_t>& elevated, bool which) {
    // One call draws one of the two layers; elevated needs an entry for every placed train's
    // index.
    for (int ti = 0; ti < Train::size(); ti++)
        if (Train::isArrange(ti) && (elevated[static_cast<size_t>(ti)] != 0) == which)
            putTrainRS(g, ti, labelFont);
}

void MainCanvasMap::putWalkers(PkGrph& g) {
    for (int32_t n = 0; n < Traveler::size(); n++) {
        if (!Traveler::isStart(n)) continue;
        const std::vector<int32_t> p = Traveler::getRYX(n);
        if (p.size() < 2) continue;
        int x, y;
        toScreen(p[0], p[1], x, y);
        if (!inWindow(x, y)) continue;
        // A 5 by 5 square with the traveler's point as its middle pixel.
        fill(g, x - 2, y - 2, 5, 5, 0xFFFF66);
    }
}

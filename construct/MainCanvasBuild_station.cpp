#include "construct/MainCanvasBuild.h"

#include "economy/MainCanvasEconomy.h"
#include "rail/Bunki.h"
#include "rail/FoBuild.h"
#include "rail/Form.h"
#include "rail/Heisoku.h"
#include "rail/Rail.h"
#include "rail/StBuild.h"
#include "rail/Station.h"
#include "rail/SubRail.h"
#include "runtime/PkJLib.h"
#include "runtime/Sub.h"
#include "runtime/Words.h"
#include "views/MainCanvasMap.h"
#include "world/MainCanvasWorld.h"
#include "world/Map.h"
#include "world/RoadExtend.h"

#include <algorithm>

namespace {

using M = MainCanvasMap;
using W = MainCanvasWorld;

bool contains(const std::vector<int32_t>& a, int32_t v) {
    return std::find(a.begin(), a.end(), v) != a.end();
}

// Cells a station building may take: own or open land, roads, houses and offices.
bool canTakeStation(int t) {
    return t == Map::TYP_BOUGHT || t == Map::TYP_VACANT || t == Map::TYP_FIELD ||
           t == Map::TYP_FOREST || Map::isRoad(t) || Map::isHouse(t) || Map::isOffice(t);
}

} // namespace

// ---------------------------------------------------------------- platforms and yards

bool MainCanvasBuild::isPlatformCell(int32_t my, int32_t mx) {
    return W::getMapTyp(my, mx) == Map::TYP_TRACK && W::getMapIdx(my, mx) >= 0;
}

void MainCanvasBuild::setIdxForm(int32_t my, int32_t mx) {
    if (W::getMapTyp(my, mx) != Map::TYP_TRACK) return;
    W::setMapIdx(my, mx, FoBuild::searchIndex_myx(my, mx));
}

void MainCanvasBuild::removeFoBuild_setIdx(int32_t my, int32_t mx, int32_t r) {
    const int32_t y0 = std::max(0, my - r), y1 = std::min(Map::m_my, my + r);
    const int32_t x0 = std::max(0, mx - r), x1 = std::min(Map::m_mx, mx + r);
    for (int32_t y = y0; y < y1; y++)
        for (int32_t x = x0; x < x1; x++)
            setIdxForm(y, x);
}

void MainCanvasBuild::renewCostForm(bool yard) {
    int64_t& cost = pendingCost();
    const int32_t fz = M::m_iFZ, fy = M::m_iFY, fx = M::m_iFX;
    const int32_t cy = Sub::m_sdwa[kTrackCursorY], cx = Sub::m_sdwa[kTrackCursorX];
    m_iNY = cy;
    m_iNX = cx;
    cost = -1;
    // A piece never starts or ends on a junction.
    if (Bunki::searchIndex(fz, fy, fx) >= 0 || Bunki::searchIndex(fz, cy, cx) >= 0) return;
    const std::vector<int32_t> atCursor = Rail::getAll_RZYX(fz, cy, cx);
    for (int32_t n : Rail::getAll_RZYX(fz, fy, fx)) {
        if (!contains(atCursor, n) || FoBuild::searchIndex_rail(n) >= 0) continue;
        m_iCmdPrm = n;
        M::m_iFZ = Rail::getZ(n, fy, fx);
        Sub::m_sdwa[kTrackCursorZ] = Rail::getZ(n, cy, cx);
        const int64_t len = PkJLib::getLength(M::m_iFZ, fy, fx, Sub::m_sdwa[kTrackCursorZ], cy, cx);
        cost = len * 100 / (yard ? 100 : 1);
        return;
    }
}

int32_t MainCanvasBuild::constructFoBuild(bool yard) {
    const int32_t fz = M::m_iFZ, fy = M::m_iFY, fx = M::m_iFX;
    const int32_t tz = Sub::m_sdwa[kTrackCursorZ], ty = Sub::m_sdwa[kTrackCursorY],
                  tx = Sub::m_sdwa[kTrackCursorX];
    const int32_t k = Heisoku::addFoBuild(yard, fz, fy, fx, tz, ty, tx, -1, -1, getYM());
    if (k < 0) return k;
    const std::vector<int32_t> c = SubRail::getUseMeshRail(fy, fx, ty, tx, 19);
    for (size_t i = 0; i + 1 < c.size(); i += 2) {
        // Roads, rivers and station buildings under the corridor stay what they are.
        const int t = W::getMapTyp(c[i], c[i + 1]);
        if (t < 0 || t == Map::TYP_RIVER || Map::isRoad(t) || t == Map::TYP_STATION) continue;
        W::setMapTyp(c[i], c[i + 1], Map::TYP_TRACK, k);
    }
    const int64_t cost = FoBuild::getCost(k);
    Sub::m_la[kStationBook] = PkJLib::satAdd(Sub::m_la[kStationBook], cost);
    addFund(-cost);
    return k;
}

void MainCanvasBuild::renewCostRForm() {
    int64_t& cost = pendingCost();
    const int32_t fy = M::m_iFY, fx = M::m_iFX;
    const int32_t cy = Sub::m_sdwa[kTrackCursorY], cx = Sub::m_sdwa[kTrackCursorX];
    m_iNY = cy;
    m_iNX = cx;
    cost = -1;
    if (cy == fy && cx == fx) return;
    const std::vector<int32_t> atFirst = FoBuild::searchIndex(FoBuild::ANY_Z, fy, fx);
    for (int32_t p : FoBuild::searchIndex(FoBuild::ANY_Z, cy, cx)) {
        if (!contains(atFirst, p)) continue;
        m_iCmdPrm = p;
        cost = kRemovePieceCost;
        m_iNZ = FoBuild::getZ(p, cy, cx);
        // Both marked points on the piece, whatever track the first one was taken from.
        M::m_iFZ = FoBuild::getZ(p, fy, fx);
        return;
    }
}

void MainCanvasBuild::removeFoBuild() {
    const int32_t ms = Sub::m_swa[kMeshSize];
    if (ms <= 0) return;
    const int32_t fz = M::m_iFZ, fy = M::m_iFY, fx = M::m_iFX;
    const int32_t nz = m_iNZ, ny = m_iNY, nx = m_iNX;
    const int32_t s = Station::searchStIndex_myx((fy + ny) / 2 / ms, (fx + nx) / 2 / ms);
    const int32_t len = Heisoku::removeFoBuild(fz, fy, fx, nz, ny, nx);
    // No piece covered the marked part: nothing went, nothing is owed.
    if (len <= 0) return;
    const int32_t r = len / ms + 1;
    removeFoBuild_setIdx(fy / ms, fx / ms, r);
    removeFoBuild_setIdx(ny / ms, nx / ms, r);
    addFund(-kRemovePieceCost);
    takeOffTrainsAt(fz, fy, fx);
    takeOffTrainsAt(nz, ny, nx);
    if (s >= 0 && !Station::isValid(s) && m_pfnRemoveStationTravelers)
        m_pfnRemoveStationTravelers(s);
}

int32_t MainCanvasBuild::selectFoBuild(bool yard) {
    renewCostForm(yard);
    const int64_t c = pendingCost();
    if (c <= 0) return -1;
    if (m_pEconomy && !m_pEconomy->checkCost(c)) return -1;
    Sub::m_sdwa[kTrackCursorZ] = M::m_iFZ;
    const int32_t k = constructFoBuild(yard);
    if (k < 0) putMsg("駅数の上限です", 2000);
    return k;
}

bool MainCanvasBuild::selectRemoveFoBuild() {
    renewCostRForm();
    if (pendingCost() <= 0) return false;
    const int32_t before = FoBuild::count();
    const std::vector<int32_t> ends =
        FoBuild::isValid(m_iCmdPrm) ? FoBuild::getEnds(m_iCmdPrm) : std::vector<int32_t>{};
    removeFoBuild();
    // A shortened piece keeps its slot.
    return FoBuild::count() != before ||
           (FoBuild::isValid(m_iCmdPrm) && FoBuild::getEnds(m_iCmdPrm) != ends);
}

// ---------------------------------------------------------------- station buildings

int32_t MainCanvasBuild::getStIndex(int32_t my, int32_t mx) {
    const int t = W::getMapTyp(my, mx);
    const int32_t i = W::getMapIdx(my, mx);
    if (t == Map::TYP_STATION) {
        if (!StBuild::isValid(i)) return -1;
        const int32_t st = StBuild::m_st[static_cast<size_t>(i)];
        return Station::isValid(st) ? st : -1;
    }
    if (t == Map::TYP_TRACK && FoBuild::isValid(i)) {
        const int32_t st = Form::getSt(FoBuild::m_fo[static_cast<size_t>(i)]);
        return Station::isValid(st) ? st : -1;
    }
    return -1;
}

int32_t MainCanvasBuild::searchStIndexNeighbor(int32_t my, int32_t mx) {
    static const int kAround[9][2] = {{0, 0}, {-1, -1}, {-1, 0}, {-1, 1}, {0, -1},
                                      {0, 1}, {1, -1},  {1, 0},  {1, 1}};
    for (const auto& d : kAround) {
        const int32_t st = getStIndex(my + d[0], mx + d[1]);
        if (st >= 0) return st;
    }
    return -1;
}

int32_t MainCanvasBuild::constructStation() {
    const int32_t my = Sub::m_swa[kCursorRow], mx = Sub::m_swa[kCursorCol];
    return constructStation(false, my, mx, searchStIndexNeighbor(my, mx));
}

int32_t MainCanvasBuild::constructStation(bool yard, int32_t my, int32_t mx, int32_t st) {
    const int t = W::getMapTyp(my, mx);
    if (t < 0) return -1;
    const int32_t b = Station::addStBuild(yard, my, mx, st, getYM());
    if (b < 0) return -1;
    if (t != Map::TYP_BOUGHT) {
        const int64_t lv = W::getLandValue_myx(my, mx);
        if (m_pEconomy) m_pEconomy->buyAssetsL(lv);
    }
    W::setMapTyp(my, mx, Map::TYP_STATION, b);
    const int64_t cost = StBuild::getCost();
    Sub::m_la[kStationBook] = PkJLib::satAdd(Sub::m_la[kStationBook], cost);
    addFund(-cost);
    W::clearGroundID(my, mx);
    // The roads start on the side away from the platform.
    int32_t sy = my, sx = mx;
    static const int kSides[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}}; // N, S, E, W
    for (const auto& d : kSides) {
        if (isPlatformCell(my + d[0], mx + d[1])) {
            sy = my - d[0];
            sx = mx - d[1];
            break;
        }
    }
    RoadExtend::add(b, sy, sx, -1, 0);
    RoadExtend::add(b, sy, sx, 0, -1);
    RoadExtend::add(b, sy, sx, 1, 0);
    RoadExtend::add(b, sy, sx, 0, 1);
    return b;
}

void MainCanvasBuild::removeStBuild() {
    const int32_t my = Sub::m_swa[kCursorRow], mx = Sub::m_swa[kCursorCol];
    // The building's own station: the cell need not be the station's reference cell.
    int32_t st = StBuild::searchStIndex(my, mx);
    if (st < 0) st = Station::searchStIndex_myx(my, mx);
    const int32_t b = Station::removeStBuild(my, mx);
    if (b < 0) return;
    RoadExtend::removeStBuild(b);
    W::setMapTyp(my, mx, Map::TYP_BOUGHT);
    W::clearGroundID(my, mx);
    addFund(-kRemoveStBuildCost);
    if (st >= 0 && !Station::isValid(st) && m_pfnRemoveStationTravelers)
        m_pfnRemoveStationTravelers(st);
}

bool MainCanvasBuild::askStation() {
    int64_t& cost = pendingCost();
    const int32_t my = Sub::m_swa[kCursorRow], mx = Sub::m_swa[kCursorCol];
    const int t = W::getMapTyp(my, mx);
    if (!canTakeStation(t)) {
        cost = -1;
        return false;
    }
    int64_t c = StBuild::getCost();
    if (t != Map::TYP_BOUGHT) c += W::getLandValue_myx(my, mx);
    cost = c;
    return !m_pEconomy || m_pEconomy->checkCost(c);
}

int32_t MainCanvasBuild::confirmStation() {
    const int32_t b = constructStation();
    if (b < 0) putMsg("駅数の上限です", 2000);
    return b;
}

bool MainCanvasBuild::askRemoveStBuild() {
    const bool ok =
        W::getMapTyp(Sub::m_swa[kCursorRow], Sub::m_swa[kCursorCol]) == Map::TYP_STATION;
    pendingCost() = ok ? kRemoveStBuildCost : -1;
    return ok;
}

// ---------------------------------------------------------------- signals

void MainCanvasBuild::setSignal(int32_t z, int32_t y, int32_t x) {
    if (!Heisoku::addSignalAntennaHeisoku(z, y, x, 3)) return;
    addFund(-kSignalCost);
    renewTrains();
}

void MainCanvasBuild::eraseSignal(int32_t z, int32_t y, int32_t x) {
    Heisoku::eraseSignalAntennaHeisoku(z, y, x);
    renewTrains();
}

bool MainCanvasBuild::selectSignal(bool erase) {
    const int32_t y = Sub::m_sdwa[kTrackCursorY], x = Sub::m_sdwa[kTrackCursorX];
    const std::vector<int32_t> r = Rail::getAll_RYX(y, x);
    if (r.empty()) return false;
    const int32_t z = Rail::getZ(r[0], y, x);
    if (erase)
        eraseSignal(z, y, x);
    else
        setSignal(z, y, x);
    return true;
}

// ---------------------------------------------------------------- region walk

int64_t MainCanvasBuild::selectRegion(int32_t y, int32_t x, int32_t w, int32_t v, int mode) {
    if (mode > -10) return m_pEconomy ? m_pEconomy->selectRegionLand(y, x, w, v, mode) : 0;
    std::vector<int8_t>& marks = W::m_sbaSelectRegion;
    std::fill(marks.begin(), marks.end(), 0);
    int64_t& cost = pendingCost();
    cost = 0;
    if (mode < -10) m_iaMeshList.clear();
    const int32_t dy = w >= y ? 1 : -1, dx = v >= x ? 1 : -1;
    for (int32_t my = y;; my += dy) {
        for (int32_t mx = x;; mx += dx) {
            if (Map::isMesh(my, mx)) {
                const int t = Map::getTyp(my, mx);
                const size_t m = static_cast<size_t>(my) * static_cast<size_t>(Map::m_mx) +
                                 static_cast<size_t>(mx);
                if (mode == -10 && t == Map::TYP_TRACK) {
                    if (m < marks.size()) marks[m] = 1;
                    cost += kRemoveRailCost;
                } else if (mode < -10 && (t == Map::TYP_RIVER || t == Map::TYP_VACANT ||
                                          t == Map::TYP_FIELD || t == Map::TYP_FOREST)) {
                    if (m < marks.size()) marks[m] = 1;
                    m_iaMeshList.push_back(my);
                    m_iaMeshList.push_back(mx);
                }
            }
            if (mx == v) break;
        }
        if (my == w) break;
    }
    return 0;
}

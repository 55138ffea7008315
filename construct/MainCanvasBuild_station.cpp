/*
 * Builds and removes platform and yard pieces, station buildings and track signals. A command
 * first reads the track and the map to fill its result and returns there for an estimate; an
 * execute then changes the rail and station records, and after that the map cells and the money. A
 * map cell's index depends on its type: a platform piece on track, a station building on a station
 * cell. getStIndex follows that index to the station, so the cells have to be rewritten when
 * pieces come or go.
 */
#include "construct/MainCanvasBuild.h"

#include "economy/MainCanvasEconomy.h"
#include "rail/Antenna.h"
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
#include "world/MainCanvasWorld.h"
#include "world/Map.h"
#include "world/RoadExtend.h"

#include <algorithm>
#include <set>

namespace {

using W = MainCanvasWorld;

const char* const kNoFunds = "資金が足りません";
const char* const kNoStation = "駅数の上限です";

bool contains(const std::vector<int32_t>& a, int32_t v) {
    return std::find(a.begin(), a.end(), v) != a.end();
}

// Cells a station building may take: own or open land, roads, houses and offices.
bool canTakeStation(int t) {
    return t == Map::TYP_BOUGHT || t == Map::TYP_VACANT || t == Map::TYP_FIELD ||
           t == Map::TYP_FOREST || Map::isRoad(t) || Map::isHouse(t) || Map::isOffice(t);
}

// Whether a signal at the point divides the track: what the block bookkeeping's division of
// the point comes to, worked out without dividing anything.
bool signalDivides(int32_t z, int32_t y, int32_t x) {
    // Segments that start or end at the point; an empty list means that no segment ends here, so
    // the point is free of track or lies inside a segment.
    const std::vector<int32_t> L = Rail::getAll_StartEnd(z, y, x);
    // Plain track through the point is divided there first.
    if (L.empty()) return !Rail::getAll_RZYX(z, y, x).empty();
    if (L.size() == 1) return false; // a dead end
    std::set<int32_t> sections;
    // Counts distinct block sections. Three ends in sections 4, 4 and 7 give a set of two against
    // three ends, so the answer then hangs on whether a marker already stands here.
    for (int32_t r : L)
        sections.insert(Rail::getHS(r));
    if (sections.size() == L.size()) return true;
    // Ends of one section meeting at a marker: the marker cannot be made again.
    return Antenna::searchIndex(z, y, x) < 0;
}

} // namespace

// ---------------------------------------------------------------- platforms and yards

bool MainCanvasBuild::isPlatformCell(int32_t my, int32_t mx) {
    // The index test matters because bare track land carries -1, while 0 is a real piece.
    return W::getMapTyp(my, mx) == Map::TYP_TRACK && W::getMapIdx(my, mx) >= 0;
}

void MainCanvasBuild::setIdxForm(int32_t my, int32_t mx) {
    // Other cell types keep a different index here, such as a building number, which must not be
    // overwritten.
    if (W::getMapTyp(my, mx) != Map::TYP_TRACK) return;
    W::setMapIdx(my, mx, FoBuild::searchIndex_myx(my, mx));
}

void MainCanvasBuild::removeFoBuild_setIdx(int32_t my, int32_t mx, int32_t r) {
    // The window is half open and clipped to the map: my = 10 with r = 2 covers rows 8 to 11.
    const int32_t y0 = std::max(0, my - r), y1 = std::min(Map::m_my, my + r);
    const int32_t x0 = std::max(0, mx - r), x1 = std::min(Map::m_mx, mx + r);
    for (int32_t y = y0; y < y1; y++)
        for (int32_t x = x0; x < x1; x++)
            setIdxForm(y, x);
}

// Looks for one segment that passes through both points and carries no piece yet, prices the
// distance between them, and on execute adds the piece and points the cells under it at the new
// index.
PieceFound MainCanvasBuild::buildPiece(const PieceLay& a, CmdMode m) {
    PieceFound r;
    // A piece never starts or ends on a junction.
    if (Bunki::searchIndex(a.fz, a.fy, a.fx) >= 0 || Bunki::searchIndex(a.fz, a.ty, a.tx) >= 0)
        return r;
    // The second point is looked up at the first point's height.
    const std::vector<int32_t> atT = Rail::getAll_RZYX(a.fz, a.ty, a.tx);
    for (int32_t n : Rail::getAll_RZYX(a.fz, a.fy, a.fx)) {
        if (!contains(atT, n) || FoBuild::searchIndex_rail(n) >= 0) continue;
        r.on = n;
        r.fz = Rail::getZ(n, a.fy, a.fx);
        r.tz = Rail::getZ(n, a.ty, a.tx);
        const int64_t len = PkJLib::getLength(r.fz, a.fy, a.fx, r.tz, a.ty, a.tx);
        // A platform costs 100 per unit of length and a yard 1: a length of 250 comes to 25000 or
        // 250.
        r.cost = len * 100 / (a.yard ? 100 : 1);
        break;
    }
    // Still -1 when no segment fitted, and 0 when the two points have no distance between them.
    if (r.cost <= 0) return r;
    r.ok = true;
    if (!covers(r.cost)) r.msg = kNoFunds;
    if (m == CmdMode::Estimate) return r;
    r.msg = nullptr;

    // Both ends at the first point's height on the track.
    const int32_t k =
        Heisoku::addFoBuild(a.yard, r.fz, a.fy, a.fx, r.fz, a.ty, a.tx, -1, -1, getYM());
    // Nothing has been charged or drawn on the map yet, so a refusal needs no undoing.
    if (k < 0) {
        r.ok = false;
        r.cost = -1;
        r.msg = kNoStation;
        return r;
    }
    // A flat list of row, column, row, column, hence the step of two below.
    const std::vector<int32_t> c = SubRail::getUseMeshRail(a.fy, a.fx, a.ty, a.tx, 19);
    for (size_t i = 0; i + 1 < c.size(); i += 2) {
        // Roads, rivers and station buildings under the corridor stay what they are.
        const int t = W::getMapTyp(c[i], c[i + 1]);
        if (t < 0 || t == Map::TYP_RIVER || Map::isRoad(t) || t == Map::TYP_STATION) continue;
        W::setMapTyp(c[i], c[i + 1], Map::TYP_TRACK, k);
    }
    // The charge is read from the finished piece. The same amount goes onto the station book and
    // out of the funds.
    r.cost = FoBuild::getCost(k);
    r.made = k;
    Sub::m_la[kStationBook] = PkJLib::satAdd(Sub::m_la[kStationBook], r.cost);
    addFund(-r.cost);
    return r;
}

// Cuts the part between two points out of the first piece that covers both, for a flat fee
// whatever the length. Two equal points mark no part and are refused.
PieceFound MainCanvasBuild::removePiece(const PieceCut& a, CmdMode m) {
    PieceFound r;
    if (a.ty == a.fy && a.tx == a.fx) return r;
    const std::vector<int32_t> atF = FoBuild::searchIndex(FoBuild::ANY_Z, a.fy, a.fx);
    for (int32_t p : FoBuild::searchIndex(FoBuild::ANY_Z, a.ty, a.tx)) {
        if (!contains(atF, p)) continue;
        r.on = p;
        // Both marked points on the piece, whatever track the first one was taken from.
        r.fz = FoBuild::getZ(p, a.fy, a.fx);
        r.tz = FoBuild::getZ(p, a.ty, a.tx);
        r.cost = kRemovePieceCost;
        r.ok = true;
        break;
    }
    if (!r.ok || m == CmdMode::Estimate) return r;

    const int32_t ms = Sub::m_swa[kMeshSize];
    // The station is looked up at the middle of the cut before anything goes, so that it can be
    // tested afterwards. With a mesh size of 50, rows 100 and 300 give cell row 4.
    const int32_t s =
        ms > 0 ? Station::searchStIndex_myx((a.fy + a.ty) / 2 / ms, (a.fx + a.tx) / 2 / ms) : -1;
    const int32_t len = ms > 0 ? Heisoku::removeFoBuild(r.fz, a.fy, a.fx, r.tz, a.ty, a.tx) : 0;
    // No piece covered the marked part: nothing went, nothing is owed.
    if (len <= 0) {
        r.ok = false;
        r.cost = -1;
        return r;
    }
    // Cells around both ends are looked up again as far as the removed length reaches: 250 at a
    // mesh size of 100 gives 3. The mesh size is above 0 here, since otherwise len is 0 and the
    // method has returned.
    const int32_t reach = len / ms + 1;
    removeFoBuild_setIdx(a.fy / ms, a.fx / ms, reach);
    removeFoBuild_setIdx(a.ty / ms, a.tx / ms, reach);
    addFund(-kRemovePieceCost);
    takeOffTrainsAt(r.fz, a.fy, a.fx);
    takeOffTrainsAt(r.tz, a.ty, a.tx);
    // The station is no longer valid once the cut has ended it; then its travelers go too, if a
    // handler is set.
    if (s >= 0 && !Station::isValid(s) && m_pfnRemoveStationTravelers)
        m_pfnRemoveStationTravelers(s);
    return r;
}

// ---------------------------------------------------------------- station buildings

int32_t MainCanvasBuild::getStIndex(int32_t my, int32_t mx) {
    const int t = W::getMapTyp(my, mx);
    const int32_t i = W::getMapIdx(my, mx);
    if (t == Map::TYP_STATION) {
        // The index is checked before it is used on the vector, as a cell may hold -1 or a number
        // no longer in use.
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

// Tries the cell itself, then the eight around it, and the first station found wins: one at (my -
// 1, mx) is taken before one at (my, mx + 1).
int32_t MainCanvasBuild::searchStIndexNeighbor(int32_t my, int32_t mx) {
    static const int kAround[9][2] = {{0, 0}, {-1, -1}, {-1, 0}, {-1, 1}, {0, -1},
                                      {0, 1}, {1, -1},  {1, 0},  {1, 1}};
    for (const auto& d : kAround) {
        const int32_t st = getStIndex(my + d[0], mx + d[1]);
        if (st >= 0) return st;
    }
    return -1;
}

int32_t MainCanvasBuild::constructStation(bool yard, int32_t my, int32_t mx, int32_t st) {
    const int t = W::getMapTyp(my, mx);
    if (t < 0) return -1;
    // This step can fail, so it comes before the land is bought and the cell changed.
    const int32_t b = Station::addStBuild(yard, my, mx, st, getYM());
    if (b < 0) return -1;
    // Land the company already owns is not paid for again. The land is booked apart from the
    // building: land at 300 and a building at 1000 make the 1300 that buildStation quotes.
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
    // Four starts from one cell, one per direction, filed under building b so that removeStation
    // can drop them by that number.
    RoadExtend::add(b, sy, sx, -1, 0);
    RoadExtend::add(b, sy, sx, 0, -1);
    RoadExtend::add(b, sy, sx, 1, 0);
    RoadExtend::add(b, sy, sx, 0, 1);
    return b;
}

CommandResult MainCanvasBuild::buildStation(const StationCell& a, CmdMode m) {
    CommandResult r;
    const int t = W::getMapTyp(a.my, a.mx);
    if (!canTakeStation(t)) return r;
    r.cost = StBuild::getCost();
    if (t != Map::TYP_BOUGHT) r.cost += W::getLandValue_myx(a.my, a.mx);
    r.ok = true;
    if (!covers(r.cost)) r.msg = kNoFunds;
    if (m == CmdMode::Estimate) return r;
    r.msg = nullptr;
    // The neighbor search may give -1, which is handed on as it is.
    r.made = constructStation(false, a.my, a.mx, searchStIndexNeighbor(a.my, a.mx));
    if (r.made < 0) {
        r.ok = false;
        r.cost = -1;
        r.msg = kNoStation;
    }
    return r;
}

CommandResult MainCanvasBuild::removeStation(const StationCell& a, CmdMode m) {
    CommandResult r;
    if (W::getMapTyp(a.my, a.mx) != Map::TYP_STATION) return r;
    r.ok = true;
    r.cost = kRemoveStBuildCost;
    if (m == CmdMode::Estimate) return r;

    // The building's own station: the cell need not be the station's reference cell.
    int32_t st = StBuild::searchStIndex(a.my, a.mx);
    if (st < 0) st = Station::searchStIndex_myx(a.my, a.mx);
    const int32_t b = Station::removeStBuild(a.my, a.mx);
    if (b < 0) {
        r.ok = false;
        r.cost = -1;
        return r;
    }
    RoadExtend::removeStBuild(b);
    // The land stays with the company as bought land.
    W::setMapTyp(a.my, a.mx, Map::TYP_BOUGHT);
    W::clearGroundID(a.my, a.mx);
    addFund(-kRemoveStBuildCost);
    if (st >= 0 && !Station::isValid(st) && m_pfnRemoveStationTravelers)
        m_pfnRemoveStationTravelers(st);
    return r;
}

// ---------------------------------------------------------------- signals

// The block bookkeeping has the last word: an execute charges only when it divided the track.
CommandResult MainCanvasBuild::setSignal(const SignalAt& a, CmdMode m) {
    // An estimate only predicts the outcome through signalDivides; an execute asks the block
    // bookkeeping itself and leaves the result at not ok when that refuses.
    CommandResult r;
    if (m == CmdMode::Estimate) {
        if (signalDivides(a.z, a.y, a.x)) {
            r.ok = true;
            r.cost = kSignalCost;
        }
        return r;
    }
    if (!Heisoku::addSignalAntennaHeisoku(a.z, a.y, a.x, 3)) return r;
    r.ok = true;
    r.cost = kSignalCost;
    addFund(-kSignalCost);
    renewTrains();
    return r;
}

CommandResult MainCanvasBuild::eraseSignal(const SignalAt& a, CmdMode m) {
    CommandResult r;
    // Only a marker the track does not need for itself can go.
    if (Rail::investigateAntenna(a.z, a.y, a.x) < 0 && Antenna::searchIndex(a.z, a.y, a.x) >= 0) {
        r.ok = true;
        // Erasing is free, and 0 rather than the default -1 tells the caller that it can be done.
        r.cost = 0;
    }
    if (m == CmdMode::Estimate) return r;
    Heisoku::eraseSignalAntennaHeisoku(a.z, a.y, a.x);
    renewTrains();
    return r;
}

/*
 * Prices, lays, removes and re-classes track, keeping land, funds and trains in step with it.
 * Laying first walks the straight line from start to target to find the last point the track may
 * reach, then prices that stretch. An estimate stops there; a real run adds the segments, takes
 * the land under them and books the cost. Removal and class change follow the same split, working
 * from a list of segments that is checked again as each one comes up. State is static: the economy
 * and the callbacks are optional hooks, tested before use, and trains renew their claims after the
 * track has changed.
 */
#include "construct/MainCanvasBuild.h"

#include "economy/MainCanvasEconomy.h"
#include "rail/Bunki.h"
#include "rail/FoBuild.h"
#include "rail/Form.h"
#include "rail/Heisoku.h"
#include "rail/MainCanvasRail.h"
#include "rail/Rail.h"
#include "rail/StBuild.h"
#include "rail/Station.h"
#include "rail/SubRail.h"
#include "runtime/J_String.h"
#include "runtime/PkJLib.h"
#include "runtime/Sub.h"
#include "runtime/Words.h"
#include "trains/MainCanvasMove.h"
#include "trains/Train.h"
#include "trains/Train_rs.h"
#include "world/MainCanvasWorld.h"
#include "world/Map.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using W = MainCanvasWorld;

const char* const kNoFunds = "資金が足りません";

// A point on the terrain: a piece ending past the far edge could never be laid.
bool onTerrain(int64_t r, int32_t rmax) {
    // The far edge itself counts as on the terrain, so r equal to rmax passes. The 64-bit argument
    // lets a caller test a product before narrowing it.
    return r >= 0 && r <= rmax;
}

bool hasStationCell(const std::vector<int32_t>& cells) {
    // Cells come as a flat list of y, x pairs; the i + 1 bound drops an odd last value instead of
    // reading past the end.
    for (size_t i = 0; i + 1 < cells.size(); i += 2)
        if (W::getMapTyp(cells[i], cells[i + 1]) == Map::TYP_STATION) return true;
    return false;
}

// Whether the segment A-B meets the rectangle y0 ... y1, x0 ... x1 grown by d on every side.
bool nearRect(double ay, double ax, double by, double bx, double y0, double x0, double y1,
              double x1, double d) {
    // Clips the segment against the four sides in turn; t0 to t1 is the part of it, as fractions
    // from A to B, still inside. A at (0, 0), B at (0, 100), with a rectangle y 10 to 20, x 40 to
    // 60 and d = 10, leaves 0.3 to 0.7, so it meets. With d = 0 the segment misses on y.
    double t0 = 0.0, t1 = 1.0;
    const double dy = by - ay, dx = bx - ax;
    const double p[4] = {-dy, dy, -dx, dx};
    const double q[4] = {ay - (y0 - d), (y1 + d) - ay, ax - (x0 - d), (x1 + d) - ax};
    for (int i = 0; i < 4; i++) {
        // The segment runs parallel to this side: it is either outside for its whole length or not
        // limited by this side, and dividing by p would fail.
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        // A negative p means the segment is entering across this side and raises the lower bound;
        // a positive one means it is leaving and lowers the upper bound.
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return true;
}

// A corridor of the track stays within 27 R of its line: 40 R is a safe margin.
constexpr double kCorridorReach = 40.0;

// A station building cell a corridor from F toward the target could touch. Once the walk is
// well past it, the corridor's sides beside it no longer change, and a cell they left out
// stays out.
struct NearStation {
    int32_t my, mx;
    double along; // distance of its centre along the walk from F, R
    bool settled;
};

std::vector<NearStation> stationCellsNear(int32_t fy, int32_t fx, int32_t ty, int32_t tx,
                                          int32_t sy, int32_t sx, int32_t ms) {
    std::vector<NearStation> out;
    // The step sy, sx must not be 0, 0, since len divides below; walkTrack has already returned in
    // that case.
    const double len = std::sqrt(double(sy) * sy + double(sx) * sx);
    for (int32_t b = 0; b < StBuild::size(); b++) {
        if (!StBuild::isValid(b)) continue;
        const int32_t my = StBuild::m_my[static_cast<size_t>(b)];
        const int32_t mx = StBuild::m_mx[static_cast<size_t>(b)];
        // A building whose cell the map no longer types as a station is left out, because the
        // walk's own test goes by the map type too.
        if (W::getMapTyp(my, mx) != Map::TYP_STATION) continue;
        if (!nearRect(fy, fx, ty, tx, double(my) * ms, double(mx) * ms, double(my + 1) * ms,
                      double(mx + 1) * ms, kCorridorReach))
            continue;
        // The dot product with the step direction gives how far along the line the cell's centre
        // lies. With a step of (3, 4) and a centre 30, 40 from F it is (90 + 160) / 5 = 50.
        const double cy = (my + 0.5) * ms - fy, cx = (mx + 0.5) * ms - fx;
        out.push_back({my, mx, (cy * sy + cx * sx) / len, false});
    }
    return out;
}

// Whether the corridor from F to p must be looked at for station cells; cells the walk has
// left far behind unseen are settled.
bool mustCheck(const std::vector<NearStation>& cells, int32_t fy, int32_t fx, int32_t py,
               int32_t px, int32_t ms) {
    // This is the cheap test that spares the walk from building the full corridor cell list at
    // points with no unsettled station cell in reach.
    for (const NearStation& c : cells)
        if (!c.settled && nearRect(fy, fx, py, px, double(c.my) * ms, double(c.mx) * ms,
                                   double(c.my + 1) * ms, double(c.mx + 1) * ms, kCorridorReach))
            return true;
    return false;
}

void settleNear(std::vector<NearStation>& cells, int32_t fy, int32_t fx, int32_t py, int32_t px,
                double walked, int32_t ms) {
    // Call this after the corridor to p has been found free of station cells, as it marks cells as
    // needing no further look. With ms = 400 and a cell 1000 along, the walk must have passed 1000
    // + 400 + 80 = 1480. A cell the corridor does not reach stays unsettled.
    for (NearStation& c : cells)
        if (!c.settled && walked > c.along + ms + 2 * kCorridorReach &&
            nearRect(fy, fx, py, px, double(c.my) * ms, double(c.mx) * ms, double(c.my + 1) * ms,
                     double(c.mx + 1) * ms, kCorridorReach))
            c.settled = true;
}

} // namespace

int MainCanvasBuild::m_iCmdNow = 0;
int MainCanvasBuild::m_iCmdPrm = 0;
int MainCanvasBuild::m_iRailSpd = 4;
int MainCanvasBuild::m_iNZ = 0;
int MainCanvasBuild::m_iNY = -1;
int MainCanvasBuild::m_iNX = 0;
std::vector<int32_t> MainCanvasBuild::m_iaMeshList;
MainCanvasBuild::PreviewHeight MainCanvasBuild::m_previewHeight;

// The economy and the callbacks may stay null. Without an economy, funds do not change and any
// cost counts as covered.
MainCanvasEconomy* MainCanvasBuild::m_pEconomy = nullptr;
void (*MainCanvasBuild::m_pfnPutMsg)(const J_String&, int) = nullptr;
void (*MainCanvasBuild::m_pfnRepaint)() = nullptr;
void (*MainCanvasBuild::m_pfnRemoveStationTravelers)(int32_t) = nullptr;
void (*MainCanvasBuild::m_pfnDropPassengerList)() = nullptr;

// ---------------------------------------------------------------- the controller's side

void MainCanvasBuild::addFund(int64_t v) {
    if (m_pEconomy) m_pEconomy->addFund(v);
}

int MainCanvasBuild::getYM() {
    return m_pEconomy ? m_pEconomy->getYM() : 0;
}

bool MainCanvasBuild::covers(int64_t cost) {
    return !m_pEconomy || MainCanvasEconomy::canAfford(cost);
}

void MainCanvasBuild::renewTrains() {
    MainCanvasMove::renewHeisoku();
}

void MainCanvasBuild::takeOffTrainsAt(int32_t z, int32_t y, int32_t x) {
    // The segments meeting at the point are fetched once, then compared with the track each placed
    // train holds.
    const std::vector<int32_t> segs = Rail::getAll_RZYX(z, y, x);
    if (segs.empty()) return;
    for (int ti = 0; ti < Train::size(); ti++) {
        if (!Train::isArrange(ti)) continue;
        bool on = false;
        for (int32_t c : Train_rs::getAllRS(Train::m_rs[static_cast<size_t>(ti)])) {
            // Each section owns two neighbouring slots in m_ari, so section 3 uses slots 6 and 7.
            // A negative slot holds no segment, and the mask must come off before comparing with
            // plain segment numbers.
            for (size_t p = static_cast<size_t>(c) * 2; p < static_cast<size_t>(c) * 2 + 2; p++) {
                const int32_t r = Train_rs::m_ari[p];
                if (r >= 0 && std::find(segs.begin(), segs.end(), r & Rail::MASK) != segs.end())
                    on = true;
            }
        }
        // The train is taken off after its sections have been scanned, so it happens once per
        // train and not while its list is being read.
        if (on) MainCanvasMove::takeOff(ti);
    }
}

void MainCanvasBuild::resetBuild() {
    // These values repeat the static initialisers above and must be kept equal to them. The
    // economy and the callbacks stay connected.
    m_iCmdNow = 0;
    m_iCmdPrm = 0;
    m_iRailSpd = 4;
    m_iNZ = m_iNX = 0;
    m_iNY = -1;
    m_iaMeshList.clear();
    m_previewHeight = PreviewHeight{};
}

// ---------------------------------------------------------------- classes, grades, costs

void MainCanvasBuild::addRailSpd(int a) {
    static const int kClasses[5] = {4, 6, 8, 12, 24};
    int i = 0;
    while (i < 5 && kClasses[i] != m_iRailSpd)
        i++;
    // A speed outside the table counts as the first class before the step is applied, so a = 0
    // turns it into 4 and a positive a into 6.
    if (i == 5) i = 0;
    // The classes wrap round: up from 24 gives 4 and down from 4 gives 24. Adding 4 instead of
    // subtracting 1 keeps the index from going negative before the modulo.
    if (a > 0)
        i = (i + 1) % 5;
    else if (a < 0)
        i = (i + 4) % 5;
    m_iRailSpd = kClasses[i];
}

int MainCanvasBuild::getGradePrm(int item) {
    if (item < 1 || item > 9) return 0;
    // Item 5 is level, and each item away from it doubles the grade: items 1 to 9 give 8, 4, 2, 1,
    // 0, -1, -2, -4, -8. Anything outside that range is level as well.
    const int k = 5 - item;
    if (k == 0) return 0;
    const int m = 1 << (std::abs(k) - 1);
    return k > 0 ? m : -m;
}

int64_t MainCanvasBuild::getRailCost(int64_t len, int spd) {
    // The price is per 100 units of len and is rounded down: 250 at a price of 30 gives 75. A very
    // short piece can come to 0, which layTrack treats as nothing to lay.
    return len * Rail::getCost(spd) / 100;
}

int64_t MainCanvasBuild::getRailCost(int64_t dz, int64_t dy, int64_t dx, int spd) {
    return getRailCost(PkJLib::sqrt_sqw(dz * dz + dy * dy + dx * dx), spd);
}

// ---------------------------------------------------------------- laying track

int32_t MainCanvasBuild::getDiffAngle(int32_t z, int32_t y, int32_t x, int32_t w, int32_t v) {
    const std::vector<int32_t> r = Rail::getAll_RZYX(z, y, x);
    // The negative results are codes, not angles: -1 for no track at the point and -2 for more
    // than one segment. Both fall outside the angles walkTrack refuses, so those cases are left to
    // its later tests.
    if (r.empty()) return -1;
    if (r.size() > 1) return -2;
    return Rail::diffAngleYX360(w, v, r[0]);
}

std::vector<int32_t> MainCanvasBuild::getUseMeshRail_Buy(int32_t fy, int32_t fx, int32_t ty,
                                                         int32_t tx, int32_t len) {
    const std::vector<int32_t> c = SubRail::getUseMeshRail(fy, fx, ty, tx, len);
    std::vector<int32_t> out;
    out.reserve(c.size());
    for (size_t i = 0; i + 1 < c.size(); i += 2) {
        const int t = W::getMapTyp(c[i], c[i + 1]);
        // River cells and cells already used as track or dug land are not bought. Station and road
        // cells stay in the list, which is how the walk detects a station and why addRail filters
        // once more.
        if (t == Map::TYP_RIVER || t == Map::TYP_TRACK || t == Map::TYP_DUG) continue;
        out.push_back(c[i]);
        out.push_back(c[i + 1]);
    }
    return out;
}

namespace {

// Where the track from F toward T ends; go is false when it cannot leave F (the end is F then).
struct TrackWalk {
    bool go = false;
    int32_t ez = 0, ey = 0, ex = 0;
};

TrackWalk walkTrack(const TrackLay& a) {
    TrackWalk w{false, a.fz, a.fy, a.fx};
    const int32_t ms = Sub::m_swa[kMeshSize];
    const int32_t g = a.grid;
    if (ms <= 0 || g <= 0 || g > ms) return w;
    const int32_t fz = a.fz, fy = a.fy, fx = a.fx;
    const int32_t cy = a.ty, cx = a.tx, cz = a.tz;
    const int32_t rymax = Map::getRYMax(), rxmax = Map::getRXMax();
    const bool tunnel = a.kind == TrackKind::Tunnel;
    const bool morido = a.kind == TrackKind::Embankment;
    const bool follow = a.grade == TrackLay::kFollowTarget;

    // Start and target are reduced to grid points, and the difference is divided by its greatest
    // common divisor to get the smallest step that stays on the line. From (0, 0) to (600, 900)
    // with a grid of 100 the step is (2, 3), and the target is reached after 3 steps.
    const int32_t ga = fy / g, gb = fx / g;
    const int32_t gy = cy / g, gx = cx / g;
    const int32_t div = PkJLib::getGCD(gy - ga, gx - gb);
    const int32_t sy = (gy - ga) / div, sx = (gx - gb) / div;
    const int h = PkJLib::getAngleYX360(sy, sx);
    const int32_t L = ms / g;

    // The height is carried in 1/L units so that a step of a fraction of a mesh keeps the grade.
    int64_t q = 0;
    // q is what one step adds in those units. With L = 4, a grade of 2 and a step of (0, 1), q is
    // 2, so from height 0 the points lie at 0, 0, 1, 1, 2; rounding each step by itself would lose
    // the halves. When following the target, q comes from the height difference over the
    // horizontal distance.
    if (follow) {
        const double across = std::sqrt(static_cast<double>(int64_t{sy} * ms * sy * ms) +
                                        static_cast<double>(int64_t{sx} * ms * sx * ms));
        const double span = std::sqrt(static_cast<double>(int64_t{cy - fy} * (cy - fy)) +
                                      static_cast<double>(int64_t{cx - fx} * (cx - fx)));
        if (span > 0) q = PkJLib::ftoi(static_cast<double>(cz - fz) * across / span);
    } else {
        q = PkJLib::ftoi(a.grade * std::sqrt(double(sy) * sy + double(sx) * sx));
    }

    int64_t carried = int64_t{fz} * L;
    int32_t py = ga * g, px = gb * g;
    bool go = !(sy == 0 && sx == 0);
    if (go) {
        // A single segment already at the start may be continued or doubled back along, within 27
        // degrees, but not left at a steeper angle.
        const int d = MainCanvasBuild::getDiffAngle(fz, fy, fx, sy, sx);
        if (d > 27 && d < 153) go = false;
    }
    if (go) {
        // The start height is compared with the ground one step ahead: a tunnel may not be above
        // it, and surface or elevated track may not be below it. An embankment is exempt because
        // it reshapes the ground.
        const float hn = Map::getZ_RYX(fy + sy * g, fx + sx * g);
        if (tunnel) {
            if (fz < -19 || static_cast<float>(fz) > hn) go = false;
        } else if (!morido) {
            if (static_cast<float>(fz) < hn) go = false;
        }
        if (!onTerrain((int64_t{ga} + sy) * g, rymax) || !onTerrain((int64_t{gb} + sx) * g, rxmax))
            go = false;
    }
    if (!go) return w;

    const int32_t ty = gy * g, tx = gx * g;
    std::vector<NearStation> stations = stationCellsNear(fy, fx, ty, tx, sy, sx, ms);
    const double stepLen = g * std::sqrt(double(sy) * sy + double(sx) * sx);
    int k = 0;
    // Undoes one step. The count, the height and both coordinates must move together, because the
    // returned end is made from them; it is called with k above 0.
    auto back = [&] {
        k--;
        carried -= q;
        py -= sy * g;
        px -= sx * g;
    };
    // Each pass judges the point the walk stands on, then looks at the ground ahead and moves. A
    // fault with the present point steps back; a fault with the next one just stops here.
    for (;;) {
        const int32_t z = static_cast<int32_t>(carried / L);
        const bool target = py == ty && px == tx;
        const std::vector<int32_t> A = Rail::searchRailEnd(z, py, px);
        // No further track may join three ends, or two where one belongs to a platform. At the
        // start this breaks with the end still at F, which layTrack reads as nothing laid.
        if (A.size() >= 3 || (A.size() == 2 && (FoBuild::searchIndex_rail(A[0]) >= 0 ||
                                                FoBuild::searchIndex_rail(A[1]) >= 0))) {
            if (k > 0) back();
            break;
        }
        // Meeting a track end on the way finishes the piece there, joined to it, unless the angle
        // exceeds 30 degrees, when it finishes one step earlier. At the start the walk goes on,
        // the angle having been tested before the loop.
        if (!A.empty()) {
            const bool walked = k > 0;
            bool bent = false;
            for (int32_t r : A)
                if (PkJLib::diffAngle90(h, Rail::getAngleYX360(r)) > 30) bent = true;
            if (bent && walked) back();
            if (walked) break;
        }
        // Where the piece would begin or end in the middle of existing track, a branch must be
        // possible there. Points passed on the way are not tested, so the line may cross other
        // track.
        if ((k == 0 && A.empty()) || (k > 0 && target)) {
            const std::vector<int32_t> R = Rail::getAll_RZYX(z, py, px);
            if (!R.empty()) {
                const std::vector<int32_t> v = Rail::getVectorYX(R[0]);
                if (v.size() < 2 || !Bunki::isSet(z, py, px, h, v[0], v[1])) {
                    if (k > 0) back();
                    break;
                }
            }
        }
        if (k > 0) {
            if (mustCheck(stations, fy, fx, py, px, ms)) {
                // The whole corridor from F is tested, not just the last step, since the cells it
                // covers depend on the line as a whole.
                if (hasStationCell(MainCanvasBuild::getUseMeshRail_Buy(fy, fx, py, px, 19))) {
                    back();
                    break;
                }
                settleNear(stations, fy, fx, py, px, k * stepLen, ms);
            }
            if (target) break;
            // Keeps the offset from the start below 32000 on either axis. With a grid of 100 and
            // sy = 2 the walk stops after 159 steps, at 31800, because the next would reach 32000.
            if (int64_t{k + 1} * g * std::abs(sy) >= 32000 ||
                int64_t{k + 1} * g * std::abs(sx) >= 32000)
                break;
            const int32_t ny = py + sy * g, nx = px + sx * g;
            if (!onTerrain(ny, rymax) || !onTerrain(nx, rxmax)) break;
            const int32_t nz = static_cast<int32_t>((carried + q) / L);
            const float hn = Map::getZ_RYX(ny, nx);
            if (tunnel) {
                if (nz < -19 || static_cast<float>(nz) > hn) break;
            } else if (follow) {
                if (std::fabs(static_cast<float>(nz) - hn) > 1.0f) break;
            } else if (!morido) {
                if (static_cast<float>(nz + 1) < hn) break;
            }
        }
        k++;
        carried += q;
        py += sy * g;
        px += sx * g;
    }
    return {true, static_cast<int32_t>(carried / L), py, px};
}

// The ground under an embankment from F to E takes the track's height, cell by cell.
void shapeEmbankment(int64_t fz, int64_t fy, int64_t fx, int64_t nz, int64_t ny, int64_t nx,
                     int32_t g) {
    const int32_t ms = Sub::m_swa[kMeshSize];
    if (ms <= 0 || g <= 0) return;
    // Points are spaced by at most one grid unit on the longer axis, so with a grid no larger than
    // a mesh no cell along that axis is skipped. From (0, 0) to (200, 300) with a grid of 100, n
    // is 3 and y runs 0, 66, 133, 200.
    const int64_t n = std::max(std::llabs(ny - fy), std::llabs(nx - fx)) / g;
    if (n <= 0) return;
    int64_t py = -1, px = -1;
    for (int64_t i = 0; i <= n; i++) {
        const int32_t z = static_cast<int32_t>(fz + (nz - fz) * i / n);
        const int32_t y = static_cast<int32_t>(fy + (ny - fy) * i / n);
        const int32_t x = static_cast<int32_t>(fx + (nx - fx) * i / n);
        const int64_t my = y / ms, mx = x / ms;
        // A cell is shaped when the line enters it; the last point is shaped even in the same
        // cell, so that the end height is the one that stays.
        if (i == 0 || my != py || mx != px || i == n) MainCanvasBuild::changeSeaLevel(z, y, x);
        py = my;
        px = mx;
    }
}

} // namespace

TrackLaid MainCanvasBuild::layTrack(const TrackLay& a, CmdMode m) {
    TrackLaid r;
    const TrackWalk w = walkTrack(a);
    r.ez = w.ez;
    r.ey = w.ey;
    r.ex = w.ex;
    // The walk can succeed and still end at its start, when the first point it stood on was
    // refused. A result with ok false leaves the end filled in for the caller.
    if (!w.go || (w.ey == a.fy && w.ex == a.fx)) return r;
    r.cost = getRailCost(int64_t{w.ez} - a.fz, int64_t{w.ey} - a.fy, int64_t{w.ex} - a.fx, a.spd);
    if (r.cost <= 0) return r;
    r.ok = true;
    // Short funds only attach a message to an estimate; ok stays true. A real run clears the
    // message and goes on.
    if (!covers(r.cost)) r.msg = kNoFunds;
    if (m == CmdMode::Estimate) return r;
    r.msg = nullptr;

    // Land is paid for inside addRail, while the track's own cost is deducted at the very end. The
    // fall in cash between the two is therefore the land cost by itself.
    const int64_t cashBefore = Sub::m_la[kCash];
    if (a.kind == TrackKind::Tunnel) {
        const std::vector<int32_t> p = SubRail::divisionMesh(a.fz, a.fy, a.fx, w.ez, w.ey, w.ex);
        int32_t ez = a.fz, ey = a.fy, ex = a.fx;
        int64_t laid = 0;
        bool whole = true;
        // The points are flat z, y, x triples and each neighbouring pair forms one segment, so i
        // moves by 3 while 6 values are read.
        for (size_t i = 0; i + 5 < p.size(); i += 3) {
            const int32_t pz = p[i], py = p[i + 1], px = p[i + 2];
            const int32_t qz = p[i + 3], qy = p[i + 4], qx = p[i + 5];
            // addRail refuses a piece with no horizontal length, which would be mistaken here for
            // a full store.
            if (py == qy && px == qx) continue;
            // A piece is bored if both ends have at least 50 of ground above them, otherwise it is
            // dug open and takes land. Under ground at 0, a height of -60 is covered and -40 is
            // not.
            const bool covered = Map::getZ_RYX(py, px) >= static_cast<float>(pz + 50) &&
                                 Map::getZ_RYX(qy, qx) >= static_cast<float>(qz + 50);
            const int32_t seg = addRail(covered ? 3 : 2, a.spd, pz, py, px, qz, qy, qx);
            if (seg < 0) {
                whole = false;
                break;
            }
            r.made = seg;
            // This running sum matters when the bore is cut short. A complete bore keeps the price
            // of the whole line, which can differ because every piece is rounded down separately.
            laid += getRailCost(int64_t{qz} - pz, int64_t{qy} - py, int64_t{qx} - px, a.spd);
            ez = qz;
            ey = qy;
            ex = qx;
        }
        r.ez = ez;
        r.ey = ey;
        r.ex = ex;
        r.land = PkJLib::satSub(cashBefore, Sub::m_la[kCash]);
        if (ey == a.fy && ex == a.fx) {
            r.ok = false;
            r.cost = -1;
            return r;
        }
        // Cut short by a full track store: only what stands is paid for.
        if (!whole) r.cost = laid;
    } else {
        if (a.kind == TrackKind::Embankment)
            shapeEmbankment(a.fz, a.fy, a.fx, w.ez, w.ey, w.ex, a.grid);
        const int typ = a.kind == TrackKind::Elevated ? 1 : 0;
        r.made = addRail(typ, a.spd, a.fz, a.fy, a.fx, w.ez, w.ey, w.ex);
        // Refused by the track store: nothing was laid, so nothing is owed.
        if (r.made < 0) {
            r.ok = false;
            r.cost = -1;
            return r;
        }
        r.land = PkJLib::satSub(cashBefore, Sub::m_la[kCash]);
    }
    if (r.cost > 0) {
        Sub::m_la[kStructureBook] = PkJLib::satAdd(Sub::m_la[kStructureBook], r.cost);
        addFund(-r.cost);
    }
    return r;
}

int32_t MainCanvasBuild::addRail(int typ, int spd, int32_t fz, int32_t fy, int32_t fx, int32_t tz,
                                 int32_t ty, int32_t tx) {
    if (fy == ty && fx == tx) return -1;
    const int32_t div = PkJLib::getGCD(ty - fy, tx - fx);
    const int32_t dy = (ty - fy) / div, dx = (tx - fx) / div;
    const int h = PkJLib::getAngleYX360(ty - fy, tx - fx);
    // Both ends get their branch points before the segment is added. The probe lies four direction
    // steps into the new piece, and the far end looks back along it with the angle turned by 180,
    // so 300 becomes 120.
    if (Bunki::isSet(fz, fy, fx, h, fy + 4 * dy, fx + 4 * dx))
        MainCanvasRail::addPoint(fz, fy, fx, h, 1);
    const int h2 = (h + 180) % 360;
    if (Bunki::isSet(tz, ty, tx, h2, ty - 4 * dy, tx - 4 * dx))
        MainCanvasRail::addPoint(tz, ty, tx, h2, 1);
    const int32_t m = Heisoku::addRail(typ, spd, fz, fy, fx, tz, ty, tx);
    if (m < 0) return -1;
    // Signals are checked at both ends once the segment exists, and trains renew their claims
    // after that.
    Heisoku::checkSignalAntennaHeisoku(fz, fy, fx);
    Heisoku::checkSignalAntennaHeisoku(tz, ty, tx);
    renewTrains();

    // Covered tunnel takes no land, so the map cells above it stay as they are.
    if (typ == 3) return m;
    const bool dug = typ == 2;
    const std::vector<int32_t> c =
        dug ? SubRail::getUseMeshRail(fy, fx, ty, tx, -1) : getUseMeshRail_Buy(fy, fx, ty, tx, 19);
    // A station building keeps its cell; dug track does not take over track land, whose cells
    // may carry a platform's index, and does not buy again what an earlier piece dug.
    std::vector<int32_t> cells;
    cells.reserve(c.size());
    for (size_t i = 0; i + 1 < c.size(); i += 2) {
        const int t = W::getMapTyp(c[i], c[i + 1]);
        if (t < 0 || t == Map::TYP_STATION || (dug && (t == Map::TYP_TRACK || t == Map::TYP_DUG)))
            continue;
        cells.push_back(c[i]);
        cells.push_back(c[i + 1]);
    }
    // Without an economy the cells change type directly and free of charge, and roads keep their
    // type.
    if (m_pEconomy) {
        m_pEconomy->buyTochi(cells, dug);
    } else {
        for (size_t i = 0; i + 1 < cells.size(); i += 2)
            if (!Map::isRoad(cells[i], cells[i + 1])) {
                if (dug)
                    W::setMapTyp(cells[i], cells[i + 1], Map::TYP_DUG);
                else
                    W::setMapTyp(cells[i], cells[i + 1], Map::TYP_TRACK, -1);
            }
    }
    W::clearGroundID(cells);
    return m;
}

void MainCanvasBuild::changeSeaLevel(int32_t z, int32_t y, int32_t x) {
    const int32_t ms = Sub::m_swa[kMeshSize];
    if (ms <= 0 || y < 0 || x < 0) return;
    // Every corner of the cell under the point takes the height, on coarse meshes too: a
    // fixed 10 m would leave most corners of a 40 m cell where they were.
    const int32_t reach = std::max(100, ms);
    // With ms = 400 and y = 450 this visits nodes 1 and 2, the two edges of cell 1; node 3 at 1200
    // is past 850.
    for (int32_t gy = y / ms; int64_t{gy} * ms < int64_t{y} + reach; gy++) {
        for (int32_t gx = x / ms; int64_t{gx} * ms < int64_t{x} + reach; gx++) {
            if (!Map::isNode(gy, gx)) continue;
            Map::setSLv(gy, gx, z);
            // A node is shared by four cells, and the ground of all of them changes with its
            // height.
            for (int32_t my = gy - 1; my <= gy; my++)
                for (int32_t mx = gx - 1; mx <= gx; mx++)
                    W::clearGroundID(my, mx);
        }
    }
}

// ---------------------------------------------------------------- candidate lists

namespace {

// Both helpers append records of five numbers: the segment, then two points as y, x. Here the
// points are the segment's ends; in appendCrossings they come from its crossing of the cell, and a
// segment without exactly two such points is skipped.
void appendEnds(std::vector<int32_t>& out, int32_t n) {
    const size_t i = static_cast<size_t>(n);
    out.insert(out.end(), {n, Rail::m_iFY[i], Rail::m_iFX[i], Rail::m_iTY[i], Rail::m_iTX[i]});
}

void appendCrossings(std::vector<int32_t>& out, int32_t my, int32_t mx, bool be) {
    for (int32_t n : Rail::getAllM(my, mx, be)) {
        const std::vector<int32_t> c = Rail::getCrossM(n, my, mx);
        if (c.size() != 4) continue;
        out.insert(out.end(), {n, c[0], c[1], c[2], c[3]});
    }
}

} // namespace

std::vector<int32_t> MainCanvasBuild::getRailListR(int32_t y, int32_t x, bool be) {
    std::vector<int32_t> out;
    for (int32_t n : Rail::getAllR(y, x, be))
        appendEnds(out, n);
    return out;
}

std::vector<int32_t> MainCanvasBuild::getRailListRA(int32_t fy, int32_t fx, int32_t ty, int32_t tx,
                                                    bool be) {
    std::vector<int32_t> out;
    for (int32_t n : Rail::getAllR(fy, fx, ty, tx, be))
        appendEnds(out, n);
    return out;
}

std::vector<int32_t> MainCanvasBuild::getRailListM(int32_t my, int32_t mx, bool be) {
    std::vector<int32_t> out;
    appendCrossings(out, my, mx, be);
    return out;
}

std::vector<int32_t> MainCanvasBuild::getRailListM(int32_t my0, int32_t mx0, int32_t my1,
                                                   int32_t mx1, bool be) {
    // The corners may be given in any order, and the loops are clipped to the map.
    const int32_t r0 = std::min(my0, my1), r1 = std::max(my0, my1);
    const int32_t c0 = std::min(mx0, mx1), c1 = std::max(mx0, mx1);
    std::vector<int32_t> out;
    for (int32_t my = std::max(r0, 0); my <= r1 && my < Map::m_my; my++)
        for (int32_t mx = std::max(c0, 0); mx <= c1 && mx < Map::m_mx; mx++)
            appendCrossings(out, my, mx, be);
    // A segment can turn up in several cells. The 5 is the length of one record and must change
    // together with the format.
    return PkJLib::eraseRepeatN(out, 5);
}

// ---------------------------------------------------------------- removing and changing track

namespace {

// The listed segments that are there, each once, in list order.
std::vector<int32_t> validOnce(const std::vector<int32_t>& segments) {
    std::vector<int32_t> out;
    for (int32_t n : segments) {
        if (!Rail::isValid(n)) continue;
        // Numbers that differ only outside the mask mean the same segment, so they are counted
        // once.
        const int32_t k = n & Rail::MASK;
        if (std::find(out.begin(), out.end(), k) == out.end()) out.push_back(k);
    }
    return out;
}

} // namespace

CommandResult MainCanvasBuild::removeTrack(const TrackRemoval& a, CmdMode m) {
    CommandResult r;
    const size_t n = validOnce(a.segments).size();
    if (n == 0) return r;
    r.ok = true;
    r.cost = kRemoveRailCost * static_cast<int64_t>(n);
    if (m == CmdMode::Estimate) return r;

    // Trains come off every listed segment first, while all of those segments are still there to
    // be looked up.
    for (int32_t s : a.segments)
        Train::setNonPlacement_Rail(s);
    // A segment joined to its neighbour when one before it went is no longer there at its
    // turn: it is not charged.
    int64_t charged = 0;
    for (int32_t s : a.segments) {
        if (!Rail::isValid(s)) continue;
        const size_t k = static_cast<size_t>(s & Rail::MASK);
        // The ends are read before the removal because the corridor below is still needed once the
        // segment is gone.
        const int32_t fy = Rail::m_iFY[k], fx = Rail::m_iFX[k];
        const int32_t ty = Rail::m_iTY[k], tx = Rail::m_iTX[k];
        // A middle piece takes its whole platform along, and a station may go with it: their
        // cells and travelers must not keep pointing at them.
        std::vector<int32_t> stations, cells;
        for (int32_t p = 0; p < FoBuild::size(); p++) {
            if (!FoBuild::isValid(p) || FoBuild::m_ri[static_cast<size_t>(p)] != (s & Rail::MASK))
                continue;
            const int32_t fo = FoBuild::m_fo[static_cast<size_t>(p)];
            // Stations and platform cells are also collected before removeRail, while the platform
            // records can still be read.
            stations.push_back(Form::getSt(fo));
            for (int32_t q : FoBuild::getAll_Form(fo)) {
                const size_t j = static_cast<size_t>(q);
                const std::vector<int32_t> u = SubRail::getUseMeshRail(
                    FoBuild::m_fy[j], FoBuild::m_fx[j], FoBuild::m_ty[j], FoBuild::m_tx[j], 19);
                cells.insert(cells.end(), u.begin(), u.end());
            }
        }
        Heisoku::removeRail(s);
        for (size_t j = 0; j + 1 < cells.size(); j += 2)
            setIdxForm(cells[j], cells[j + 1]);
        // Several platforms may share a station, so each station is handled once, and its
        // travelers go only if the station has really disappeared.
        for (int32_t st : PkJLib::eraseRepeat(stations))
            if (st >= 0 && !Station::isValid(st) && m_pfnRemoveStationTravelers)
                m_pfnRemoveStationTravelers(st);
        const std::vector<int32_t> c = SubRail::getUseMeshRail(fy, fx, ty, tx, 19);
        for (size_t j = 0; j + 1 < c.size(); j += 2) {
            const int32_t my = c[j], mx = c[j + 1];
            setIdxForm(my, mx);
            // Only the land the track stood on goes back: a river, a road or a station
            // building under the corridor keeps what it is.
            const int t = W::getMapTyp(my, mx);
            // Another track may cross the same cell at a different height; the wide height range
            // makes sure it is found, and the cell then remains track land.
            if ((t == Map::TYP_TRACK || t == Map::TYP_DUG) &&
                Rail::getAllM_main(my, mx, -32768, 32767).empty())
                W::setMapTyp(my, mx, Map::TYP_BOUGHT);
        }
        addFund(-kRemoveRailCost);
        charged += kRemoveRailCost;
    }
    // A run cut in two has a section of its own on one side: trains re-claim theirs.
    renewTrains();
    if (m_pfnDropPassengerList) m_pfnDropPassengerList();
    r.cost = charged;
    return r;
}

CommandResult MainCanvasBuild::changeTrack(const TrackClassChange& a, CmdMode m) {
    CommandResult r;
    int64_t cost = 0;
    bool any = false;
    for (int32_t k : validOnce(a.segments)) {
        if (Rail::getSpd(k) == a.spd) continue;
        // The full length is charged at the new class, with nothing credited for the old one.
        // Segments already in that class cost nothing, and if none would change the command is not
        // ok.
        cost += getRailCost(Rail::length_cm(k), a.spd);
        any = true;
    }
    if (!any) return r;
    r.ok = true;
    r.cost = cost;
    if (m == CmdMode::Estimate) return r;

    std::vector<int32_t> changed;
    for (int32_t n : a.segments) {
        if (!Rail::isValid(n)) continue;
        const int32_t k = n & Rail::MASK;
        // A segment listed twice already has the new class at its second turn, so it is skipped
        // and the total matches the estimate.
        if (Rail::getSpd(k) == a.spd) continue;
        Rail::setSpd(k, a.spd);
        addFund(-getRailCost(Rail::length_cm(k), a.spd));
        changed.push_back(k);
    }
    // Track of two classes must meet at a block boundary, and one whose classes now agree
    // may have lost its reason.
    for (int32_t k : changed)
        Heisoku::checkSignalAntennaHeisoku_rail(k);
    if (!changed.empty()) renewTrains();
    return r;
}

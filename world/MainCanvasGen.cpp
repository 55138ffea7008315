/*
 * Builds a new game's terrain in layers, each relying on the one before: rice field, forest,
 * roads, buildings and, in a stage, the railway plan. createMap() runs the order; trunk roads
 * leave a random town centre, connecting roads join neighbouring trunk ends at junctions, and
 * village crosses fill four outer areas. All the road walkers advance through walk(), which builds
 * one mesh of road per step, and differ in how they steer and when they stop. Junctions and
 * village seeds are noted so that buildings can be put around them, using slots counted by
 * m_iBuildSlot.
 */
#include "world/MainCanvasGen.h"

#include "runtime/FastMath.h"
#include "runtime/MainCanvasMath.h"
#include "runtime/PkJLib.h"
#include "runtime/Sub.h"
#include "runtime/Words.h"
#include "world/Block.h"
#include "world/Building.h"
#include "world/MainCanvasCity.h"
#include "world/MainCanvasWorld.h"
#include "world/Map.h"
#include "world/Property.h"

#include <algorithm>
#include <cstddef>

void (*MainCanvasGen::s_progress)(int) = nullptr;
bool (*MainCanvasGen::s_emptyLand)() = nullptr;
void (*MainCanvasGen::s_starterRailway)(const RailPlan&) = nullptr;
int MainCanvasGen::m_iBuildSlot = 0;

using W = MainCanvasWorld;

namespace {

int rnd(int n) {
    return MainCanvasMath::RND_get(n);
}

int sign(int v) {
    return v > 0 ? 1 : v < 0 ? -1 : 0;
}

// The margin around zero absorbs float error, since the sine or cosine of a right angle may come
// out slightly off 0.
int signOf(float v) {
    return v > 0.01f ? 1 : v < -0.01f ? -1 : 0;
}

// Floor division: a walker that strays past the south or west edge must not be taken for
// one on row or column 0.
int floorDiv(int a, int b) {
    // With b = 10, a = -1 gives -1 and a = -10 also gives -1, where plain division would turn -1
    // into 0.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

std::vector<int32_t> quad(int a, int b, int c, int d) {
    return {a, b, c, d};
}

} // namespace

int MainCanvasGen::walkLimit() {
    return 4 * (Map::m_my + Map::m_mx) + 64;
}

void MainCanvasGen::createMap(int by, int bx) {
    Sub::m_la[kCash] = 10000000;
    Block::init(by * bx);
    // The buildings of a game played before stand on a grid that is gone; the round-robin
    // cursor over them starts again too, or a new game would depend on the one before.
    Building::reset();
    Property::resize(0);
    m_iBuildSlot = 0;
    W::setMapTypAll(Map::TYP_FIELD);

    if (s_emptyLand && s_emptyLand()) {
        // The cursor of a larger terrain played before would point off this one.
        Sub::m_swa[kCursorRow] = static_cast<int16_t>(
            std::clamp<int>(Sub::m_swa[kCursorRow], 0, std::max(Map::m_my - 1, 0)));
        Sub::m_swa[kCursorCol] = static_cast<int16_t>(
            std::clamp<int>(Sub::m_swa[kCursorCol], 0, std::max(Map::m_mx - 1, 0)));
        return;
    }

    int idx = 0;
    // Squares start 128 meshes apart but trees are drawn within 120, which leaves strips of 8
    // meshes without forest between them.
    for (int sy = 0; sy < Map::m_my; sy += FOREST_SQUARE) {
        for (int sx = 0; sx < Map::m_mx; sx += FOREST_SQUARE) {
            createMap_hayashi(sy, sx);
            idx++;
            if (s_progress) s_progress(idx);
        }
    }

    const int ms = Map::m_ms;
    // The centre lies in the middle third: with 256 rows, 85 + (0 ... 84) gives rows 85 to 169,
    // leaving the trunks room on all sides.
    const int cy = rnd(Map::m_my / 3) + Map::m_my / 3;
    const int cx = rnd(Map::m_mx / 3) + Map::m_mx / 3;
    Sub::m_swa[kCursorRow] = static_cast<int16_t>(cy);
    Sub::m_swa[kCursorCol] = static_cast<int16_t>(cx);
    W::setRYXfromAYX();
    W::createRoad(cy, cx);
    const int C = cy * ms + ms / 2, D = cx * ms + ms / 2;

    std::vector<int32_t> p;
    // Each trunk starts at the middle of one edge of the centre mesh: east, north, west, south.
    // The braces evaluate left to right, which fixes the order of the random draws, and the order
    // makes neighbouring arms adjacent in p.
    for (const std::vector<int32_t>& e :
         {createMap_extendRoadN(C, D + ms / 2, 0, 1), createMap_extendRoadN(C + ms / 2, D, 1, 0),
          createMap_extendRoadN(C, D - ms / 2, 0, -1), createMap_extendRoadN(C - ms / 2, D, -1, 0)})
        p.insert(p.end(), e.begin(), e.end());

    std::vector<int32_t> noted;
    // Each arm is joined to the next one round, and the last (i = 12) to the first, so the
    // junction roads circle the centre.
    for (int i = 0; i < 16; i += 4) {
        const std::vector<int32_t> j = createMap_extendRoadP(p, i);
        noted.insert(noted.end(), j.begin(), j.end());
    }
    const int my4 = Map::m_my / 4, mx4 = Map::m_mx / 4;
    // Rows, first row, columns, first column of each village area. With 256 rows the seeds fall in
    // rows 32 to 95 or 160 to 223.
    const int areas[4][4] = {{my4, Map::m_my / 8, mx4, Map::m_mx / 8},
                             {my4, Map::m_my * 5 / 8, mx4, Map::m_mx / 8},
                             {my4, Map::m_my / 8, mx4, Map::m_mx * 5 / 8},
                             {my4, Map::m_my * 5 / 8, mx4, Map::m_mx * 5 / 8}};
    for (const auto& a : areas) {
        const std::vector<int32_t> s = createMap_extendRoadC(a[0], a[1], a[2], a[3]);
        noted.insert(noted.end(), s.begin(), s.end());
    }

    // The slots must exist before the calls below, which write buildings by slot number.
    Building::resize(BUILDING_SLOTS);
    createMap_building(cy, cx);
    createMap_building(cy, cx);
    for (size_t i = 0; i + 1 < noted.size(); i += 2)
        createMap_building(noted[i], noted[i + 1]);
    // Rice field beside a road is plentiful on a generated town; a terrain without any stops
    // the search instead of drawing for ever.
    const int64_t tries = std::clamp<int64_t>(int64_t{64} * Map::m_my * Map::m_mx, int64_t{1} << 20,
                                              int64_t{1} << 26);
    // Fills the slots still open with level 1 buildings, about one office to two houses. A terrain
    // of 256 x 256 gets 64 * 65536 = 4194304 tries, between the two bounds.
    for (int64_t n = 0; m_iBuildSlot < BUILDING_SLOTS && n < tries; n++) {
        const int my = rnd(Map::m_my);
        const int mx = rnd(Map::m_mx);
        if (W::getMapTyp(my, mx) != Map::TYP_FIELD || W::getRoadNeighbor(my, mx) == 0) continue;
        putBuilding(my, mx, rnd(3) == 0 ? Map::TYP_OFFICE1 : Map::TYP_HOUSE1);
    }

    if (Sub::m_sba[kStage] >= 1) {
        const RailPlan plan = getRailPlan(cy, cx);
        Sub::m_swa[kCursorRow] = static_cast<int16_t>(plan.row);
        Sub::m_swa[kCursorCol] = static_cast<int16_t>(plan.col);
        if (s_starterRailway) s_starterRailway(plan);
    }
}

bool MainCanvasGen::createMap_hayashi(int sy, int sx) {
    // At most 57600 draws for 256 trees. Draws that land off the terrain or on something other
    // than rice field use up a try without counting.
    const int limit = 4 * FOREST_SPREAD * FOREST_SPREAD;
    int done = 0;
    for (int n = 0; done < FOREST_COUNT && n < limit; n++) {
        const int y = sy + rnd(FOREST_SPREAD);
        const int x = sx + rnd(FOREST_SPREAD);
        if (W::getMapTyp(y, x) != Map::TYP_FIELD) continue;
        W::setMapTyp(y, x, Map::TYP_FOREST);
        done++;
    }
    return done == FOREST_COUNT;
}

bool MainCanvasGen::walk(int& ry, int& rx, int vy, int vx, int& my, int& mx) {
    const int ms = Map::m_ms;
    int ny, nx;
    // A straight step covers a whole mesh, a diagonal one half a mesh each way. With ms = 10,
    // going north-east from (5, 10) leads to (10, 15) on mesh (0, 1), then to (15, 20) on mesh (1,
    // 1). The diagonal thus becomes a staircase of meshes sharing edges, with no corner-only
    // joins.
    if (vy == 0 || vx == 0) {
        ny = ry + vy * ms;
        nx = rx + vx * ms;
    } else {
        ny = ry + vy * ms / 2;
        nx = rx + vx * ms / 2;
    }
    // The mesh holding the step's midpoint.
    my = floorDiv(ry + ny, 2 * ms);
    mx = floorDiv(rx + nx, 2 * ms);
    // The position moves on even when the step fails, so a caller that returns it hands back a
    // point past the last road mesh.
    ry = ny;
    rx = nx;
    if (W::getMapTyp(my, mx) < 0) return false;
    W::createRoad(my, mx);
    return true;
}

// VY is the walker's starting vy, needed because vy itself changes. Only the component across the
// main direction is altered, so a walker never turns back. A diagonal goes straight again only on
// a mesh border across its main direction, where a straight step passes through mesh centres; from
// elsewhere it would run along the line between two rows or columns.
void MainCanvasGen::wobble(int VY, int& vy, int& vx, int ry, int rx) {
    const int ms = Map::m_ms;
    if (VY == 0) {
        if (vy == 0)
            vy += rnd(3) - 1;
        else if (rx % ms == 0 && rnd(2) == 0)
            vy = 0;
    } else {
        if (vx == 0)
            vx += rnd(3) - 1;
        else if (ry % ms == 0 && rnd(2) == 0)
            vx = 0;
    }
}

std::vector<int32_t> MainCanvasGen::createMap_extendRoadN(int ry, int rx, int vy, int vx) {
    const int VY = vy;
    const int limit = walkLimit();
    int steps = 0;
    for (int seg = 0; steps < limit; seg++) {
        // A time scale of 5 gives n = 4 and segments of 8 to 23 steps.
        const int n = 9 - Sub::m_sba[kTimeScale];
        const int len = rnd(4 * n) + 2 * n;
        // The first two segments stay straight, so the trunk leaves the town before it begins to
        // bend.
        if (seg >= 2) wobble(VY, vy, vx, ry, rx);
        for (int k = 0; k < len; k++) {
            int my, mx;
            steps++;
            // Off the terrain or out of steps: a walker started outside the rows and columns
            // it stops on would never meet them.
            if (!walk(ry, rx, vy, vx, my, mx) || steps >= limit) return quad(ry, rx, vy, vx);
            // An exact match is enough, since a step moves on by at most one mesh and the trunks
            // start well inside these lines.
            if (my == 5 || my == Map::m_my - 6 || mx == 5 || mx == Map::m_mx - 6)
                return quad(ry, rx, vy, vx);
        }
    }
    return quad(ry, rx, vy, vx);
}

std::vector<int32_t> MainCanvasGen::curve(const std::vector<int32_t>& p, int idx, int an) {
    const int h = Map::m_ms / 2;
    const size_t i = static_cast<size_t>(idx);
    int ry = p[i], rx = p[i + 1], vy = p[i + 2], vx = p[i + 3];
    // Steps back from the mesh's edge to its centre before turning. With ms = 10 an eastbound end
    // at (5, 20) returns to (5, 15); turned by 90 it heads north from (10, 15), the middle of the
    // north edge.
    ry -= vy * h;
    rx -= vx * h;
    const float a = static_cast<float>(PkJLib::getAngleYX360(vy, vx) + an);
    vy = signOf(FastMath::sin(a));
    vx = signOf(FastMath::cos(a));
    return quad(ry + vy * h, rx + vx * h, vy, vx);
}

std::vector<int32_t> MainCanvasGen::createMap_extendRoadP(const std::vector<int32_t>& p, int idx) {
    const int ms = Map::m_ms;
    const size_t i = static_cast<size_t>(idx), j = static_cast<size_t>((idx + 4) % 16);
    // The junction starts from the midpoint of the two ends and is pushed away from the middle of
    // the map. With 256 rows, a midpoint on row 189 moves to 189 ... 252; the limits keep it at
    // least 3 meshes from the edge.
    int jy = (p[i] + p[j]) / 2 / ms;
    int jx = (p[i + 1] + p[j + 1]) / 2 / ms;
    if (jy < Map::m_my / 2)
        jy = std::max(jy - rnd(Map::m_my / 4), 3);
    else
        jy = std::min(jy + rnd(Map::m_my / 4), Map::m_my - 4);
    if (jx < Map::m_mx / 2)
        jx = std::max(jx - rnd(Map::m_mx / 4), 3);
    else
        jx = std::min(jx + rnd(Map::m_mx / 4), Map::m_mx - 4);
    // The turns have opposite signs so that the two walkers face each other: the east arm turns
    // north while the north arm turns east.
    createMap_extendRoadP_main(curve(p, idx, 90), jy, jx);
    createMap_extendRoadP_main(curve(p, static_cast<int>(j), -90), jy, jx);
    return {jy, jx};
}

bool MainCanvasGen::createMap_extendRoadP_main(const std::vector<int32_t>& q, int jy, int jx) {
    int ry = q[0], rx = q[1], vy = q[2], vx = q[3];
    const int limit = walkLimit();
    for (int k = 1; k <= limit; k++) {
        int my, mx;
        if (!walk(ry, rx, vy, vx, my, mx)) return false;
        if (my == jy && mx == jx) return true;
        const bool border = my == 0 || my == Map::m_my - 1 || mx == 0 || mx == Map::m_mx - 1;
        // The first steps hold the starting direction to get clear of the trunk; from step 10, or
        // from step 3 on a border mesh, the walker steers at the junction every step. It runs
        // diagonally until level with it in one axis, then straight. Both signs cannot be 0 here,
        // as arrival returned above.
        if (k >= 10 || (k > 2 && border)) {
            vy = sign(jy - my);
            vx = sign(jx - mx);
        }
    }
    return false;
}

std::vector<int32_t> MainCanvasGen::createMap_extendRoadC(int rmy, int smy, int rmx, int smx) {
    const int limit = 4 * std::max(rmy, 1) * std::max(rmx, 1) + 64;
    for (int n = 0; n < limit; n++) {
        const int my = smy + rnd(rmy);
        const int mx = smx + rnd(rmx);
        // A seed needs a mesh without road neighbours, so that the village starts apart from the
        // roads already laid.
        if (W::getRoadNeighbor(my, mx) != 0) continue;
        if (W::createRoad(my, mx) < 0) return {-1, -1};
        const int ms = Map::m_ms, y = my * ms, x = mx * ms;
        createMap_extendRoadC_main(y + ms / 2, x + ms, 0, 1);
        createMap_extendRoadC_main(y + ms, x + ms / 2, 1, 0);
        createMap_extendRoadC_main(y + ms / 2, x, 0, -1);
        createMap_extendRoadC_main(y, x + ms / 2, -1, 0);
        return {my, mx};
    }
    return {-1, -1};
}

void MainCanvasGen::createMap_extendRoadC_main(int ry, int rx, int vy, int vx) {
    const int VY = vy;
    const int limit = walkLimit();
    for (int k = 1; k <= limit; k++) {
        // Five straight steps come first, then a possible bend at steps 6, 10, 14 and so on.
        if (k >= 6 && (k - 6) % 4 == 0) wobble(VY, vy, vx, ry, rx);
        int my, mx;
        if (!walk(ry, rx, vy, vx, my, mx)) return;
        // The mesh is already built when this is tested, so the village road joins the crossing it
        // stops at. The first step is exempt because it lies right beside the seed.
        if (k >= 2 && Map::isRoadCross(my, mx)) return;
        if (my < 2 || my > Map::m_my - 3 || mx < 2 || mx > Map::m_mx - 3) return;
    }
}

void MainCanvasGen::putBuilding(int my, int mx, int t) {
    if (m_iBuildSlot >= BUILDING_SLOTS) return;
    // The slot advances only when the building was made, so the used slots stay consecutive. The
    // -1 is the owner; this overload draws the appearance itself.
    if (MainCanvasCity::constructBuilding_main(my, mx, t, -1, m_iBuildSlot) >= 0) m_iBuildSlot++;
}

void MainCanvasGen::createMap_building(int my, int mx) {
    for (int n = 0; n < 8; n++) {
        const int y = my + rnd(7) - 3;
        const int x = mx + rnd(7) - 3;
        if (W::getMapTyp(y, x) != Map::TYP_FIELD) continue;
        // Draws 0 to 2 give level 1 and 3 or 4 give level 2, a ratio of three to two. The loop
        // counts tries, so a crowded centre gets fewer than 8 offices.
        putBuilding(y, x, Map::TYP_OFFICE1 + (rnd(5) / 3 == 0 ? 0 : 1));
    }
    for (int n = 0; n < 16; n++) {
        const int y = my + rnd(11) - 5;
        const int x = mx + rnd(11) - 5;
        if (W::getMapTyp(y, x) != Map::TYP_FIELD) continue;
        putBuilding(y, x, Map::TYP_HOUSE1 + (rnd(5) / 3 == 0 ? 0 : 1));
    }
}

MainCanvasGen::RailPlan MainCanvasGen::getRailPlan(int cy, int cx) {
    const int ms = Map::m_ms;
    RailPlan r;
    // The track goes on the side of the centre with more room. With 256 rows, centre row 100 gives
    // row 107 and s = -1, row 150 gives row 144 and s = 1, so the station buildings face the town.
    if (cy < Map::m_my / 2) {
        r.row = cy + 7;
        r.s = -1;
    } else {
        r.row = cy - 6;
        r.s = 1;
    }
    if (cx < Map::m_mx / 2) {
        r.col = cx + 4;
        r.u = 1;
    } else {
        r.col = cx - 4;
        r.u = -1;
    }
    r.y = r.row * ms;
    r.x = r.col * ms;
    // The track runs along the border between row - 1 and row, so row - 2 and row + 1 each leave
    // one mesh free beside it.
    r.stationRow = r.s < 0 ? r.row - 2 : r.row + 1;
    // The track starts one mesh behind col and ends 107 ahead, 108 meshes in all. With col = 104
    // and u = 1 it runs from column 103 to 211.
    r.railFX = r.x - r.u * ms;
    r.railTX = r.x + 107 * r.u * ms;
    for (int k = 0; k < 5; k++) {
        // Each platform reaches one mesh to either side of its stop; s decides which end comes
        // first. For col = 104 and u = 1 the stops are at columns 104, 129, 154, 179 and 204.
        r.formFX[k] = r.x + r.s * ms + 25 * k * r.u * ms;
        r.formTX[k] = r.x - r.s * ms + 25 * k * r.u * ms;
    }
    for (int k = 0; k < 2; k++)
        r.stationCol[k] = r.col + 25 * k * r.u;
    r.yardFX = r.x + r.s * ms + 106 * r.u * ms;
    r.yardTX = r.x - r.s * ms + 106 * r.u * ms;
    return r;
}

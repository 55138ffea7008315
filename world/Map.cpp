/*
 * Stores the terrain grid: a type and two parameters for each mesh, and a height for each mesh
 * corner. init sizes everything and must succeed before there is a grid; the accessors check their
 * indices, so reads outside give fixed answers and writes outside do nothing. Heights between
 * corners are interpolated from the node array. The road functions walk from mesh to mesh by tile
 * type and leave crossing numbers in the two parameters, one for each direction of travel. All
 * state is static and shared.
 */
#include "world/Map.h"
#include <cstddef>

#include "runtime/PkJLib.h"
#include "runtime/Sub.h"

#include <new>

int32_t Map::m_my = 0;
int32_t Map::m_mx = 0;
int32_t Map::m_ms = 100;
int32_t Map::m_bms = 8;
int32_t Map::m_gs = 100;
int32_t Map::m_gy = 1;
int32_t Map::m_gx = 1;
int32_t Map::m_puy = 0;
int32_t Map::m_pux = 0;
int32_t Map::m_rfy = 0;
int32_t Map::m_rfx = 0;
int32_t Map::m_rty = 0;
int32_t Map::m_rtx = 0;

std::vector<int8_t> Map::m_aTyp;
// Two values per mesh, side by side, at index * 2 and index * 2 + 1.
std::vector<int16_t> Map::m_aPrm;
std::vector<int16_t> Map::m_aSLv;
std::vector<int8_t> Map::m_aTyC;
std::vector<int16_t> Map::m_aSLC;

namespace {

template <typename T> void release(std::vector<T>& v) {
    std::vector<T>().swap(v);
}

// Saturates instead of wrapping: 40000 is stored as 32767, not as a negative height.
int16_t toInt16(int v) {
    return static_cast<int16_t>(v < INT16_MIN ? INT16_MIN : v > INT16_MAX ? INT16_MAX : v);
}

} // namespace

bool Map::init(int32_t my, int32_t mx, int32_t ms, int32_t gs) {
    if (my < 0 || mx < 0 || my > MAP_MAX || mx > MAP_MAX || ms < 1 || ms > 800 || gs < 1)
        return false;
    m_my = my;
    m_mx = mx;
    m_ms = ms;
    // Meshes along one side of a block: 8 for a mesh size of 100, 2 for 300. The limit of 800
    // keeps this at least 1, and callers divide by it.
    m_bms = 800 / ms;
    // Rounded up, so a partly filled patch counts: 20 rows make 3 patches.
    m_puy = (my + 7) / 8;
    m_pux = (mx + 7) / 8;
    // Needs m_my, m_mx and m_ms already set, since the grid line counts derive from them.
    init_gs(gs);
    // The largest grids take most of the memory: never hold the old and the new together.
    release(m_aTyp);
    release(m_aPrm);
    release(m_aSLv);
    const size_t n = static_cast<size_t>(my) * static_cast<size_t>(mx);
    // Heights sit on corners, so there is one more row and one more column than meshes.
    const size_t nodes = static_cast<size_t>(my + 1) * static_cast<size_t>(mx + 1);
    try {
        m_aTyp.assign(n, TYP_SEA);
        m_aPrm.assign(n * 2, 0);
        m_aSLv.assign(nodes, SLV_DEFAULT);
    } catch (const std::bad_alloc&) {
        release(m_aTyp);
        release(m_aPrm);
        release(m_aSLv);
        // The sizes go to zero together with the arrays, so bounds checks do not admit meshes that
        // have no storage.
        m_my = m_mx = m_puy = m_pux = 0;
        init_gs(gs);
        return false;
    }
    return true;
}

void Map::init_gs(int32_t gs) {
    if (gs < 1) return;
    m_gs = gs;
    // Counts lines, not cells: 20 rows of 100 units with a unit of 50 give 41.
    m_gy = m_my * m_ms / m_gs + 1;
    m_gx = m_mx * m_ms / m_gs + 1;
}

int Map::getTyp(int32_t my, int32_t mx) {
    return isMesh(my, mx) ? m_aTyp[meshIndex(my, mx)] : -1;
}

void Map::setTyp(int32_t my, int32_t mx, int v) {
    if (isMesh(my, mx)) m_aTyp[meshIndex(my, mx)] = static_cast<int8_t>(v);
}

void Map::setTyp(const std::vector<int32_t>& yx, int v) {
    for (size_t i = 0; i + 1 < yx.size(); i += 2)
        setTyp(yx[i], yx[i + 1], v);
}

int Map::getPrm(int32_t my, int32_t mx, int i) {
    if (!isMesh(my, mx) || i < 0 || i > 1 || meshIndex(my, mx) * 2 + 1 >= m_aPrm.size()) return -1;
    return m_aPrm[meshIndex(my, mx) * 2 + static_cast<size_t>(i)];
}

void Map::setPrm(int32_t my, int32_t mx, int i, int v) {
    if (isMesh(my, mx) && i >= 0 && i <= 1 && meshIndex(my, mx) * 2 + 1 < m_aPrm.size())
        m_aPrm[meshIndex(my, mx) * 2 + static_cast<size_t>(i)] = static_cast<int16_t>(v);
}

// n is the row-major mesh number; it is checked against the array size alone.
void Map::setPrm(int32_t n, int i, int v) {
    if (n >= 0 && static_cast<size_t>(n) * 2 + 1 < m_aPrm.size() && i >= 0 && i <= 1)
        m_aPrm[static_cast<size_t>(n) * 2 + static_cast<size_t>(i)] = static_cast<int16_t>(v);
}

void Map::setPrmAll(int32_t my, int32_t mx, int v0, int v1) {
    setPrm(my, mx, 0, v0);
    setPrm(my, mx, 1, v1);
}

int Map::getSLv(int32_t gy, int32_t gx) {
    if (!isNode(gy, gx)) return SLV_NO_LAND;
    return m_aSLv[nodeIndex(gy, gx)];
}

float Map::getZ(int32_t gy, int32_t gx) {
    return static_cast<float>(getSLv(gy, gx));
}

void Map::setSLv(int32_t gy, int32_t gx, int v) {
    if (!isNode(gy, gx)) return;
    m_aSLv[nodeIndex(gy, gx)] = toInt16(v);
}

// Weighted mean of the stored height (weight bef) and v (weight now): 100 and 200 with weights 3
// and 1 give 125. With bef 0 the old height has no say and v is stored outright, which also leaves
// the function before the division. A total weight of 0 changes nothing otherwise.
void Map::setSLvBlend(int32_t gy, int32_t gx, int v, int bef, int now) {
    if (!isNode(gy, gx)) return;
    float h = static_cast<float>(getSLv(gy, gx));
    if (bef == 0) {
        setSLv(gy, gx, v);
        h = static_cast<float>(v);
    }
    if (h == static_cast<float>(v) || bef + now == 0) return;
    float b = (h * static_cast<float>(bef) + static_cast<float>(v) * static_cast<float>(now)) /
              static_cast<float>(bef + now);
    setSLv(gy, gx, PkJLib::ftoi(b));
}

// Height along a node column: on a row line it is the node itself, between two lines a linear mix.
// Halfway between 40 and 60 gives 50.
float Map::getZ_RY(int32_t y, int32_t gx) {
    if (y % m_ms == 0) return getZ(y / m_ms, gx);
    int32_t g = y / m_ms;
    double z0 = getSLv(g, gx), z1 = getSLv(g + 1, gx);
    double r = y - g * m_ms;
    return static_cast<float>((z1 - z0) * r / m_ms + z0);
}

float Map::getZ_RX(int32_t gy, int32_t x) {
    if (x % m_ms == 0) return getZ(gy, x / m_ms);
    int32_t h = x / m_ms;
    double z0 = getSLv(gy, h), z1 = getSLv(gy, h + 1);
    double r = x - h * m_ms;
    return static_cast<float>((z1 - z0) * r / m_ms + z0);
}

float Map::getZ_RYX(int32_t y, int32_t x) {
    if (y < 0 || y > getRYMax() || x < 0 || x > getRXMax()) return Z_OUTSIDE;
    int32_t g = y / m_ms, h = x / m_ms;
    double z00 = getSLv(g, h);
    double zy = getZ_RY(y, h), zx = getZ_RX(g, x);
    // Adds the rise along y and the rise along x to the near corner, so the surface is a plane
    // through three corners and the fourth has no influence. With 10 at the corner, 14 along y and
    // 13 along x the result is 17.
    return static_cast<float>(z00 + (zy - z00) + (zx - z00));
}

int Map::getAZ(int32_t my, int32_t mx) {
    return (getSLv(my, mx) + getSLv(my, mx + 1) + getSLv(my + 1, mx) + getSLv(my + 1, mx + 1)) / 4;
}

// Slope in the direction (vy, vx), positive when uphill. Both edges are summed, so a mesh rising
// 10 along y gives 20 for vy 1 and -20 for vy -1.
int Map::getZAngle(int32_t my, int32_t mx, int32_t vy, int32_t vx) {
    int32_t z00 = getSLv(my, mx), z01 = getSLv(my, mx + 1);
    int32_t z10 = getSLv(my + 1, mx), z11 = getSLv(my + 1, mx + 1);
    return PkJLib::wrapAdd(PkJLib::wrapMul(z10 + z11 - z00 - z01, vy),
                           PkJLib::wrapMul(z01 + z11 - z00 - z10, vx));
}

bool Map::isHorizontal(int32_t my, int32_t mx) {
    int z = getSLv(my, mx);
    return getSLv(my, mx + 1) == z && getSLv(my + 1, mx) == z && getSLv(my + 1, mx + 1) == z;
}

void Map::checkTypSea() {
    // The loops use raw row pointers, so the last mesh and the last node must exist.
    if (!isMesh(m_my - 1, m_mx - 1) || !isNode(m_my, m_mx)) return;
    for (int32_t my = 0; my < m_my; my++) {
        const int16_t* lo = &m_aSLv[nodeIndex(my, 0)];
        const int16_t* hi = &m_aSLv[nodeIndex(my + 1, 0)];
        for (int32_t mx = 0; mx < m_mx; mx++) {
            // Works one way: a mesh with no land at all four corners becomes sea, and other meshes
            // keep their type. The type is written directly, so block weights are not adjusted.
            if (lo[mx] == SLV_NO_LAND && lo[mx + 1] == SLV_NO_LAND && hi[mx] == SLV_NO_LAND &&
                hi[mx + 1] == SLV_NO_LAND)
                m_aTyp[meshIndex(my, mx)] = TYP_SEA;
        }
    }
}

void Map::compress() {
    m_aTyC = PkJLib::compressSB(m_aTyp);
    m_aSLC = PkJLib::compressSW(m_aSLv);
}

// Unpacks into temporaries and swaps only when both succeed, so a failure leaves the grid and the
// packed copies as they were. Expected lengths come from the present arrays, so the grid must have
// the size it had at compress.
bool Map::decompress() {
    std::vector<int8_t> typ;
    std::vector<int16_t> slv;
    if (!PkJLib::decompressSB(m_aTyC, m_aTyp.size(), typ) ||
        !PkJLib::decompressSW(m_aSLC, m_aSLv.size(), slv))
        return false;
    m_aTyp.swap(typ);
    m_aSLv.swap(slv);
    freeCompressArea();
    return true;
}

void Map::freeCompressArea() {
    release(m_aTyC);
    release(m_aSLC);
}

int Map::searchRoadNei4(int32_t my, int32_t mx, int d) {
    for (int k = d < 0 ? 0 : d; k < 4; k++) {
        if (isRoad(my + Sub::getVY4(k), mx + Sub::getVX4(k))) return k;
    }
    return -1;
}

// Gives the road's axis as an angle below 180, without saying which way along it. Types not
// listed, including -1 off the grid, get 135.
int Map::getRoadD(int32_t my, int32_t mx) {
    switch (getTyp(my, mx)) {
    case 13:
        return 0;
    case 14:
    case 17:
        return 45;
    case 18:
        return 90;
    default:
        return 135;
    }
}

int Map::getRoadNextD360(int32_t my, int32_t mx, int a) {
    int ax = getRoadD(my, mx);
    // Picks the end of the axis nearer to the heading a: axis 90 with heading 270 gives 270.
    return PkJLib::diffAngle360(ax, a) <= 90 ? ax : ax + 180;
}

int Map::getRoadNextD4(int32_t my, int32_t mx, int d) {
    int r = searchRoadNei4(my, mx, 0);
    // (d + 2) % 4 points back to where the walk came from, so that neighbour is skipped; a dead
    // end gives -1.
    if (r >= 0 && r == (d + 2) % 4) r = searchRoadNei4(my, mx, r + 1);
    return r;
}

std::vector<int32_t> Map::getCrossingShortest(int32_t my, int32_t mx) {
    return {getPrm(my, mx, 0), getPrm(my, mx, 1)};
}

void Map::setRoadCrossing(int32_t my, int32_t mx, int a, int ci) {
    // Headings 0 to 179 use parameter 0 and 180 to 359 use parameter 1. Anything from 360 up makes
    // an index that setPrm refuses.
    if (a >= 0) setPrm(my, mx, a / 180, ci);
}

// Walks away from the start in direction d and writes ci on each road mesh, in the slot for the
// heading of travel. The start itself is not written. The walk ends at a dead end, at a mesh that
// is not road, or at the next crossing, which still receives ci.
void Map::setRoadCrossingFollow(int32_t my, int32_t mx, int d, int ci) {
    int a = d * 90;
    // A stretch visits a mesh once; tile types left stale by an import could make a cycle.
    int64_t steps = static_cast<int64_t>(m_my) * m_mx;
    while (d >= 0 && steps-- > 0) {
        my += Sub::getVY4(d);
        mx += Sub::getVX4(d);
        if (!isRoad(my, mx)) return;
        a = getRoadNextD360(my, mx, a);
        d = getRoadNextD4(my, mx, d);
        setRoadCrossing(my, mx, a, ci);
        if (isRoadCross(my, mx)) return;
    }
}

void Map::reset() {
    init(0, 0, 100, 100);
    freeCompressArea();
    m_rfy = m_rfx = m_rty = m_rtx = 0;
}

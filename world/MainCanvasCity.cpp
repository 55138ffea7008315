/*
 * Grows houses and offices around stations by random draws paid from each station's potentials,
 * and carries out the tile, store and index updates behind a new building. develop() goes through
 * stations, station buildings and road heads; develop_main() turns one source into a centre and a
 * Site, now and then shifts the land value there, then may call attempt() for a house and for an
 * office. attempt() picks a spot, weighs distance, roads and what stands there, and writes the
 * spent potential back through the Site's pointer. With the hooks unbound development does
 * nothing, while the construction calls still work.
 */
#include "world/MainCanvasCity.h"

#include "runtime/MainCanvasMath.h"
#include "runtime/Math.h"
#include "runtime/Sub.h"
#include "runtime/Words.h"
#include "world/Building.h"
#include "world/MainCanvasWorld.h"
#include "world/Map.h"
#include "world/RoadExtend.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdlib>

int (*MainCanvasCity::s_stationSize)() = nullptr;
bool (*MainCanvasCity::s_getStation)(int, Site&) = nullptr;
int (*MainCanvasCity::s_stBuildSize)() = nullptr;
bool (*MainCanvasCity::s_getStBuild)(int, int&, int&, int&) = nullptr;
std::vector<int32_t> MainCanvasCity::m_iMPHL;
std::vector<int32_t> MainCanvasCity::m_iMPOL;
int MainCanvasCity::m_iMPCnt = 0;

using W = MainCanvasWorld;

namespace {

int rnd(int n) {
    return MainCanvasMath::RND_get(n);
}

// A distance from the centre: the product of two draws, so that near spots are likelier.
int spread(int R) {
    // Two draws below R are multiplied and scaled down: R = 400 reaches at most 399 * 399 / 4096 =
    // 38 meshes, R = 200 only 9.
    int d = rnd(R);
    d = d * rnd(R) / 4096;
    return d * (rnd(2) * 2 - 1);
}

} // namespace

void MainCanvasCity::develop() {
    if (s_stationSize && s_getStation) {
        for (int st = s_stationSize() - 1; st >= 0; st--) {
            Site s;
            // A yard has a negative plm and is left out here, but its station buildings still
            // reach develop_main() in the next loop.
            if (s_getStation(st, s) && s.plm >= 0) develop_main(st, -1);
        }
    }
    if (s_stBuildSize && s_getStBuild) {
        for (int sb = s_stBuildSize() - 1; sb >= 0; sb--) {
            int st, my, mx;
            if (s_getStBuild(sb, st, my, mx)) develop_main(-1, sb);
        }
        for (int n = 0; n < RoadExtend::size(); n++) {
            if (!RoadExtend::isValid(n)) continue;
            int st, my, mx;
            if (s_getStBuild(RoadExtend::m_sb[static_cast<size_t>(n)], st, my, mx))
                W::developRoad(n, my, mx);
        }
    }
}

void MainCanvasCity::develop_main(int st, int sb) {
    if (!s_getStation) return;
    int cy = 0, cx = 0;
    if (sb >= 0) {
        if (!s_getStBuild || !s_getStBuild(sb, st, cy, cx)) return;
    }
    Site s;
    if (!s_getStation(st, s) || !s.pdh || !s.pdo) return;
    if (sb < 0) {
        cy = s.my;
        cx = s.mx;
    }

    // One call in 32 moves the land value. With plm = 3200 the target is sqrt(100) = 10: below it
    // the value gains 3, otherwise it loses 1, so it hovers around the target.
    if (rnd(32) == 0) {
        if (s.plm < 0) {
            W::addMapVal_myx(cy, cx, -1);
        } else if (W::getMapVal_myx(cy, cx) < Math::sqrt(s.plm >> 5)) {
            addLandValue(cy, cx, 3);
        } else {
            W::addMapVal_myx(cy, cx, -1);
        }
    }

    // A time scale of 5 gives k = 20, so R is 400 for houses and 200 for offices, which keeps
    // offices closer to the centre.
    const int k = 30 - 2 * Sub::m_sba[kTimeScale];
    const int R = k * k;
    if (*s.pdh >= 16) attempt(cy, cx, s.pdh, false, R);
    if (*s.pdo >= 16) attempt(cy, cx, s.pdo, true, R / 2);
}

void MainCanvasCity::attempt(int cy, int cx, int32_t* pd, bool office, int R) {
    const int dy = spread(R);
    const int dx = spread(R);
    const int my = cy + dy, mx = cx + dx;
    if (!isConstruct(my, mx)) return;
    W::checkMapVal_myx(my, mx);
    const int e = eviction(my, mx);
    // No road neighbour gives f = 5, one gives 2, two to four give 1. The distance is multiplied
    // by f in the divisor below, so roadside spots get higher levels.
    const int f = 5 / (W::getRoadNeighbor(my, mx) + 1);

    // Potentials are 32-bit and offices beside tall offices double theirs up to four times.
    int64_t D = *pd;
    bool besideOffice = false;
    if (office) {
        for (int d = 0; d < 4; d++) {
            const int t = W::getMapTyp(my + Sub::getVY4(d), mx + Sub::getVX4(d));
            if (t >= Map::TYP_OFFICE1 + 1) D *= 2;
            if (t >= Map::TYP_OFFICE1) besideOffice = true;
        }
    }
    D = std::min<int64_t>(D, POTENTIAL_CAP);
    const int32_t d = static_cast<int32_t>(D);
    // The sum stays below d * 900, at most 2147482800 for a capped d. For d = 1000 the root is
    // about 25 to 31; three meshes away with f = 1 the divisor is 8, so the quotient is 3 before e
    // comes off.
    const int32_t root = Math::sqrt(Math::sqrt(rnd(d * 500) + d * 400));
    int L = root / ((std::abs(dy) + std::abs(dx)) * f + 5) - e;
    if (office && !besideOffice) L--;
    // A standing building counts twice: e is already subtracted, and L must still reach e. A house
    // replacing one of level 3 (e = 4) needs a quotient of 8. Forest skips the second test, so L =
    // 1 is enough there.
    if (L < 1 || (L < e && Map::getTyp(my, mx) != Map::TYP_FOREST)) return;
    // Capped before the charge, so a building costs at most 12 * 12 * 128 = 18432, taken from the
    // stored potential and not from the doubled D.
    L = std::min(L, 12);

    *pd = std::max<int32_t>(*pd - L * L * 128, 0);
    constructBuilding(my, mx, (office ? Map::TYP_OFFICE1 : Map::TYP_HOUSE1) + L - 1, -1);
    addLandValue(my, mx, 2);
}

void MainCanvasCity::addLandValue(int my, int mx, int a) {
    const int v = W::getMapVal_myx(my, mx);
    if (v < 0) return;
    int nv = v + a;
    // The limit stops a raise but does not pull down a value already above it: 959 + 2 becomes
    // 960, while 1000 stays 1000.
    if (nv > LAND_VALUE_MAX) nv = std::max(v, LAND_VALUE_MAX);
    W::setMapVal_myx(my, mx, nv);
}

bool MainCanvasCity::isConstruct(int my, int mx) {
    const int t = W::getMapTyp(my, mx);
    return t == Map::TYP_VACANT || t == Map::TYP_FIELD || t == Map::TYP_FOREST || Map::isHouse(t) ||
           Map::isOffice(t);
}

int MainCanvasCity::eviction(int y, int x) {
    const int t = W::getMapTyp(y, x);
    if (t == Map::TYP_FIELD || t == Map::TYP_VACANT) return 0;
    if (t == Map::TYP_FOREST) return 2;
    if (Map::isHouse(t)) return t - (Map::TYP_HOUSE1 - 1) + 1;
    if (Map::isOffice(t)) return t - (Map::TYP_OFFICE1 - 1) + 1;
    return INT_MAX;
}

int MainCanvasCity::constructBuilding(int my, int mx, int t, int owner) {
    return constructBuilding2(my, mx, t, rndID(t), owner);
}

int MainCanvasCity::constructBuilding2(int my, int mx, int t, int id, int owner) {
    if (W::getMapTyp(my, mx) < 0 || !(Map::isHouse(t) || Map::isOffice(t))) return -1;
    // The tile first: it frees the building standing there, whose slot the new one may take.
    W::setMapTyp(my, mx, t);
    const int b = Building::add(my, mx, t, id, owner);
    W::setMapIdx(my, mx, b);
    W::clearGroundID(my, mx);
    return b;
}

int MainCanvasCity::constructBuilding_main(int my, int mx, int t, int id, int owner, int a) {
    if (W::getMapTyp(my, mx) < 0 || !(Map::isHouse(t) || Map::isOffice(t)) || a < 0) return -1;
    W::setMapTyp(my, mx, t);
    const int b = Building::add_main(my, mx, t, id, owner, a);
    W::setMapIdx(my, mx, b);
    return b;
}

int MainCanvasCity::constructBuilding_main(int my, int mx, int t, int owner, int a) {
    return constructBuilding_main(my, mx, t, rndID(t), owner, a);
}

std::vector<int32_t> MainCanvasCity::getBuildingList(int t) {
    // The leading 0 keeps the list from being empty, so rndID() has an entry to draw for any t.
    std::vector<int32_t> list{0};
    const bool house = Map::isHouse(t), office = Map::isOffice(t);
    if (!house && !office) return list;
    const int level = house ? t - (Map::TYP_HOUSE1 - 1) : t - (Map::TYP_OFFICE1 - 1);
    // The smallest of the three bounds the loop, so a count larger than either table cannot index
    // past its end.
    const int n =
        std::min({m_iMPCnt, static_cast<int>(m_iMPHL.size()), static_cast<int>(m_iMPOL.size())});
    for (int k = 0; k < n; k++) {
        const int hl = m_iMPHL[static_cast<size_t>(k)], ol = m_iMPOL[static_cast<size_t>(k)];
        // A model with both levels set is not listed. Model 4 with house level 2 and office level
        // 0 is listed for TYP_HOUSE1 + 1 as 65540.
        if (house ? hl == level && ol == 0 : ol == level && hl == 0) list.push_back(65536 + k);
    }
    return list;
}

int MainCanvasCity::rndID(int t) {
    const std::vector<int32_t> list = getBuildingList(t);
    // Entry 0 is as likely as any single model: with two matching models each of the three ids has
    // one chance in three.
    return list[static_cast<size_t>(rnd(static_cast<int>(list.size())))];
}

void MainCanvasCity::reset() {
    s_stationSize = nullptr;
    s_getStation = nullptr;
    s_stBuildSize = nullptr;
    s_getStBuild = nullptr;
    m_iMPHL.clear();
    m_iMPOL.clear();
    m_iMPCnt = 0;
}

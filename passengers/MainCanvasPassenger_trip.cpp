// Planning trips: walks, train trips and road trips, and renewing them.
#include "passengers/MainCanvasPassenger.h"

#include "passengers/Destination.h"
#include "passengers/Route.h"
#include "passengers/Transfer.h"
#include "passengers/Traveler.h"
#include "rail/Form.h"
#include "rail/Station.h"
#include "runtime/MainCanvasMath.h"
#include "runtime/Sub.h"
#include "runtime/Words.h"
#include "trains/Train.h"
#include "world/Block.h"
#include "world/Building.h"
#include "world/Crossing.h"
#include "world/MainCanvasWorld.h"
#include "world/Map.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace {

size_t at(int32_t n) {
    return static_cast<size_t>(n);
}

int timeScale() {
    return Sub::m_sba ? Sub::m_sba[kTimeScale] : 1;
}

// Legs and routes made for a trip that could not be finished go again, unless something
// else uses them.
void dropLegs(const std::vector<int32_t>& legs) {
    // Lists from createTransferW are padded with -1, so negative entries are passed over.
    for (int32_t t : legs)
        if (t >= 0) Destination::removeTransfer(t);
}

} // namespace

// Keyed by start and end station in that order. An empty list is kept as well, so a pair without a
// connection is not searched again until the key changes.
std::map<std::pair<int32_t, int32_t>, std::vector<int32_t>> MainCanvasPassenger::s_routeMemo;
std::vector<int64_t> MainCanvasPassenger::s_routeKey;
std::optional<Train::RouteTable> MainCanvasPassenger::s_routeTable;

// Gathers what the stored answers depend on into one list of numbers and drops them when it
// differs from the last one. It has to run before searchRoute, which does not test the memo
// itself.
void MainCanvasPassenger::checkRouteMemo() {
    static std::vector<int64_t> k; // kept for its room: this is asked for every trip planned
    // The sizes come first and so fix where each later section begins; two equal lists cannot mean
    // different things.
    k.assign({static_cast<int64_t>(Traveler::getRecordsVersion()), Train::size(), Station::size(),
              Form::size()});
    for (int32_t n = 0; n < Train::size(); n++)
        k.push_back(Train::isService(n));
    for (int32_t n = 0; n < Station::size(); n++)
        k.push_back(Station::isValid(n) + 2 * Station::isYard(n));
    k.insert(k.end(), Form::m_st.begin(), Form::m_st.end());
    if (k == s_routeKey) return;
    s_routeMemo.clear();
    s_routeTable.reset();
    s_routeKey = k;
}

std::vector<int32_t> MainCanvasPassenger::searchRoute(int32_t a, int32_t b) {
    auto it = s_routeMemo.find({a, b});
    if (it == s_routeMemo.end()) {
        // The table is built once and serves each pair searched until checkRouteMemo drops it.
        if (!s_routeTable) s_routeTable = Train::makeRouteTable();
        it = s_routeMemo.emplace(std::pair{a, b}, Train::searchRoute(a, b, *s_routeTable)).first;
    }
    // Handed out as a copy, so the caller's list does not depend on a memo that may be cleared
    // while the trip is still being planned.
    return it->second;
}

int32_t MainCanvasPassenger::createRoute_len(int32_t fmy, int32_t fmx, int32_t tmy, int32_t tmx) {
    return std::abs(tmy - fmy) + std::abs(tmx - fmx);
}

std::vector<int32_t> MainCanvasPassenger::createRoute_min(int32_t fmy, int32_t fmx, int32_t tmy,
                                                          int32_t tmx) {
    // Every mesh can be walked on, so the breadth-first labels are the Manhattan distances
    // plus one, and tracing back the longest straight run of falling labels (ties to the
    // y axis) leaves an L whose shorter side starts the walk.
    std::vector<int32_t> p{fmy, fmx};
    const int32_t dy = std::abs(tmy - fmy), dx = std::abs(tmx - fmx);
    if (dy != 0 && dx != 0) {
        if (dy < dx)
            p.insert(p.end(), {tmy, fmx});
        else
            p.insert(p.end(), {fmy, tmx});
    }
    if (dy != 0 || dx != 0) p.insert(p.end(), {tmy, tmx});
    return p;
}

std::optional<std::vector<int32_t>> MainCanvasPassenger::createTransferW(int typ, int32_t fy,
                                                                         int32_t fx, int32_t ty,
                                                                         int32_t tx, bool make) {
    const int32_t ms = Map::m_ms;
    if (ms <= 0) return std::nullopt;
    // The arguments are finer than meshes, by a factor of m_ms, and are reduced here for measuring
    // and routing. The leg itself keeps them as given.
    const int32_t fmy = fy / ms, fmx = fx / ms, tmy = ty / ms, tmx = tx / ms;
    // Walking reach shrinks as time runs faster: 96 meshes at scale 1, 16 at scale 6.
    const int32_t r = (7 - timeScale()) * 16;
    if (createRoute_len(fmy, fmx, tmy, tmx) > r) return std::nullopt;
    // The reach test alone is wanted here, so the answer comes before anything is put into a
    // store.
    if (!make) return std::vector<int32_t>{};
    if (!Map::isMesh(fmy, fmx) || !Map::isMesh(tmy, tmx)) return std::nullopt;
    const std::vector<int32_t> p = createRoute_min(fmy, fmx, tmy, tmx);
    if (static_cast<int32_t>(p.size() / 2) - 2 > r / 2) return std::nullopt;
    std::vector<int32_t> routes;
    // Each pair of neighbouring points becomes one route, so an L gives two. Equal ends give none,
    // and the leg then holds only its end mark.
    for (size_t k = 2; k + 1 < p.size(); k += 2) {
        const int32_t rn = Route::add(p[k - 2], p[k - 1], p[k], p[k + 1]);
        if (rn < 0) {
            // A full route store halfway through must not leave the first half of the walk behind.
            Transfer::removeRoute(routes);
            return std::nullopt;
        }
        routes.push_back(rn);
    }
    std::vector<int32_t> ra = routes;
    ra.push_back(-1);
    const int32_t leg = Transfer::add(typ, fy, fx, ty, tx, ra);
    if (leg < 0) {
        Transfer::removeRoute(routes);
        return std::nullopt;
    }
    // The leg stands first and the rest is -1, so the list can go straight to Destination::add as
    // a trip of one leg.
    std::vector<int32_t> w(8, -1);
    w[0] = leg;
    return w;
}

int32_t MainCanvasPassenger::createDestination(int32_t f, int32_t t, bool walk, bool force) {
    if (f == t || !Building::isValid(f) || !Building::isValid(t)) return -1;
    return createDestination(Building::m_my[at(f)], Building::m_mx[at(f)], Building::m_my[at(t)],
                             Building::m_mx[at(t)], walk, force);
}

// Tries a walk, then a train, then the road, and takes the first that applies. With walk unset the
// first call only measures: a pair within reach is refused, and one beyond it moves on to the
// stations. With walk set, a full store also gives no walk and moves on in the same way.
int32_t MainCanvasPassenger::createDestination(int32_t fmy, int32_t fmx, int32_t tmy, int32_t tmx,
                                               bool walk, bool force) {
    const int32_t ms = Map::m_ms;
    const std::optional<std::vector<int32_t>> w =
        createTransferW(Transfer::WALK, fmy * ms, fmx * ms, tmy * ms, tmx * ms, walk);
    if (w) {
        if (!walk) return -1;
        const int32_t d = Destination::add(fmy, fmx, tmy, tmx, *w);
        if (d < 0) dropLegs(*w);
        return d;
    }

    checkRouteMemo();
    // Stations are looked for within 40 meshes of either end at scale 1 and within 15 at scale 6.
    const int32_t len = (9 - timeScale()) * 5;
    std::vector<int32_t> sa = Station::getStList(fmy, fmx, len);
    std::vector<int32_t> sb = Station::getStList(tmy, tmx, len);
    // Higher station numbers are tried first, and the first pair with a connection decides. No
    // pairs are compared for length or time.
    std::sort(sa.begin(), sa.end(), std::greater<int32_t>());
    std::sort(sb.begin(), sb.end(), std::greater<int32_t>());
    for (int32_t a : sa)
        for (int32_t b : sb) {
            // One station at both ends is no ride: its travelers would wait for ever.
            if (a == b) continue;
            const std::vector<int32_t> list = searchRoute(a, b);
            // The result is final even when it is -1: neither another pair nor the road is tried
            // afterwards.
            if (!list.empty())
                return createDestination_train(fmy, fmx, tmy, tmx, walk, force, a, b, list);
        }
    return createDestination_road(fmy, fmx, tmy, tmx);
}

// Builds three legs: the walk to station a, the ride, and the walk from station b. Whatever was
// made is dropped again when a later leg cannot be.
int32_t MainCanvasPassenger::createDestination_train(int32_t fmy, int32_t fmx, int32_t tmy,
                                                     int32_t tmx, bool walk, bool force, int32_t a,
                                                     int32_t b, const std::vector<int32_t>& list) {
    const int32_t ms = Map::m_ms;
    const int32_t ay = Station::m_y[at(a)], ax = Station::m_x[at(a)];
    const int32_t by = Station::m_y[at(b)], bx = Station::m_x[at(b)];
    // Station positions are in meshes and are scaled by m_ms for the walks, while the ride below
    // takes them unscaled.
    const auto leg0 =
        createTransferW(Transfer::WALK_STATION, fmy * ms, fmx * ms, ay * ms, ax * ms, true);
    if (!leg0) return -1;
    const auto leg2 =
        createTransferW(Transfer::WALK_STATION, by * ms, bx * ms, tmy * ms, tmx * ms, true);
    if (!leg2) {
        dropLegs({(*leg0)[0]});
        return -1;
    }
    const int32_t leg1 = Transfer::add(Transfer::TRAIN, ay, ax, by, bx, list);
    if (leg1 < 0) {
        dropLegs({(*leg0)[0], (*leg2)[0]});
        return -1;
    }
    // The order is the order of travel, since travelers keep their progress as an index into this
    // list.
    const std::vector<int32_t> legs{(*leg0)[0], leg1, (*leg2)[0]};
    const int32_t d = Destination::add(fmy, fmx, tmy, tmx, legs);
    if (d == Destination::FULL && force) {
        // The retry is planned with force off, so at most one old destination is given up for a
        // trip and the recursion ends after one round.
        renewDestination(true);
        // The deleted trip may have shared these legs: plan again, finding what is left.
        return createDestination(fmy, fmx, tmy, tmx, walk, false);
    }
    if (d < 0) dropLegs(legs);
    return d;
}

int32_t MainCanvasPassenger::createDestination_road(int32_t fmy, int32_t fmx, int32_t tmy,
                                                    int32_t tmx) {
    // Both buildings need a road on one of their four sides; the direction found leads to the road
    // mesh where the drive starts or ends.
    const int ds = Map::searchRoadNei4(fmy, fmx, 0);
    const int de = Map::searchRoadNei4(tmy, tmx, 0);
    if (ds < 0 || de < 0) return -1;
    const int32_t sy = fmy + Sub::getVY4(ds), sx = fmx + Sub::getVX4(ds);
    const int32_t ey = tmy + Sub::getVY4(de), ex = tmx + Sub::getVX4(de);
    const std::vector<int32_t> c = Crossing::getViaList(sy, sx, ey, ex);
    // {cost, first crossing, ..., last crossing, direction}
    if (c.size() < 4) return -1;
    // Strips the cost in front and the direction at the back, leaving the crossings alone, at
    // least two after the size test.
    const std::vector<int32_t> chain(c.begin() + 1, c.end() - 1);
    // One route per pair of crossings, and a leg holds no more than that many.
    if (chain.size() - 1 > static_cast<size_t>(Transfer::ENTRIES)) return -1;
    for (int32_t ci : chain)
        if (!Crossing::isValid(ci)) return -1;
    auto cy = [](int32_t ci) { return int32_t{Crossing::m_my[at(ci)]}; };
    auto cx = [](int32_t ci) { return int32_t{Crossing::m_mx[at(ci)]}; };
    const int32_t c1 = chain.front(), ck = chain.back();
    const int g = c.back();
    // The road mesh next to the last crossing in direction g. The last leg passes through it, so
    // it leaves the crossing by the right road before turning to the end.
    const int32_t uy = cy(ck) + Sub::getVY4(g), ux = cx(ck) + Sub::getVX4(g);

    // loose collects the routes of finished and unfinished legs alike. fail drops the legs first,
    // so that they no longer hold their routes when the loose ones are removed.
    std::vector<int32_t> legs, loose;
    auto fail = [&]() {
        dropLegs(legs);
        Transfer::removeRoute(loose);
        return -1;
    };
    // One leg over the routes between consecutive points (my, mx pairs).
    auto leg = [&](int typ, const std::vector<int32_t>& pts) {
        // Returns false without cleaning up; the routes it made are already in loose, where fail
        // finds them.
        std::vector<int32_t> ra;
        for (size_t k = 2; k + 1 < pts.size(); k += 2) {
            const int32_t r = Route::add(pts[k - 2], pts[k - 1], pts[k], pts[k + 1]);
            if (r < 0) return false;
            loose.push_back(r);
            ra.push_back(r);
        }
        ra.push_back(-1);
        const int32_t t =
            Transfer::add(typ, pts[0], pts[1], pts[pts.size() - 2], pts[pts.size() - 1], ra);
        if (t < 0) return false;
        legs.push_back(t);
        return true;
    };
    std::vector<int32_t> along;
    for (int32_t ci : chain)
        along.insert(along.end(), {cy(ci), cx(ci)});
    // The calls run in order of travel and stop at the first failure. For crossings 5, 9, 12 the
    // middle leg gets two routes, 5 to 9 and 9 to 12, and the last leg gets two through the extra
    // point.
    if (!leg(Transfer::ROAD_BUILDING, {fmy, fmx, sy, sx}) ||
        !leg(Transfer::ROAD_FIRST, {sy, sx, cy(c1), cx(c1)}) ||
        !leg(Transfer::ROAD_CROSSINGS, along) ||
        !leg(Transfer::ROAD_LAST, {cy(ck), cx(ck), uy, ux, ey, ex}) ||
        !leg(Transfer::ROAD_BUILDING, {ey, ex, tmy, tmx}))
        return fail();
    const int32_t d = Destination::add(fmy, fmx, tmy, tmx, legs);
    // The -1 from fail is ignored on purpose: d is returned as it came, so a full store can be
    // told apart from other failures.
    if (d < 0) fail();
    return d;
}

int32_t MainCanvasPassenger::toBl_Bu(int32_t bu) {
    if (!Building::isValid(bu) || Map::m_bms <= 0) return -1;
    // With 16 meshes to a block, a building at row 37, column 50 is in block row 2, column 3.
    return Block::getIndex(Building::m_my[at(bu)] / Map::m_bms,
                           Building::m_mx[at(bu)] / Map::m_bms);
}

namespace {

// The ring array holds Block::RING entries per block, one block after another. Empty and blocked
// entries are negative and drop out at the validity test. A negative bt is refused at once, so a
// missing target block matches nothing.
int32_t searchRing(const std::vector<int16_t>& ring, int32_t bf, int32_t bt) {
    if (bf < 0 || bf >= Block::size() || bt < 0) return -1;
    for (int k = 0; k < Block::RING; k++) {
        const int32_t d = ring[at(bf) * Block::RING + static_cast<size_t>(k)];
        if (Destination::isValid(d) && Destination::getBI(d, 1) == bt) return d;
    }
    return -1;
}

} // namespace

int32_t MainCanvasPassenger::searchDestinationH(int32_t bf, int32_t bt) {
    return searchRing(Block::m_swaDH, bf, bt);
}

int32_t MainCanvasPassenger::searchDestinationO(int32_t bf, int32_t bt) {
    return searchRing(Block::m_swaDO, bf, bt);
}

void MainCanvasPassenger::renewDestination(bool force) {
    const int32_t blocks = Block::size();
    if (blocks <= 0) return;
    if (!force) {
        // Large terrains have more blocks than the draw range has room for.
        const int32_t k = std::max(1, 2686321 / blocks);
        if (MainCanvasMath::RND_get(k) != 0) return;
        renewDestination_main();
        return;
    }
    // Where nothing can be deleted the search would never end: one try per block.
    for (int32_t i = 0; i < blocks; i++)
        if (renewDestination_main()) return;
}

bool MainCanvasPassenger::renewDestination_main() {
    const int32_t blocks = Block::size();
    if (blocks <= 0) return false;
    const int32_t b = MainCanvasMath::RND_get(blocks);
    MainCanvasWorld::checkMapVal(b);
    // The second draw chooses the ring, 0 for houses and 1 for offices, as in depart_main.
    const int32_t d = Block::getDestination(b, MainCanvasMath::RND_get(2));
    // A destination still in use by travelers stays, because they hold its number and read their
    // legs through it.
    if (d < 0 || Traveler::isUseDestination(d)) return false;
    Destination::del(d);
    // The number has to leave the rings along with the destination, or a block would go on
    // offering a trip that is gone.
    Block::eraseDestiantion(d);
    return true;
}

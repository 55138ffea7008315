// Sending people out, trains at platforms, fares, and the passenger stores as a whole.
#include "passengers/MainCanvasPassenger.h"

#include "passengers/Destination.h"
#include "passengers/Route.h"
#include "passengers/Transfer.h"
#include "passengers/Traveler.h"
#include "rail/Form.h"
#include "rail/Station.h"
#include "runtime/MainCanvasMath.h"
#include "runtime/MainCanvasText.h"
#include "runtime/PkJLib.h"
#include "runtime/Sub.h"
#include "runtime/Words.h"
#include "trains/Train.h"
#include "world/Block.h"
#include "world/Building.h"
#include "world/MainCanvasWorld.h"
#include "world/Map.h"

#include <algorithm>
#include <cmath>

// Turns the hour weights and the blocks' remaining counters into groups of persons, places them on
// destinations, and settles boarding, alighting and fares when trains leave and reach platforms. A
// departure runs from depart through depart_main, which picks or plans a destination from a
// block's ring, to createTraveler, which moves the block counters and adds a traveler unit.
// takeTrain and trainGetOff then move waiting units on and off trains and add the results to the
// stations. The remaining functions size, scale, clear and check the stores, whose entries refer
// to one another by index.
const int MainCanvasPassenger::kHouseWeight[24] = {1, 1, 1, 1, 5, 10, 30, 50, 40, 20, 10, 5,
                                                   5, 5, 5, 5, 5, 5,  5,  5,  4,  3,  2,  1};
// Highest at hours 18 and 19, where the house table peaks at hour 7, so people leave homes in the
// morning and offices in the evening. Both tables are indexed by hour of day.
const int MainCanvasPassenger::kOfficeWeight[24] = {5,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  5,
                                                    10, 15, 15, 20, 30, 45, 50, 50, 40, 30, 25, 10};

std::vector<int32_t> MainCanvasPassenger::m_iaTakeTrain;
int32_t MainCanvasPassenger::m_iTakeTrainNum = 0;
void (*MainCanvasPassenger::m_pfnPutMsg)(const J_String&, int) = nullptr;
void (*MainCanvasPassenger::m_pfnAddFare)(int64_t) = nullptr;
int (*MainCanvasPassenger::m_pfnSelectedTrain)() = nullptr;
void (*MainCanvasPassenger::m_pfnPutFareText)(const J_String&) = nullptr;

namespace {

// The caller must have ruled out negative numbers: -1 would turn into a huge index.
size_t at(int32_t n) {
    return static_cast<size_t>(n);
}

// The sum is taken in 64 bits and then clamped, so a station counter at 2147483647 stays there
// when 5 more are added instead of turning negative.
int32_t addSat(int32_t a, int64_t b) {
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{a} + b, INT32_MIN, INT32_MAX));
}

int selectedTrain() {
    return MainCanvasPassenger::m_pfnSelectedTrain ? MainCanvasPassenger::m_pfnSelectedTrain() : -1;
}

} // namespace

// ---- stores ----

void MainCanvasPassenger::setPassengerLimits() {
    const int32_t max = Map::m_my == 256 ? 7000 : 32768;
    // The new limits are set before the size test, so they hold for later additions even when
    // nothing has to be cut.
    Route::m_max = Traveler::m_max = Transfer::m_max = Destination::m_max = max;
    if (Route::size() <= max && Transfer::size() <= max && Destination::size() <= max) return;

    // Legs over a route past the cut, and legs past it, go; so does every destination over
    // them or past the cut, with its ring entries and its travelers.
    std::vector<int32_t> legs;
    for (int32_t t = 0; t < Transfer::size(); t++) {
        if (!Transfer::isValid(t)) continue;
        bool past = t >= max;
        // Entries of a train leg stand for stations, not routes, so they are not measured against
        // the route limit.
        for (int k = 0; k < Transfer::ENTRIES && !past && !Transfer::isTrain(t); k++)
            past = Transfer::getRI(t, k) >= max;
        if (past) legs.push_back(t);
    }
    // Collects the numbers of the destinations lost with these legs; the rings and the travelers
    // are cleaned from the same list further down.
    std::vector<int32_t> dests = Destination::remove_Transfer(legs);
    for (int32_t d = max; d < Destination::size(); d++)
        if (Destination::isValid(d)) {
            Destination::del(d);
            dests.push_back(d);
        }
    // A leg is deleted only once no remaining destination uses it, which is why the destinations
    // had to go first.
    for (int32_t t : legs)
        if (!Destination::isUseTransfer(t)) Transfer::del(t);
    // An entry set to -1 is an empty slot that depart_main plans afresh. Entries below -1 are its
    // blocking countdown and pass through unchanged.
    for (std::vector<int16_t>* ring : {&Block::m_swaDH, &Block::m_swaDO})
        for (int16_t& e : *ring)
            if (e >= max || std::find(dests.begin(), dests.end(), e) != dests.end()) e = -1;
    Traveler::remove_Destination(dests);
    if (Route::size() > max) Route::resize(max);
    if (Transfer::size() > max) Transfer::resize(max);
    if (Destination::size() > max) Destination::resize(max);
}

void MainCanvasPassenger::setPassengerTimeScale() {
    // Each step of the time scale halves the result: 1 gives 125 << 5 = 4000 and 6 gives 125.
    // Without the word array the scale counts as 1.
    const int k = std::clamp<int>(Sub::m_sba ? Sub::m_sba[kTimeScale] : 1, 1, 6);
    Route::m_timesc = Traveler::m_timesc = 125 << (6 - k);
}

void MainCanvasPassenger::initTravelers() {
    Traveler::init();
}

void MainCanvasPassenger::initRoutes() {
    Traveler::init();
    Route::init();
    Transfer::init();
    Destination::init();
    Block::init_d();
}

void MainCanvasPassenger::resetPassengers() {
    Traveler::reset();
    Route::reset();
    Transfer::reset();
    Destination::reset();
    // The list holds indices into the traveler arrays, so it cannot outlive the travelers it
    // names.
    m_iaTakeTrain.clear();
    m_iTakeTrainNum = 0;
    s_routeMemo.clear();
    // checkRouteMemo builds a key of at least four values, so an empty one cannot match and the
    // next trip planned starts with a fresh memo.
    s_routeKey.clear();
    s_routeTable.reset();
}

void MainCanvasPassenger::unbindHooks() {
    m_pfnPutMsg = nullptr;
    m_pfnAddFare = nullptr;
    m_pfnSelectedTrain = nullptr;
    m_pfnPutFareText = nullptr;
}

// Works upward through the layers: routes, then the legs made of them, then the destinations made
// of legs, then the travelers on destinations. Each layer may therefore follow its references into
// the one already checked. Array sizes are compared before the loops that rely on them.
bool MainCanvasPassenger::isPassengerDataSound() {
    for (int32_t r = 0; r < Route::size(); r++) {
        if (!Route::isValid(r)) continue;
        if (!Map::isMesh(Route::getFY(r), Route::getFX(r)) ||
            !Map::isMesh(Route::getTY(r), Route::getTX(r)) || Route::getScheduledSpeed(r) < 0)
            return false;
    }
    if (Transfer::m_swaR.size() != static_cast<size_t>(Transfer::size()) * Transfer::ENTRIES ||
        Transfer::m_iaP.size() != static_cast<size_t>(Transfer::size()) * 4)
        return false;
    for (int32_t t = 0; t < Transfer::size(); t++) {
        if (!Transfer::isValid(t)) continue;
        if (Transfer::getTyp(t) > Transfer::TRAIN) return false;
        for (int k = 0; k < Transfer::ENTRIES && !Transfer::isEndRoute(t, k); k++) {
            const int32_t e = Transfer::getRI(t, k);
            // A train leg stores its stations shifted up by Transfer::STATION; the other kinds
            // store plain route numbers.
            if (Transfer::isTrain(t) ? !Station::isValid(e - Transfer::STATION)
                                     : !Route::isValid(e))
                return false;
        }
    }
    if (Destination::m_swaP.size() != static_cast<size_t>(Destination::size()) * 4) return false;
    for (int32_t d = 0; d < Destination::size(); d++) {
        if (!Destination::isValid(d)) continue;
        if (!Map::isMesh(Destination::getSY(d), Destination::getSX(d)) ||
            !Map::isMesh(Destination::getEY(d), Destination::getEX(d)))
            return false;
        for (int k = 0; k < Destination::countTI(d); k++)
            if (!Transfer::isValid(Destination::getTI(d, k))) return false;
    }
    const size_t n = Traveler::m_swDI.size();
    if (Traveler::m_sbDTI.size() != n || Traveler::m_sbTRI.size() != n ||
        Traveler::m_sdwFT.size() != n || Traveler::m_swNP.size() != n)
        return false;
    for (size_t i = 0; i < n; i++) {
        const int32_t d = Traveler::m_swDI[i];
        // A negative destination marks an unused traveler slot, so its other fields do not matter.
        if (d < 0) continue;
        const int leg = Traveler::m_sbDTI[i], e = Traveler::m_sbTRI[i];
        if (!Destination::isValid(d) || leg < 0 || leg >= Destination::countTI(d) || e < 0 ||
            e >= Transfer::ENTRIES || Traveler::m_swNP[i] < 0)
            return false;
        const int32_t t = Destination::getTI(d, leg);
        const int32_t ft = Traveler::m_sdwFT[i];
        if (Transfer::isTrain(t)) {
            if (Transfer::isEndRoute(t, e)) return false;
            // On a train leg a negative time other than WAITING names the train the unit rides, as
            // -1 - n: -4 means train 3.
            if (ft < 0 && ft != Traveler::WAITING && !Train::isValid(-1 - ft)) return false;
        } else if (Transfer::countRoute(t) > 0 && Transfer::isEndRoute(t, e)) {
            return false;
        }
    }
    return true;
}

// ---- departures ----

bool MainCanvasPassenger::isHouse(int t) {
    return Map::isHouse(t);
}
bool MainCanvasPassenger::isOffice(int t) {
    return Map::isOffice(t);
}

int32_t MainCanvasPassenger::rndHouse() {
    return Building::nextHouse();
}
int32_t MainCanvasPassenger::rndOffice() {
    return Building::nextOffice();
}
int32_t MainCanvasPassenger::rndHouse(int32_t bi) {
    return rndBuilding(bi, false);
}
int32_t MainCanvasPassenger::rndOffice(int32_t bi) {
    return rndBuilding(bi, true);
}

// Block numbers run row by row. With 5 blocks to a row and blocks of 8 meshes, block 13 starts at
// y = 13 / 5 * 8 = 16 and x = 13 % 5 * 8 = 24. Blocks at the edge are clipped to the map, and -1
// comes back when nothing suitable stands there.
int32_t MainCanvasPassenger::rndBuilding(int32_t bi, bool office) {
    if (bi < 0 || bi >= Block::size() || Sub::m_iBX <= 0) return -1;
    const int32_t bms = Map::m_bms;
    const int32_t y0 = bi / Sub::m_iBX * bms, x0 = bi % Sub::m_iBX * bms;
    std::vector<int32_t> found;
    for (int32_t y = y0; y < std::min(y0 + bms, Map::m_my); y++)
        for (int32_t x = x0; x < std::min(x0 + bms, Map::m_mx); x++) {
            const int t = Map::getTyp(y, x);
            if (office ? !Map::isOffice(t) : !Map::isHouse(t)) continue;
            // An index met on several meshes is listed once for each of them, which raises its
            // chance in the draw.
            const int32_t b = MainCanvasWorld::getMapIdx(y, x);
            if (Building::isValid(b)) found.push_back(b);
        }
    if (found.empty()) return -1;
    return found[at(MainCanvasMath::RND_get(static_cast<int32_t>(found.size())))];
}

void MainCanvasPassenger::depart() {
    // The clock is in milliseconds; 3600000 of them make an hour.
    const int h = static_cast<int>(Sub::m_la[kClock] / 3600000 % 24);
    for (int32_t i = Block::size() - 1; i >= 0; i--) {
        const int32_t a = MainCanvasMath::RND_get(2);
        // The modulo carries the draw past midnight: hour 23 with a = 1 uses the weight of hour 0.
        const int w = (h + a) % 24;
        int32_t v = Block::resHOutRest(i) * kHouseWeight[w];
        // The group comes out between about v / 100 and v / 50. With 20 persons left and weight
        // 50, v is 1000, the sum lies in 500 to 999 and 10 to 19 persons leave. Just above the
        // threshold, v = 101 still gives one person.
        if (v > 100) departH(i, (MainCanvasMath::RND_get(v / 2) + v / 2) / 50, a);
        v = Block::resOOutRest(i) * kOfficeWeight[w];
        if (v > 100) departO(i, (MainCanvasMath::RND_get(v / 2) + v / 2) / 50, a);
    }
}

void MainCanvasPassenger::departH(int32_t i, int32_t p, int32_t ha) {
    depart_main(i, p, ha, false);
}

void MainCanvasPassenger::departO(int32_t i, int32_t p, int32_t ha) {
    depart_main(i, p, ha, true);
}

// Tries several ring entries until the p persons are placed or the attempts run out. An entry of 0
// or more is a destination, -1 an empty slot to be planned now, and anything lower a slot that is
// blocked for a while.
void MainCanvasPassenger::depart_main(int32_t i, int32_t p, int32_t ha, bool office) {
    const int t = office ? 1 : 0;
    auto setRing = [&](int32_t d) {
        if (office)
            Block::setDestinationO(i, d);
        else
            Block::setDestinationH(i, d);
    };
    const int attempts = office ? 8 : 4;
    for (int k = 0; k < attempts && p > 0; k++) {
        int32_t d = Block::getDestination(i, t);
        if (d < -1) {
            // The countdown moves one step per visit, and nobody else from this group leaves on
            // that visit.
            setRing(d + 1);
            return;
        }
        if (d == -1) {
            const int c = office ? Block::getDestinationIdxO(i) : Block::getDestinationIdxH(i);
            // Slots 0 to 2 may be planned on any attempt, but higher ones only on the first.
            if (k > 0 && c > 2) return;
            int32_t target;
            if (c == 3) {
                // A visit between homes (between offices for the office ring).
                target = office ? rndOffice() : rndHouse();
                p = p / 2 + 1;
            } else {
                target = office ? rndHouse() : rndOffice();
            }
            // A trip already in this ring that ends in the target's block is used again before a
            // new one is planned. A missing target of -1 passes through as -1 and ends in the
            // blocked state below.
            const int32_t bt = toBl_Bu(target);
            d = office ? searchDestinationO(i, bt) : searchDestinationH(i, bt);
            if (d < 0) {
                // Only slot 0 of a block of the matching kind may push out an old destination when
                // the store is full.
                const bool force = c == 0 && (office ? !Block::isHouse(i) : Block::isHouse(i));
                const int32_t from = office ? rndOffice(i) : rndHouse(i);
                // Slot 1 alone asks for a walk; for the other slots a target within walking reach
                // gives no trip.
                d = createDestination(from, target, c == 1, force);
            }
            if (d < 0) {
                setRing(-8); // blocked for seven visits
                return;
            }
            setRing(d);
        }
        // Trips without a train lower the group for this and later attempts: 9 persons become 5,
        // and 1 stays 1.
        if (!Destination::isTrain(d)) p = p / 2 + 1;
        p -= createTraveler(d, p, ha);
    }
}

// Limits the group to what the end block can still take, then books it as arriving there and
// leaving the start block at once, before anyone has travelled. A result of 0 means no counter
// moved, and depart_main goes on to its next attempt.
int32_t MainCanvasPassenger::createTraveler(int32_t di, int32_t p, int32_t ha) {
    if (di < 0) return 0;
    const int32_t sb = Destination::getBI(di, 0), eb = Destination::getBI(di, 1);
    if (sb < 0 || eb < 0) return 0;
    // One unit holds no more persons than its 16-bit count.
    p = std::min<int32_t>(p, Traveler::PERSONS_MAX);
    if (isHouse(Destination::getTypeEnd(di))) {
        p = std::min(p, Block::resHInRest(eb));
        if (p <= 0) return 0;
        Block::addHIn(eb, p);
    } else {
        p = std::min(p, Block::resOInRest(eb));
        if (p <= 0) return 0;
        Block::addOIn(eb, p);
    }
    if (isHouse(Destination::getTypeStart(di)))
        Block::addHOut(sb, p);
    else
        Block::addOOut(sb, p);
    if (!Destination::isWalk(di)) return p; // a road trip only moves the counters
    const bool train = Destination::isTrain(di);
    // The counters above have already moved by the whole group; on foot, one person is added as a
    // unit and reported back.
    if (!train) p = 1;
    // Starts below zero by the ticks still to wait: 0 to 449999 for ha = 0, and 450000 to 899999
    // for ha = 1.
    const int32_t ft = -MainCanvasMath::RND_get(kHourTicks) - ha * kHourTicks;
    if (Traveler::add(di, ft, p) == Traveler::FULL && m_pfnPutMsg)
        m_pfnPutMsg("旅人ユニット数上限！", 1000);
    return p;
}

void MainCanvasPassenger::renewPassenger(int nt) {
    Block::restore();
    if (nt != 0) return;
    const int32_t my = MainCanvasMath::RND_get(Map::m_my);
    const int32_t mx = MainCanvasMath::RND_get(Map::m_mx);
    if (!Map::isMesh(my, mx) || Map::m_bms <= 0) return;
    // The mesh drawn is turned into its block by division: with 16 meshes to a block, row 37 lies
    // in block row 2.
    const int32_t b = Block::getIndex(my / Map::m_bms, mx / Map::m_bms);
    const int t = Map::getTyp(my, mx);
    // The counter has to match the building: a house goes only when the block's house arrivals are
    // below zero, an office only when its office arrivals are.
    if ((Block::getHIn(b) < 0 && Map::isHouse(t)) || (Block::getOIn(b) < 0 && Map::isOffice(t))) {
        MainCanvasWorld::setMapTyp(my, mx, Map::TYP_VACANT);
        MainCanvasWorld::addMapVal_myx(my, mx, -2);
        MainCanvasWorld::clearGroundID(my, mx);
    }
}

// ---- trains at platforms ----

float MainCanvasPassenger::distance(int32_t a, int32_t b) {
    if (!Station::isValid(a) || !Station::isValid(b)) return 0.0f;
    const double dy = Station::m_y[at(a)] - Station::m_y[at(b)];
    const double dx = Station::m_x[at(a)] - Station::m_x[at(b)];
    return static_cast<float>(std::sqrt(dy * dy + dx * dx));
}

int32_t MainCanvasPassenger::getScheduledSpeed(float l, int64_t ms) {
    // A hop of no time has no speed to charge by.
    if (ms <= 0) return 0;
    const int k = std::clamp<int>(Sub::m_sba ? Sub::m_sba[kTimeScale] : 1, 1, 6);
    // Each step of the time scale doubles the speed. At scale 1, 50 meshes in 60000 ms give 50 *
    // 360000 / 60000 = 300.
    float v = l * static_cast<float>(1 << (k - 1));
    v = v * 360000.0f;
    v = v / static_cast<float>(ms);
    return PkJLib::ftoi(v);
}

void MainCanvasPassenger::takeTrain(int32_t n) {
    Traveler::forgetRecord(n); // its departure was just recorded
    if (!Train::isValid(n) || Train::isTestRun(n)) return;
    const int32_t st = Form::getSt(Train::m_NF[at(n)]);
    if (!Station::isValid(st)) return;
    int32_t r[3];
    Traveler::takeTrain(n, r);
    Station::m_PTM[at(st)] = addSat(Station::m_PTM[at(st)], r[0]);
    int32_t& pdh = Station::m_PDH[at(st)];
    int32_t& pdo = Station::m_PDO[at(st)];
    pdh = addSat(pdh, r[1]);
    pdo = addSat(pdo, r[2]);
    const int rate = Train::getTakeRate(n);
    if (rate > 128) {
        // Housing near an overcrowded station stops growing.
        pdh = 128 - rate;
    } else {
        pdh = std::max(pdh, 0);
        pdo = std::max(pdo, 0);
    }
    setTakeTrainInf();
}

void MainCanvasPassenger::trainGetOff(int32_t n, int32_t st) {
    Traveler::forgetRecord(n); // its arrival was just recorded
    if (!Train::isValid(n) || !Sub::m_la) return;
    const int64_t now = Sub::m_la[kClock];
    const int64_t t = now - Train::m_lLastMS[at(n)];
    // Restarted before the test run check, so the next hop is timed from this arrival whatever
    // kind of run this is.
    Train::m_lLastMS[at(n)] = now;
    if (Train::isTestRun(n)) return;

    const float l = distance(Train::getStartStation(n), st);
    const int32_t s = getScheduledSpeed(l, t);
    // Read before anyone alights, so the fare counts everybody who rode this hop, including those
    // who stay on.
    const int32_t aboard = Train::getTakeP(n);
    // With s = 300, l = 50 and 40 aboard: 300 * 50 * 40 * 2 / 40000 = 30. Speed itself grows with
    // distance, so at equal time twice the distance earns four times as much. An invalid station
    // gives distance 0 and no fare.
    float f = static_cast<float>(s) * l;
    f = f * static_cast<float>(aboard);
    f = f * 2.0f;
    f = f / 40000.0f;
    const int32_t fare = PkJLib::ftoi(f);
    if (n == selectedTrain() && m_pfnPutFareText) {
        // The distance is shown in thousandths, padded to three digits: 50 meshes give 12, and the
        // hop above reads 0.012x30x40=30.
        const int32_t q = PkJLib::ftoi(l / 4.0f);
        J_String text;
        text += q / 1000;
        text += ".";
        text += MainCanvasText::IntToString(q % 1000, 3, "0");
        text += "x";
        text += s / 10;
        text += "x";
        text += aboard;
        text += "=";
        text += fare;
        m_pfnPutFareText(text);
    }
    if (m_pfnAddFare) m_pfnAddFare(fare);
    const int64_t inc = int64_t{fare} * kIncomeUnit;
    for (std::vector<int64_t>* v : {&Train::m_IncomeD, &Train::m_IncomeM, &Train::m_IncomeY})
        (*v)[at(n)] = PkJLib::wrapAdd((*v)[at(n)], inc);

    int32_t r[3];
    Traveler::trainGetOff(n, st, r);
    if (Station::isValid(st)) {
        Station::m_PTM[at(st)] = addSat(Station::m_PTM[at(st)], r[0]);
        Station::m_PDH[at(st)] = addSat(Station::m_PDH[at(st)], r[1]);
        Station::m_PDO[at(st)] = addSat(Station::m_PDO[at(st)], r[2]);
    }
    setTakeTrainInf();
}

// Rebuilds the list from nothing, so it may be called after any boarding or alighting, whichever
// train moved. The total adds up persons, not units, as one unit can hold many.
void MainCanvasPassenger::setTakeTrainInf() {
    const int ti = selectedTrain();
    m_iaTakeTrain.clear();
    m_iTakeTrainNum = 0;
    if (ti < 0) return;
    m_iaTakeTrain = Traveler::getTakeTrainList(ti);
    for (int32_t u : m_iaTakeTrain)
        m_iTakeTrainNum += Traveler::m_swNP[at(u)];
}

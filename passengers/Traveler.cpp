/*
 * Moves units of persons along their trips: on foot by the clock, by rail with the stops of the
 * trains. advance() steps the walkers whose route is over, found in a wheel of time buckets, so a
 * walker's m_sdwFT is as old as its s_sync and has to be read through getFT(). step() puts a unit
 * that reaches a train leg on its station's waiting list, takeTrain() boards those whose quickest
 * train is there, and trainGetOff() sends them to another train, to the next leg or out of the
 * store. The wheel, rider lists and waiting copies are derived; rebuild() starts them afresh.
 */
#include "passengers/Traveler.h"

#include "passengers/Destination.h"
#include "passengers/Route.h"
#include "passengers/Transfer.h"
#include "rail/Form.h"
#include "rail/Rail.h"
#include "rail/Station.h"
#include "runtime/PkJLib.h"
#include "trains/Train.h"
#include "trains/Train_rs.h"
#include "world/Block.h"
#include "world/Map.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

std::vector<int16_t> Traveler::m_swDI;
std::vector<int8_t> Traveler::m_sbDTI;
std::vector<int8_t> Traveler::m_sbTRI;
std::vector<int32_t> Traveler::m_sdwFT;
std::vector<int16_t> Traveler::m_swNP;
int32_t Traveler::m_max = 32768;
int32_t Traveler::m_timesc = 4000;

std::vector<Traveler::Unit> Traveler::s_unit;
int64_t Traveler::s_clock = 0;
std::vector<int64_t> Traveler::s_sync;
std::vector<int64_t> Traveler::s_due;
std::vector<std::vector<int32_t>> Traveler::s_wheel;
std::vector<Traveler::Far> Traveler::s_far;
int64_t Traveler::s_pos = 0;
std::vector<std::vector<int16_t>> Traveler::s_riders;
std::vector<Traveler::WaitCopy> Traveler::s_waiting;
std::vector<Traveler::Calling> Traveler::s_calling;
std::vector<int16_t> Traveler::s_formSt;
int32_t Traveler::s_free = 0;
std::vector<Traveler::Record> Traveler::s_records;
std::vector<std::vector<int16_t>> Traveler::s_formTrains;
std::vector<int32_t> Traveler::s_dirty;
uint64_t Traveler::s_recordsVersion = 0;

namespace {

// Stands for no step to come; being the largest value, it does not pass a test against the clock.
constexpr int64_t kNone = INT64_MAX;

// An index outside the store counts as nobody, so a waiting list may still hold one.
int persons(int t) {
    return t >= 0 && t < Traveler::size() ? Traveler::m_swNP[static_cast<size_t>(t)] : 0;
}

// The stations' waiting lists count persons through the units.
const bool kBound = (WaitingRide::m_pfnPersons = persons, true);

// Ticks are summed in 64 bits and cut to the range here, where a plain cast could turn a very long
// time negative.
int32_t clamp32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// Boarding happens when the standing time is over; the quickest train to the next station is
// looked up as if the boarding train still stood at its platform, which it does.
class StandingAtPlatform {
public:
    // Saves two fields of the train and changes them for the lifetime of the object. The lookups
    // of arrivals must happen inside that lifetime, as they ask Train::isStopStation().
    explicit StandingAtPlatform(int32_t ti) : m_ti(static_cast<size_t>(ti)) {
        m_sp = Train::m_SP[m_ti];
        m_np = Train::m_NP[m_ti];
        if (Train::m_NF[m_ti] >= 0 && !Train::isStopStation(ti)) {
            Train::m_SP[m_ti] = std::min(m_sp, -1);
            Train::m_NP[m_ti] = 0;
        }
    }
    // Runs on each way out of the scope, so an early return cannot leave the train with the
    // changed values.
    ~StandingAtPlatform() {
        Train::m_SP[m_ti] = m_sp;
        Train::m_NP[m_ti] = m_np;
    }
    // A copy would write the saved values back a second time, perhaps over newer ones.
    StandingAtPlatform(const StandingAtPlatform&) = delete;
    StandingAtPlatform& operator=(const StandingAtPlatform&) = delete;

private:
    size_t m_ti;
    int32_t m_sp;
    int64_t m_np;
};

// The leg's entries, or null for an invalid destination, leg or leg slot; the same checks as
// Destination::getTI and Transfer::getRI, without the calls.
const int16_t* legEntries(int32_t di, int leg, int& typ) {
    if (di < 0 || leg < 0 || leg >= Destination::LEGS) return nullptr;
    if (di >= Destination::size()) return nullptr;
    const size_t d = static_cast<size_t>(di) * Destination::LEGS;
    // A negative first leg marks the whole destination as unused, whichever leg was asked for.
    if (Destination::m_swaT[d] < 0) return nullptr;
    const int32_t t = Destination::m_swaT[d + static_cast<size_t>(leg)];
    if (t < 0 || t >= Transfer::size() || Transfer::m_typ[static_cast<size_t>(t)] < 0)
        return nullptr;
    typ = Transfer::m_typ[static_cast<size_t>(t)];
    // Points into the leg store itself: it must not be kept across a call that may add legs. On a
    // null result typ is left as the caller set it.
    return &Transfer::m_swaR[static_cast<size_t>(t) * Transfer::ENTRIES];
}

// Entry e of a leg as a station, -1 (Destination::getStationIndex).
int32_t entryStation(const int16_t* r, int typ, int e) {
    if (!r || typ != Transfer::TRAIN || e < 0 || e >= Transfer::ENTRIES) return -1;
    return r[e] >= Transfer::STATION ? r[e] - Transfer::STATION : -1;
}

// The time word of route entry e, -1 (Destination::getScheduledSpeedRoute).
int32_t entryTime(const int16_t* r, int typ, int e) {
    if (!r || typ == Transfer::TRAIN || e < 0 || e >= Transfer::ENTRIES) return -1;
    const int32_t rn = r[e];
    if (rn < 0 || rn >= Route::size()) return -1;
    const int16_t w = Route::m_sw[static_cast<size_t>(rn) * Route::WORDS + 4];
    // Without this a freed route would pass for one with the longest time word of the 16-bit
    // range.
    return w == Route::FREE ? -1 : w;
}

bool entryEnd(const int16_t* r, int e) {
    return !r || e < 0 || e >= Transfer::ENTRIES || r[e] < 0;
}

// No leg there (Destination::isEndTransfer).
bool legEnd(int32_t di, int leg) {
    if (di < 0 || di >= Destination::size() || leg < 0 || leg >= Destination::LEGS) return true;
    const size_t d = static_cast<size_t>(di) * Destination::LEGS;
    return Destination::m_swaT[d] < 0 || Destination::m_swaT[d + static_cast<size_t>(leg)] < 0;
}

} // namespace

// ---- bookkeeping ----

void Traveler::retake() {
    (void)kBound;
    // The destinations decide how many units there are; the other arrays are cut or filled with
    // zeros to that length.
    const size_t n = m_swDI.size();
    // Arrays replaced from outside: take them as they are.
    m_sbDTI.resize(n, 0);
    m_sbTRI.resize(n, 0);
    m_sdwFT.resize(n, 0);
    m_swNP.resize(n, 0);
    rebuild();
}

void Traveler::rebuild() {
    const size_t n = m_swDI.size();
    // The stored times are taken as true at the present clock. A caller that wants to keep the
    // ticks walked since the last sync has to call flush() first.
    s_sync.assign(n, s_clock);
    s_due.assign(n, kNone);
    s_unit.assign(n, Unit{});
    // Comes before the loop that schedules, because schedule() reads the limit and the kind of leg
    // set here.
    for (int32_t i = 0; i < static_cast<int32_t>(n); i++)
        derive(i);
    s_wheel.assign(WHEEL, {});
    s_far.clear();
    // The position counts buckets since clock zero, not slots of the wheel; it is masked when a
    // slot is picked.
    s_pos = s_clock >> WHEEL_SHIFT;
    s_riders.clear();
    s_waiting.clear();
    s_free = 0;
    for (int32_t i = 0; i < static_cast<int32_t>(n); i++) {
        // Free slots get neither a step nor a place in a rider list.
        if (!isValid(i)) continue;
        schedule(i);
        const int32_t ti = getTrain(i);
        if (ti >= 0) addRider(ti, i);
    }
}

// Copies from the destination what the frequent paths ask for: the ticks of the current route, or
// the current and next station on a train leg. It must run again after a change of destination,
// leg or entry.
void Traveler::derive(int32_t n) {
    Unit& u = s_unit[at(n)];
    u = Unit{};
    const int32_t di = m_swDI[at(n)];
    if (di < 0) return;
    const int leg = m_sbDTI[at(n)], e = m_sbTRI[at(n)];
    int typ = -1;
    const int16_t* r = legEntries(di, leg, typ);
    if (r && typ == Transfer::TRAIN) {
        u.lim = TRAIN_LEG;
        u.st = static_cast<int16_t>(entryStation(r, typ, e));
        u.nx = static_cast<int16_t>(entryStation(r, typ, e + 1));
    } else {
        // A time word of 50 gives 50 * 125 = 6250 ticks. An entry without a valid route gives 0,
        // so the unit is due at once and step() moves it on.
        u.lim = std::max(entryTime(r, typ, e), 0) * Route::TICKS;
    }
}

int32_t Traveler::getFT(int32_t n) {
    ensure();
    return exactFT(n);
}

int32_t Traveler::exactFT(int32_t n) {
    if (!isValid(n)) return 0;
    // On a train leg the field is a state, not a time, and must not grow with the clock.
    if (isTrainLeg(n)) return m_sdwFT[at(n)];
    // With 100 stored at clock 1000, a walker read at clock 1500 has 600 ticks behind it.
    return clamp32(int64_t{m_sdwFT[at(n)]} + (s_clock - s_sync[at(n)]));
}

// The time and its sync stamp change together; a new time with an old stamp would count the ticks
// since that stamp again. derive() has to be up to date before the call, as schedule() uses its
// result.
void Traveler::setFT(int32_t n, int32_t ft) {
    m_sdwFT[at(n)] = ft;
    s_sync[at(n)] = s_clock;
    schedule(n);
}

void Traveler::schedule(int32_t n) {
    s_due[at(n)] = kNone;
    if (!isValid(n)) return;
    int64_t due = kNone;
    const int32_t ft = m_sdwFT[at(n)];
    // A unit that waits or rides has a negative value and no step of its own: trains move it. Zero
    // or more means that it has just reached the leg and step() has yet to put it on a list.
    if (isTrainLeg(n)) {
        if (ft >= 0) due = s_clock;
    } else {
        // For a route of 6250 ticks with 250 of them walked at clock 1000, the step falls at 1000
        // + 6000 = 7000.
        due = s_sync[at(n)] + (int64_t{s_unit[at(n)].lim} - ft);
    }
    if (due == kNone) return;
    s_due[at(n)] = due;
    enqueue(n);
}

// An entry only names the unit: it stands for the unit's step while s_due says that step
// falls in the entry's bucket; other entries are left over from earlier steps.
void Traveler::enqueue(int32_t n) {
    if (s_wheel.size() != WHEEL) s_wheel.assign(WHEEL, {});
    // A step already due waits in the current bucket for the next advance.
    const int64_t b = std::max(s_due[at(n)] >> WHEEL_SHIFT, s_pos);
    if (b - s_pos < WHEEL) {
        // The mask picks the slot, which works because WHEEL is a power of two. A bucket less than
        // one turn ahead has a slot that no nearer bucket shares.
        s_wheel[static_cast<size_t>(b) & (WHEEL - 1)].push_back(n);
    } else {
        // The bucket is cut to 32 bits to fit the entry; advance() applies the same cut when it
        // compares. The heap is ordered so that the earliest bucket lies in front.
        s_far.push_back({static_cast<int32_t>(std::min<int64_t>(b, INT32_MAX)), n});
        std::push_heap(s_far.begin(), s_far.end(), std::greater<>());
    }
}

void Traveler::addRider(int32_t ti, int32_t n) {
    if (ti < 0) return;
    if (s_riders.size() <= static_cast<size_t>(ti)) s_riders.resize(static_cast<size_t>(ti) + 1);
    s_riders[static_cast<size_t>(ti)].push_back(static_cast<int16_t>(n));
}

// Fills the gap with the last rider, so the list has no lasting order; callers that need one sort
// it themselves.
void Traveler::delRider(int32_t ti, int32_t n) {
    if (ti < 0 || static_cast<size_t>(ti) >= s_riders.size()) return;
    auto& r = s_riders[static_cast<size_t>(ti)];
    const auto it = std::find(r.begin(), r.end(), static_cast<int16_t>(n));
    if (it != r.end()) {
        *it = r.back();
        r.pop_back();
    }
}

// Clears the slot and nothing outside it: passenger counts, rider lists and the station's list are
// the caller's task, as in remove(). Entries in the wheel may stay, since the due time no longer
// supports them.
void Traveler::free(int32_t n) {
    // A waiting unit's entry may outlive it: its station's copy is made again.
    const int32_t st = s_unit[at(n)].st;
    // Generation 0 marks a copy as unusable, so waitCopy() reads the station's list again.
    if (m_sdwFT[at(n)] == WAITING && st >= 0 && at(st) < s_waiting.size())
        s_waiting[at(st)].gen = 0;
    m_swDI[at(n)] = -1;
    m_sdwFT[at(n)] = 0;
    m_swNP[at(n)] = 0;
    s_due[at(n)] = kNone;
    s_unit[at(n)] = Unit{};
    // Keeps the rule that no slot below s_free is free, on which getNewIndex() starts its search.
    if (n < s_free) s_free = n;
}

// ---- store ----

int32_t Traveler::getNewIndex() {
    // Gives a slot but does not mark it: until the caller writes a destination into it, a second
    // call returns the same one.
    ensure();
    const int32_t n = size();
    int32_t i = std::max(s_free, 0);
    while (i < n && m_swDI[at(i)] >= 0)
        i++;
    s_free = i;
    if (i < n) return i;
    // Rider and waiting lists hold units as 16-bit numbers, so 32767 is the highest index.
    if (n >= m_max || n >= 32768) return -1;
    resize(n + 1);
    return n;
}

// A destination outside the 16-bit range gives -1, a full store gives FULL, so the caller can tell
// the two apart.
int32_t Traveler::add(int32_t di, int32_t ft, int32_t np) {
    if (di < 0 || di > INT16_MAX) return -1;
    const int32_t n = getNewIndex();
    if (n < 0) return FULL;
    m_swDI[at(n)] = static_cast<int16_t>(di);
    m_sbDTI[at(n)] = 0;
    m_sbTRI[at(n)] = 0;
    m_swNP[at(n)] = static_cast<int16_t>(std::clamp<int32_t>(np, 0, PERSONS_MAX));
    derive(n);
    setFT(n, ft);
    return n;
}

// Makes a second unit at the same point of the same trip with p persons. The original keeps its
// number, and neither the train's passenger count nor a station's list is touched; takeTrain()
// does that itself when it splits a unit.
int32_t Traveler::createClone(int32_t n, int32_t p) {
    if (!isValid(n)) return -1;
    const int32_t ft = getFT(n);
    const int32_t c = getNewIndex();
    if (c < 0) return -1;
    m_swDI[at(c)] = m_swDI[at(n)];
    m_sbDTI[at(c)] = m_sbDTI[at(n)];
    m_sbTRI[at(c)] = m_sbTRI[at(n)];
    m_swNP[at(c)] = static_cast<int16_t>(std::clamp<int32_t>(p, 0, PERSONS_MAX));
    derive(c);
    setFT(c, ft);
    const int32_t ti = getTrain(c);
    if (ti >= 0) addRider(ti, c);
    return c;
}

void Traveler::remove(int32_t n) {
    ensure();
    if (!isValid(n)) return;
    const int32_t ti = getTrain(n);
    if (ti >= 0) {
        // The persons and the station are read from the unit's own fields, so the train or station
        // is told before free() clears them.
        Train::removePassenger(ti, m_swNP[at(n)]);
        delRider(ti, n);
    } else if (isWaiting(n)) {
        Station::delWaitingRide(getStationIndex(n), n);
    }
    free(n);
}

void Traveler::init() {
    m_swDI.clear();
    m_sbDTI.clear();
    m_sbTRI.clear();
    m_sdwFT.clear();
    m_swNP.clear();
    Station::clearWaitingRide();
    Train::clearPassenger();
    // With the arrays empty this leaves no due steps, riders or waiting copies behind.
    rebuild();
}

void Traveler::reset() {
    // Set before init(), because rebuild() takes the wheel's position from the clock.
    s_clock = 0;
    forgetRecord(-1);
    init();
    m_max = 32768;
    m_timesc = 4000;
}

void Traveler::resize(int32_t n) {
    ensure();
    if (n < 0) n = 0;
    const size_t c = static_cast<size_t>(n);
    // Units beyond the new end leave through remove() while their data is still there, so that
    // trains and stations do not go on counting them.
    for (int32_t i = n; i < size(); i++)
        remove(i);
    m_swDI.resize(c, -1);
    m_sbDTI.resize(c, 0);
    m_sbTRI.resize(c, 0);
    m_sdwFT.resize(c, 0);
    m_swNP.resize(c, 0);
    // New slots start in step with the clock and with no step due, as their destination is -1.
    s_sync.resize(c, s_clock);
    s_due.resize(c, kNone);
    s_unit.resize(c, Unit{});
    if (s_free > n) s_free = n;
}

int32_t Traveler::count() {
    int32_t c = 0;
    for (int16_t d : m_swDI)
        c += d >= 0;
    return c;
}

void Traveler::flush() {
    ensure();
    for (int32_t n = 0; n < size(); n++) {
        if (!isValid(n) || isTrainLeg(n)) continue;
        // Needs no new schedule: the time and the stamp move on by the same amount. A route of
        // 6250 ticks with 250 walked at clock 1000 is due at 7000, and with 2250 walked at clock
        // 3000 it still is.
        m_sdwFT[at(n)] = getFT(n);
        s_sync[at(n)] = s_clock;
    }
}

size_t Traveler::getBookkeepingBytes() {
    // Counts capacity, not size, because the lists keep their room after they are emptied.
    size_t b = s_sync.capacity() * sizeof(int64_t) + s_due.capacity() * sizeof(int64_t) +
               s_unit.capacity() * sizeof(Unit) + s_far.capacity() * sizeof(Far) +
               s_wheel.capacity() * sizeof(s_wheel[0]) + s_riders.capacity() * sizeof(s_riders[0]);
    for (const auto& r : s_riders)
        b += r.capacity() * sizeof(int16_t);
    for (const auto& w : s_wheel)
        b += w.capacity() * sizeof(int32_t);
    b += s_waiting.capacity() * sizeof(WaitCopy) + s_calling.capacity() * sizeof(Calling) +
         s_formSt.capacity() * sizeof(int16_t);
    for (const WaitCopy& c : s_waiting) {
        b += c.groups.capacity() * sizeof(WaitGroup);
        for (const WaitGroup& g : c.groups)
            b += g.units.capacity() * sizeof(WaitEntry);
    }
    for (const Calling& c : s_calling)
        b += c.trains.capacity() * sizeof(int32_t);
    return b;
}

// ---- walking ----

void Traveler::advance(int64_t aft) {
    ensure();
    // Moves the clock first, then gathers the units due by it and steps them. A time of zero or
    // less leaves the clock alone but still handles steps already due.
    if (aft > 0) s_clock += aft;
    static std::vector<int32_t> fired;
    fired.clear();
    if (s_wheel.size() != WHEEL) s_wheel.assign(WHEEL, {});
    const int64_t target = s_clock >> WHEEL_SHIFT;
    // Steps far ahead join the wheel as it comes round to them; an entry for a step since
    // moved elsewhere is dropped.
    while (!s_far.empty() && s_far.front().b < target + WHEEL) {
        const int32_t n = s_far.front().n;
        const int32_t b = s_far.front().b;
        std::pop_heap(s_far.begin(), s_far.end(), std::greater<>());
        s_far.pop_back();
        // The entry counts if the unit's due time still lies in the bucket it was filed under;
        // otherwise the unit was rescheduled and has a newer entry elsewhere.
        if (!pending(n) || std::min<int64_t>(s_due[at(n)] >> WHEEL_SHIFT, INT32_MAX) != b) continue;
        s_wheel[static_cast<size_t>(std::max<int64_t>(b, s_pos)) & (WHEEL - 1)].push_back(n);
    }
    // Every bucket from the current one up to the clock's; a bucket may also hold steps of a
    // later turn, which stay.
    const int64_t buckets = std::min<int64_t>(target - s_pos + 1, WHEEL);
    // With the position at 10 and the clock in bucket 12, the three buckets 10, 11 and 12 are
    // read. After a jump of more than a turn the count stops at WHEEL, so that no slot is read
    // twice.
    for (int64_t k = 0; k < buckets; k++) {
        const size_t slot = static_cast<size_t>(s_pos + k) & (WHEEL - 1);
        std::vector<int32_t>& w = s_wheel[slot];
        size_t keep = 0;
        for (int32_t n : w) {
            if (!pending(n)) continue;
            const int64_t due = s_due[at(n)];
            // Left over: the unit's step lies in another bucket, where it has its own entry.
            if ((static_cast<size_t>(std::max(due >> WHEEL_SHIFT, s_pos)) & (WHEEL - 1)) != slot &&
                (due >> WHEEL_SHIFT) >= s_pos)
                continue;
            if (due <= s_clock) {
                // A second entry of the same unit, met later in this pass, then finds nothing due
                // and cannot fire it again.
                s_due[at(n)] = kNone;
                fired.push_back(n);
            } else {
                // The last bucket reaches beyond the clock, so a step later in it has to stay.
                // Kept entries move up over the dropped ones in the same list.
                w[keep++] = n;
            }
        }
        w.resize(keep);
    }
    // The steps run after the wheel has been read and its position set, because step() files new
    // entries. Filed during the loop, they could enlarge the very list being walked.
    s_pos = std::max(s_pos, target);
    // Highest index first, as the whole store is walked.
    if (fired.size() > 1) std::sort(fired.begin(), fired.end(), std::greater<int32_t>());
    for (int32_t n : fired)
        step(n);
}

// Takes a unit past the routes whose time is used up, to a station's waiting list or out of the
// store. Ticks left over are carried on, so the size of the clock's jumps does not lose walking
// time.
void Traveler::step(int32_t n) {
    const int32_t di = m_swDI[at(n)];
    int32_t ft = exactFT(n);
    int leg = m_sbDTI[at(n)];
    int e = m_sbTRI[at(n)];
    if (isTrainLeg(n)) {
        if (ft < 0) return;
        const int32_t st = s_unit[at(n)].st;
        // With another station to ride to the unit waits here; the entry stays, as it names the
        // station it is standing at.
        if (s_unit[at(n)].nx >= 0 && Station::isValid(st)) {
            listAdd(st, n);
            setFT(n, WAITING);
            return;
        }
        // A train leg with nowhere to ride to is behind the unit already.
        e = Transfer::ENTRIES;
    }
    int typ = -1;
    const int16_t* r = legEntries(di, leg, typ);
    int32_t here = -1; // ticks of the route reached on the same walking leg
    // For routes of 6250 and 2500 ticks and a time of 7000, the first pass leaves 750 and moves on
    // one entry; the second finds 750 below 2500 and stops there.
    for (;;) {
        if (e < Transfer::ENTRIES && !entryEnd(r, e)) {
            const int32_t t = entryTime(r, typ, e);
            const int64_t lim = int64_t{std::max(t, 0)} * Route::TICKS;
            if (ft < lim) {
                if (typ != Transfer::TRAIN) here = static_cast<int32_t>(lim);
                break;
            }
            // What is left after the last route goes into the next leg as its starting time.
            ft = clamp32(ft - lim);
            e++;
            if (e < Transfer::ENTRIES && !entryEnd(r, e)) continue;
        }
        // The leg is walked: the next one starts in the next step.
        e = 0;
        leg++;
        if (leg >= Destination::LEGS || legEnd(di, leg)) {
            // Enough without remove(): a unit that gets here is neither on a train nor on a
            // waiting list.
            free(n);
            return;
        }
        break;
    }
    m_sbDTI[at(n)] = static_cast<int8_t>(leg);
    m_sbTRI[at(n)] = static_cast<int8_t>(e);
    if (here >= 0) {
        // What derive() and setFT() would do, known already.
        s_unit[at(n)] = Unit{};
        s_unit[at(n)].lim = here;
        m_sdwFT[at(n)] = ft;
        s_sync[at(n)] = s_clock;
        // The due time follows from the values at hand. It may be no later than one bucket from
        // now, and enqueue() then still files it for the next advance.
        s_due[at(n)] = s_clock + (int64_t{here} - ft);
        enqueue(n);
        return;
    }
    derive(n);
    // If the time carried over already covers the new leg's first route, the due time is in the
    // past and the next advance() takes it up.
    setFT(n, ft);
}

// ---- trains ----

void Traveler::forgetRecord(int32_t ti) {
    // A negative index drops what is known of the whole set of trains. Otherwise the train is
    // noted, and its record is read when refreshRecords() runs.
    if (ti < 0) {
        s_records.clear();
        s_formTrains.clear();
        s_dirty.clear();
        // The version goes up so that lists made by callingAt() from the old records are not used
        // again.
        s_recordsVersion++;
    } else {
        s_dirty.push_back(ti);
        // A record out of service is being made afresh: it is read again once it closes,
        // even if it comes out as long as before and from the same platform.
        if (at(ti) < s_records.size() && !Train::isService(ti)) {
            s_records[at(ti)].known = false;
            s_records[at(ti)].service = false;
        }
    }
}

// Enters the train under each form of the list or takes it out. s_formTrains is the reverse of the
// records: from a form to the trains that use it, each named once.
void Traveler::setForms(int32_t ti, const std::vector<int16_t>& forms, bool add) {
    for (int16_t fo : forms) {
        if (fo < 0) continue;
        if (s_formTrains.size() <= static_cast<size_t>(fo))
            s_formTrains.resize(static_cast<size_t>(fo) + 1);
        std::vector<int16_t>& l = s_formTrains[static_cast<size_t>(fo)];
        const auto it = std::find(l.begin(), l.end(), static_cast<int16_t>(ti));
        if (add && it == l.end()) l.push_back(static_cast<int16_t>(ti));
        if (!add && it != l.end()) {
            *it = l.back();
            l.pop_back();
        }
    }
}

// Returns what is kept of the train's timetable and reads it again when the short check fails. The
// reference holds until a call for a higher train index enlarges the store.
const Traveler::Record& Traveler::record(int32_t ti) {
    if (s_records.size() <= static_cast<size_t>(ti)) {
        // The slots created on the way to ti are still unread, so they are noted for
        // refreshRecords().
        for (size_t k = s_records.size(); k <= static_cast<size_t>(ti); k++)
            s_dirty.push_back(static_cast<int32_t>(k));
        s_records.resize(static_cast<size_t>(ti) + 1);
    }
    Record& r = s_records[at(ti)];
    // Records change only where forgetRecord is told; this catches one replaced all the same.
    if (r.known && r.size > 0 && Train::getDiaFo(ti, 0) == r.fo0 &&
        Train::getDiaLe(ti, r.size) < 0 && Train::getDiaLe(ti, r.size - 1) >= 0)
        return r;
    std::vector<int16_t> forms;
    const int32_t size = Train::getDiaSize(ti);
    for (int e = 0; e < size; e++) {
        const int16_t fo = static_cast<int16_t>(Train::getDiaFo(ti, e));
        // A form the train uses several times is listed once, in the order of its first use.
        if (std::find(forms.begin(), forms.end(), fo) == forms.end()) forms.push_back(fo);
    }
    // Compared before the new values are stored. A record that comes out the same leaves the
    // version alone, and the stations' lists stay in use.
    if (!r.seen || forms != r.forms || size != r.size) s_recordsVersion++;
    if (!r.seen || forms != r.forms) {
        // The old forms have to be taken out while r.forms still names them; otherwise the train
        // would stay listed where it no longer stops.
        setForms(ti, r.forms, false);
        setForms(ti, forms, true);
        r.forms = std::move(forms);
    }
    r.known = r.seen = true;
    r.service = Train::isService(ti);
    r.size = size;
    r.fo0 = static_cast<int16_t>(Train::getDiaFo(ti, 0));
    return r;
}

// Every train the index may not know as it is: new ones, and those told about.
void Traveler::refreshRecords() {
    // Asking for the last train makes room for those before it and notes them as dirty.
    if (s_records.size() < static_cast<size_t>(Train::size())) record(Train::size() - 1);
    // Both lists keep their room: a train is told about at every stop.
    static std::vector<int32_t> dirty;
    dirty.clear();
    // The list is taken away before it is worked through, so trains noted meanwhile go into the
    // emptied one.
    dirty.swap(s_dirty);
    std::sort(dirty.begin(), dirty.end());
    dirty.erase(std::unique(dirty.begin(), dirty.end()), dirty.end());
    // In service a record changes only by starting a test run afresh, which the glance of
    // record() sees; a test run may close into a cycle it does not.
    for (int32_t ti : dirty) {
        if (static_cast<size_t>(ti) >= s_records.size()) continue;
        // Forces a full reading for a train that was out of service when last read, even where the
        // short check would pass.
        if (!s_records[at(ti)].service) s_records[at(ti)].known = false;
        record(ti);
    }
}

uint64_t Traveler::getRecordsVersion() {
    // Refreshes first, so that changes noted but not yet read are already in the number returned.
    refreshRecords();
    return s_recordsVersion;
}

// Compares stations, not forms: two platforms of one station count alike.
bool Traveler::callsAt(const Record& r, int32_t st) {
    for (int16_t fo : r.forms)
        if (Form::getSt(fo) == st) return true;
    return false;
}

std::vector<std::pair<int32_t, int64_t>> Traveler::arrivalsFrom(int32_t n, int32_t fs) {
    std::vector<std::pair<int32_t, int64_t>> out;
    arrivalsInto(n, fs, out);
    return out;
}

// Fills out with the stations the train reaches after its next call at fs, each with the time of
// its first arrival. It stays empty when the train does not come to fs. With inService set the
// caller vouches for the service state, which is then not asked again.
void Traveler::arrivalsInto(int32_t n, int32_t fs, std::vector<std::pair<int32_t, int64_t>>& out,
                            bool inService) {
    out.clear();
    if (!inService && !Train::isService(n)) return;
    const size_t b = at(n) * Train::DIA;
    // The timetable is a ring: after the last used entry, marked by a negative m_aDiaLe in the one
    // behind it, comes entry 0.
    auto next = [&](int e) {
        const int f = e + 1;
        return f < 0 || f >= Train::DIA || Train::m_aDiaLe[b + static_cast<size_t>(f)] < 0 ? 0 : f;
    };
    auto station = [&](int e) { return Form::getSt(Train::m_aDiaFo[b + static_cast<size_t>(e)]); };
    const int cur = Train::m_DiaIdx[at(n)];
    if (cur < 0 || cur >= Train::DIA) return;
    // A train standing at a station can still be boarded there; a moving one offers its next stop
    // at the earliest.
    int e = Train::isStopStation(n) ? cur : next(cur);
    for (int steps = 0; station(e) != fs;) {
        e = next(e);
        // Back at the current entry without having met fs, or after more steps than the table has
        // entries, the search gives up.
        if (e == cur || ++steps > Train::DIA) return;
    }
    const int from = e;
    const int64_t arCur = Train::m_aDiaAr[b + static_cast<size_t>(cur)];
    int64_t added = 0;
    for (int steps = 0; steps <= Train::DIA; steps++) {
        e = next(e);
        // Passing the current entry begins another round, which lies getRotationDay() days later.
        if (e == cur) added += int64_t{Train::getRotationDay(n)} * Train::DAY_MS;
        if (e == from) return;
        const int32_t st = station(e);
        if (std::none_of(out.begin(), out.end(), [st](const auto& a) { return a.first == st; })) {
            // Times of day wrap at midnight: from 23:00 at the current entry to 01:00 the
            // difference is -22 hours, and one day added makes it 2.
            int64_t d = Train::m_aDiaAr[b + static_cast<size_t>(e)] - arCur;
            while (d < 0)
                d += Train::DAY_MS;
            out.emplace_back(st, Train::m_lLastMS[at(n)] + d + added);
        }
        // Once the train is at fs again, a later stop can be reached by boarding then, so the walk
        // ends.
        if (st == fs) return;
    }
    return;
}

// Lists the trains with a form at station st, highest index first. The list is kept until the
// records' version or the forms' stations change; refreshRecords() should run before, as this does
// not look at the trains itself.
const std::vector<int32_t>& Traveler::callingAt(int32_t st) {
    if (s_formSt != Form::m_st) {
        // A form that moved to another station may affect several lists, so they are dropped
        // together.
        s_calling.clear();
        s_formSt = Form::m_st;
    }
    if (s_calling.size() <= at(st)) s_calling.resize(at(st) + 1);
    Calling& c = s_calling[at(st)];
    if (c.known && c.version == s_recordsVersion) return c.trains;
    c.trains.clear();
    for (int32_t fo = 0; fo < Form::size(); fo++)
        if (Form::m_st[at(fo)] == st && static_cast<size_t>(fo) < s_formTrains.size())
            c.trains.insert(c.trains.end(), s_formTrains[at(fo)].begin(),
                            s_formTrains[at(fo)].end());
    std::sort(c.trains.begin(), c.trains.end(), std::greater<int32_t>());
    // A train that uses two platforms of the station came in through both forms.
    c.trains.erase(std::unique(c.trains.begin(), c.trains.end()), c.trains.end());
    c.known = true;
    c.version = s_recordsVersion;
    return c.trains;
}

// Train::searchFirstArrive(fs, ts) over the trains that call at fs, each asked once a stop
// for every station it reaches from there (highest index first; on equal times it wins).
int32_t Traveler::firstArrive(int32_t ts, const std::vector<int32_t>& trains,
                              const std::vector<std::vector<std::pair<int32_t, int64_t>>>& arr) {
    int32_t best = -1;
    int64_t bt = 0;
    for (size_t k = 0; k < trains.size(); k++)
        for (const auto& a : arr[k])
            if (a.first == ts) {
                // With the trains in descending order, the strict comparison leaves an equal time
                // with the higher index, found first.
                if (a.second > 0 && (best < 0 || a.second < bt)) {
                    best = trains[k];
                    bt = a.second;
                }
                break;
            }
    return best;
}

// ---- waiting lists ----

std::vector<Traveler::WaitEntry>& Traveler::waitGroup(WaitCopy& c, int32_t nx) {
    // Groups waiting units by their next station, so that one lookup serves a whole group. The
    // reference returned is good until another group is added.
    for (WaitGroup& g : c.groups)
        if (g.nx == nx) return g.units;
    c.groups.push_back({nx, {}});
    return c.groups.back().units;
}

// The list of st taken again; false when it holds an entry of a unit not waiting there, or
// one unit twice.
bool Traveler::copyWaiting(int32_t st, WaitCopy& c) {
    // Stays 0 until the copy is complete, so giving up halfway leaves one that is not used.
    c.gen = 0;
    for (WaitGroup& g : c.groups)
        g.units.clear();
    static std::vector<uint32_t> seen;
    static uint32_t stamp = 0;
    if (seen.size() < at(size())) seen.resize(at(size()), 0);
    // A unit counts as seen when it bears this call's stamp, which saves clearing the table each
    // time. When the stamp wraps to 0, old marks could look current, so the table is cleared then.
    if (++stamp == 0) {
        std::fill(seen.begin(), seen.end(), 0);
        stamp = 1;
    }
    const WaitingRide& wr = Station::m_wrT[at(st)];
    const std::vector<int16_t>& list = wr.m_swT;
    // Slots are kept in 16 bits, which reaches 65536 entries, 0 to 65535.
    if (list.size() > size_t{UINT16_MAX} + 1) return false;
    for (size_t k = 0; k < list.size(); k++) {
        const int16_t u = list[k];
        if (u < 0) continue;
        if (u >= size() || !waiting(u) || s_unit[at(u)].st != st || seen[at(u)] == stamp)
            return false;
        // Marks the unit, so a second entry of it fails the test above.
        seen[at(u)] = stamp;
        waitGroup(c, s_unit[at(u)].nx).push_back({u, static_cast<uint16_t>(k)});
    }
    // Ties the copy to this state of the list; waitCopy() compares the two numbers.
    c.gen = wr.getGeneration();
    return true;
}

// The copy of st's list, null when the list has to be read as it is.
Traveler::WaitCopy* Traveler::waitCopy(int32_t st) {
    if (s_waiting.size() < at(Station::size())) s_waiting.resize(at(Station::size()));
    WaitCopy& c = s_waiting[at(st)];
    // The same generation means that the list has not been changed since the copy was made or last
    // updated.
    if (c.gen != 0 && c.gen == Station::m_wrT[at(st)].getGeneration()) return &c;
    return copyWaiting(st, c) ? &c : nullptr;
}

// Station::addWaitingRide, keeping the station's copy.
void Traveler::listAdd(int32_t st, int32_t u) {
    if (!Station::isValid(st)) return;
    WaitingRide& wr = Station::m_wrT[at(st)];
    WaitCopy* c = at(st) < s_waiting.size() ? &s_waiting[at(st)] : nullptr;
    // Asked before the unit is added, because the list's generation is read again afterwards and
    // would no longer match the copy.
    const bool kept = c && c->gen != 0 && c->gen == wr.getGeneration();
    const int32_t slot = wr.addTraveler(u);
    if (!kept || slot > UINT16_MAX) {
        if (c) c->gen = 0;
        return;
    }
    // Adding the same unit to the copy saves reading the whole list again at the next train. A
    // copy that was already out of date is left for waitCopy() instead.
    waitGroup(*c, s_unit[at(u)].nx)
        .push_back({static_cast<int16_t>(u), static_cast<uint16_t>(slot)});
    c->gen = wr.getGeneration();
}

// Works the derived data out again and compares it with what is kept: the units' copies, the
// walkers' due times, the lists of calling trains and the waiting copies. It returns false at the
// first difference.
bool Traveler::isBookkeepingSound() {
    ensure();
    refreshRecords();
    // What each unit keeps of its destination, and the step of a unit on foot.
    for (int32_t n = 0; n < size(); n++) {
        if (!isValid(n)) continue;
        const Unit kept = s_unit[at(n)];
        derive(n);
        const Unit fresh = s_unit[at(n)];
        // The kept value goes back before the comparison, so the check does not repair what it is
        // meant to find.
        s_unit[at(n)] = kept;
        if (kept.st != fresh.st || kept.nx != fresh.nx || kept.lim != fresh.lim) return false;
        if (!isTrainLeg(n) && s_due[at(n)] != s_sync[at(n)] + (int64_t{kept.lim} - m_sdwFT[at(n)]))
            return false;
    }
    if (s_formSt == Form::m_st)
        for (size_t st = 0; st < s_calling.size(); st++) {
            // A copy, because callingAt() rewrites the kept list once known is cleared.
            const Calling c = s_calling[st];
            if (!c.known || c.version != s_recordsVersion) continue;
            s_calling[st].known = false;
            if (callingAt(static_cast<int32_t>(st)) != c.trains) return false;
        }
    for (size_t st = 0; st < s_waiting.size(); st++) {
        const WaitCopy& c = s_waiting[st];
        // A copy whose generation has passed is not in use and may differ from the list.
        if (c.gen == 0 || st >= Station::m_wrT.size() ||
            c.gen != Station::m_wrT[st].getGeneration())
            continue;
        WaitCopy fresh;
        if (!copyWaiting(static_cast<int32_t>(st), fresh)) return false;
        // Brings both copies into one order by slot, since groups and units may have been added in
        // a different sequence.
        auto flat = [](const WaitCopy& w) {
            std::vector<std::pair<int32_t, std::pair<int32_t, int32_t>>> v;
            for (const WaitGroup& g : w.groups)
                for (const WaitEntry& e : g.units)
                    v.push_back({e.slot, {e.u, g.nx}});
            std::sort(v.begin(), v.end());
            return v;
        };
        if (flat(c) != flat(fresh)) return false;
    }
    return true;
}

// ---- records ----

std::vector<int32_t> Traveler::takeTrain(int32_t ti) {
    int32_t r[3];
    takeTrain(ti, r);
    return {r[0], r[1], r[2]};
}

// Boards the units at the station of the train's next form for which this train is the first to
// reach their next station. r[0] receives the persons boarded; r[1] and r[2] split those at the
// first station of their train leg by whether the trip began at a house. The station's list, its
// copy, the train's count and the rider list change together.
void Traveler::takeTrain(int32_t ti, int32_t r[3]) {
    ensure();
    r[0] = r[1] = r[2] = 0;
    if (!Train::isValid(ti)) return;
    const int32_t st = Form::getSt(Train::m_NF[at(ti)]);
    if (!Station::isValid(st)) return;
    WaitingRide& wr = Station::m_wrT[at(st)];
    // The waiting units, highest first, each with the last slot of the list that names it,
    // read from the list itself when its copy cannot be used.
    static std::vector<std::pair<int32_t, int32_t>> waitingHere;
    auto readList = [&]() {
        waitingHere.clear();
        const std::vector<int16_t>& list = wr.m_swT;
        for (size_t k = 0; k < list.size(); k++) {
            const int16_t u = list[k];
            if (u >= 0 && u < size() && waiting(u) && s_unit[at(u)].st == st)
                waitingHere.emplace_back(u, static_cast<int32_t>(k));
        }
        // In descending order the highest slot of a unit comes first among its entries, and that
        // is the one the next step keeps.
        std::sort(waitingHere.begin(), waitingHere.end(), std::greater<>());
        waitingHere.erase(
            std::unique(waitingHere.begin(), waitingHere.end(),
                        [](const auto& a, const auto& b) { return a.first == b.first; }),
            waitingHere.end());
    };
    WaitCopy* copy = waitCopy(st);
    if (copy) {
        bool any = false;
        for (const WaitGroup& g : copy->groups)
            any = any || !g.units.empty();
        // Returns before the trains are looked at, the costly part, when nobody is waiting.
        if (!any) return;
    } else {
        readList();
        if (waitingHere.empty()) return;
    }

    // Lives to the end of the method, so the arrivals below are worked out with the train at its
    // platform.
    const StandingAtPlatform standing(ti);
    // One stop asks the same question for many units: each next station is looked up once,
    // among the trains that call here.
    refreshRecords();
    static std::vector<int32_t> calling;
    // Copied, because the trains not wanted now are struck out below while the station's kept list
    // has to stay whole.
    calling = callingAt(st);
    calling.erase(std::remove_if(calling.begin(), calling.end(),
                                 [st](int32_t n) {
                                     return n >= Train::size() || !Train::isService(n) ||
                                            !callsAt(record(n), st);
                                 }),
                  calling.end());
    static std::vector<std::vector<std::pair<int32_t, int64_t>>> arr;
    if (arr.size() < calling.size()) arr.resize(calling.size());
    // arr runs parallel to calling: entry k belongs to train calling[k]. It may be longer from an
    // earlier stop, so its own size must not be used as the bound.
    for (size_t k = 0; k < calling.size(); k++)
        arrivalsInto(calling[k], st, arr[k], true);
    // The units whose quickest train this is, highest first, and their slots.
    static std::vector<std::pair<int32_t, int32_t>> mine;
    mine.clear();
    static std::vector<size_t> chosen; // the groups boarding
    chosen.clear();
    if (copy) {
        // The copy holds only distinct units waiting here; one that changed unseen sends the
        // stop back to the list.
        bool sound = true;
        for (size_t k = 0; k < copy->groups.size() && sound; k++) {
            const WaitGroup& g = copy->groups[k];
            // One answer decides for the whole group, as its units share the next station.
            if (g.nx < 0 || g.units.empty() || firstArrive(g.nx, calling, arr) != ti) continue;
            chosen.push_back(k);
            for (const WaitEntry& e : g.units) {
                sound =
                    sound && waiting(e.u) && s_unit[at(e.u)].st == st && s_unit[at(e.u)].nx == g.nx;
                mine.emplace_back(e.u, e.slot);
            }
        }
        std::sort(mine.begin(), mine.end(), std::greater<>());
        // Sorted, two entries of one unit lie side by side, so neighbours are enough to compare.
        for (size_t q = 1; q < mine.size() && sound; q++)
            sound = mine[q - 1].first != mine[q].first;
        if (!sound) {
            // The copy is given up for this stop and for later ones, and the choice made from it
            // is dropped with it.
            copy->gen = 0;
            copy = nullptr;
            mine.clear();
            readList();
        }
    }
    if (!copy) {
        // The quickest train to each next station, per station: -2 not looked up yet.
        static std::vector<int32_t> first;
        static std::vector<int32_t> asked;
        // The table keeps its size between stops; the entries asked are set back to -2 below, so
        // no answer outlives the stop it was made for.
        if (first.size() < static_cast<size_t>(Station::size()))
            first.resize(static_cast<size_t>(Station::size()), -2);
        for (const auto& [u, slot] : waitingHere) {
            const int32_t nx = s_unit[at(u)].nx;
            if (nx < 0) continue;
            int32_t best;
            if (static_cast<size_t>(nx) < first.size()) {
                if (first[at(nx)] == -2) {
                    first[at(nx)] = firstArrive(nx, calling, arr);
                    asked.push_back(nx);
                }
                best = first[at(nx)];
            } else {
                best = firstArrive(nx, calling, arr);
            }
            if (best == ti) mine.emplace_back(u, slot);
        }
        for (int32_t nx : asked)
            first[at(nx)] = -2;
        asked.clear();
    }
    // Highest index first, as the whole store is walked.
    static std::vector<std::pair<int32_t, int32_t>> clones; // and their slots
    clones.clear();
    bool boarded = false;
    for (const auto& [u, slot] : mine) {
        const int32_t di = m_swDI[at(u)];
        const int e = m_sbTRI[at(u)];
        const int32_t p = m_swNP[at(u)];
        // The train takes as many as it has room for. With none taken it is full, and the units
        // further down stay waiting.
        const int32_t k = Train::addPassenger(ti, p);
        if (k <= 0) break;
        // Of a unit of 30 with room for 12, the unit itself boards with 12 and a clone of 18 goes
        // on waiting. The clone is made first, while the unit's state still says waiting.
        if (k < p) {
            const int32_t c = createClone(u, p - k);
            if (c < 0) {
                // Without a slot for those left behind the unit cannot be split, so the places
                // just taken are given back.
                Train::removePassenger(ti, k);
                break;
            }
            clones.push_back({c, wr.addTraveler(c)});
            m_swNP[at(u)] = static_cast<int16_t>(k);
        }
        // The slot found above still names the unit: a clone only fills a free slot.
        const size_t sl = static_cast<size_t>(slot);
        if (sl < wr.m_swT.size() && wr.m_swT[sl] == u)
            wr.clearEntry(sl);
        else
            wr.delTraveler(u);
        boarded = true;
        // From boarding on, the entry names the station being ridden to; trainGetOff() compares it
        // with the station reached.
        m_sbTRI[at(u)] = static_cast<int8_t>(e + 1);
        // What derive() and setFT() would do for a unit staying on its train leg, without
        // the calls; anything else goes the long way.
        int typ = -1;
        const int16_t* re = legEntries(di, m_sbDTI[at(u)], typ);
        // Train 0 is stored as -1 and train 7 as -8, so a rider's value is negative and step()
        // leaves it alone.
        m_sdwFT[at(u)] = -1 - ti;
        s_sync[at(u)] = s_clock;
        if (re && typ == Transfer::TRAIN) {
            Unit& un = s_unit[at(u)];
            un.lim = TRAIN_LEG;
            un.st = static_cast<int16_t>(entryStation(re, typ, e + 1));
            un.nx = static_cast<int16_t>(entryStation(re, typ, e + 2));
            s_due[at(u)] = kNone;
        } else {
            derive(u);
            schedule(u);
        }
        addRider(ti, u);
        r[0] += k;
        // Entry 0 is the first station of a train leg. Persons changing trains further along are
        // in r[0] but in neither part.
        if (e == 0) r[Map::isHouse(Destination::getTypeStart(di)) ? 1 : 2] += k;
    }
    if (copy && (boarded || !clones.empty())) {
        // Those who boarded left their slots (a clone may have taken one since).
        for (size_t k : chosen) {
            std::vector<WaitEntry>& g = copy->groups[k].units;
            // Must run before the clones are added: a clone may sit in a slot that a boarded unit
            // has left, and the comparison by unit tells them apart.
            g.erase(std::remove_if(g.begin(), g.end(),
                                   [&](const WaitEntry& e) { return wr.m_swT[at(e.slot)] != e.u; }),
                    g.end());
        }
        // Read after the last change to the list, so the next stop finds the updated copy valid.
        copy->gen = wr.getGeneration();
        for (const auto& [c, slot] : clones) {
            // Such a slot does not fit the copy's 16 bits, so the copy is marked for a fresh
            // reading.
            if (slot > UINT16_MAX) copy->gen = 0;
            waitGroup(*copy, s_unit[at(c)].nx)
                .push_back({static_cast<int16_t>(c), static_cast<uint16_t>(slot)});
        }
    }
}

std::vector<int32_t> Traveler::trainGetOff(int32_t ti, int32_t st) {
    int32_t r[3];
    trainGetOff(ti, st, r);
    return {r[0], r[1], r[2]};
}

// Lets off the riders whose current entry is station st. r[0] receives the persons leaving the
// train; r[1] and r[2] split those whose train leg ends here by whether the trip goes to a house.
// Those who change trains are in r[0] alone.
void Traveler::trainGetOff(int32_t ti, int32_t st, int32_t r[3]) {
    ensure();
    r[0] = r[1] = r[2] = 0;
    if (ti < 0 || static_cast<size_t>(ti) >= s_riders.size()) return;
    static std::vector<int32_t> off;
    off.clear();
    // The riders who stay, in one pass.
    std::vector<int16_t>& riders = s_riders[at(ti)];
    size_t keep = 0;
    for (int16_t u : riders) {
        // The station is the one set at boarding, so a rider bound for a later stop stays in the
        // list.
        if (isValid(u) && riding(u) == ti && s_unit[at(u)].st == st)
            off.push_back(u);
        else
            riders[keep++] = u;
    }
    // Those getting off are out of the rider list before they are handled, so delRider() is not
    // needed for them.
    riders.resize(keep);
    std::sort(off.begin(), off.end(), std::greater<int32_t>());
    off.erase(std::unique(off.begin(), off.end()), off.end());
    for (int32_t u : off) {
        const int32_t di = m_swDI[at(u)];
        const int leg = m_sbDTI[at(u)];
        const int32_t p = m_swNP[at(u)];
        Train::removePassenger(ti, p);
        r[0] += p;
        // A further station on the leg means a change of trains. The entry already names this
        // station, so the unit can wait without being moved on.
        if (s_unit[at(u)].nx >= 0) {
            // setFT() for a unit on a train leg, which is never due while it waits.
            m_sdwFT[at(u)] = WAITING;
            s_sync[at(u)] = s_clock;
            s_due[at(u)] = kNone;
            listAdd(st, u);
            continue;
        }
        r[Map::isHouse(Destination::getTypeEnd(di)) ? 1 : 2] += p;
        if (leg + 1 >= Destination::LEGS || Destination::isEndTransfer(di, leg + 1)) {
            // The train's count and the rider list were settled above, so the slot can be cleared
            // directly.
            free(u);
            continue;
        }
        m_sbDTI[at(u)] = static_cast<int8_t>(leg + 1);
        m_sbTRI[at(u)] = 0;
        derive(u);
        // The walk after the train starts at zero ticks, and its first step is scheduled from the
        // present clock.
        setFT(u, 0);
    }
}

void Traveler::setTrainNonPlacement(int32_t ti) {
    ensure();
    if (ti >= 0 && static_cast<size_t>(ti) < s_riders.size()) {
        // A copy, because remove() takes units out of the very list being walked.
        const std::vector<int16_t> riders = s_riders[at(ti)];
        for (int16_t u : riders)
            if (getTrain(u) == ti) remove(u);
        s_riders[at(ti)].clear();
    }
    // Comes after the riders are gone, so their persons are taken off the count while the train is
    // still placed.
    Train::setNonPlacement(ti);
}

void Traveler::setTrainNonPlacement_Rail(int32_t rn) {
    if (rn < 0) return;
    // Both sides of the comparison are masked, so the bits outside Rail::MASK make no difference
    // to the match.
    rn &= Rail::MASK;
    for (int32_t ti = 0; ti < Train::size(); ti++) {
        if (!Train::isArrange(ti)) continue;
        for (int32_t c : Train_rs::getAllRS(Train::m_rs[at(ti)])) {
            const size_t p = static_cast<size_t>(c) * 2;
            if (Train_rs::m_ari[p] >= 0 && ((Train_rs::m_ari[p] & Rail::MASK) == rn ||
                                            (Train_rs::m_ari[p + 1] & Rail::MASK) == rn)) {
                setTrainNonPlacement(ti);
                // One car on the rail is enough to take the whole train off, and its cars need not
                // be looked at further.
                break;
            }
        }
    }
}

void Traveler::setTrainNonPlacement_Rail(const std::vector<int32_t>& list) {
    // The list comes in groups of five numbers, of which the first is the rail.
    for (size_t i = 0; i < list.size(); i += 5)
        setTrainNonPlacement_Rail(list[i]);
}

void Traveler::setTrainNonPlacement_RZYX(int32_t rz, int32_t ry, int32_t rx) {
    for (int32_t r : Rail::getAll_RZYX(rz, ry, rx))
        setTrainNonPlacement_Rail(r);
}

// ---- removals ----

void Traveler::remove_Station(int32_t si) {
    // Works from the inside out: the train legs through the station, the destinations that use
    // those legs, then the units on such trips. Each step needs the indices the one before has
    // freed, so nothing may be added in between.
    const std::vector<int32_t> legs = Transfer::remove_Station(si);
    if (legs.empty()) return;
    const std::vector<int32_t> dests = Destination::remove_Transfer(legs);
    if (dests.empty()) return;
    // A ring that kept a gone destination would send its people on whatever trip takes the
    // slot next.
    std::vector<uint8_t> gone(static_cast<size_t>(Destination::size()), 0);
    for (int32_t d : dests)
        gone[static_cast<size_t>(d)] = 1;
    // Clears the entries in both rings before the units go; an entry with another destination is
    // left as it is.
    for (std::vector<int16_t>* ring : {&Block::m_swaDH, &Block::m_swaDO})
        for (int16_t& e : *ring)
            if (e >= 0 && static_cast<size_t>(e) < gone.size() && gone[static_cast<size_t>(e)])
                e = -1;
    remove_Destination(dests);
}

void Traveler::remove_Destination(const std::vector<int32_t>& da) {
    ensure();
    if (da.empty()) return;
    const int32_t top = *std::max_element(da.begin(), da.end());
    if (top < 0) return;
    // A table of marks up to the highest index listed makes the test for each unit a single
    // lookup, however long the list is.
    std::vector<uint8_t> gone(static_cast<size_t>(top) + 1, 0);
    for (int32_t d : da)
        if (d >= 0) gone[static_cast<size_t>(d)] = 1;
    // Runs downwards through the slots; remove() frees them without moving others, so no unit is
    // missed.
    for (int32_t n = size() - 1; n >= 0; n--) {
        const int16_t d = m_swDI[at(n)];
        if (d >= 0 && d <= top && gone[static_cast<size_t>(d)]) remove(n);
    }
}

bool Traveler::isUseDestination(int32_t di) {
    if (di < 0) return false;
    for (int16_t d : m_swDI)
        if (d == di) return true;
    return false;
}

void Traveler::renewStationWaitingRide() {
    ensure();
    rebuild(); // the arrays are taken as exact
    // The old lists are emptied before the units are entered again, or a unit would appear twice.
    // The list and its copy are then made from the units' own state.
    Station::clearWaitingRide();
    for (int32_t n = 0; n < size(); n++)
        if (isWaiting(n)) Station::addWaitingRide(getStationIndex(n), n);
}

void Traveler::renewTrainPassenger() {
    ensure();
    forgetRecord(-1);
    Train::clearPassenger();
    for (int32_t n = 0; n < size(); n++) {
        const int32_t ti = getTrain(n);
        // Added directly: Train::addPassenger() may take fewer than it is given, and here the
        // riders are already on board.
        if (Train::isValid(ti)) Train::m_iPassenger[at(ti)] += m_swNP[at(n)];
    }
}

// ---- queries ----

bool Traveler::isStart(int32_t n) {
    // A unit that waits or rides has a negative value, so this holds for those on foot and for one
    // that has reached a train leg but is not yet on a list.
    return isValid(n) && getFT(n) >= 0;
}

int32_t Traveler::getTrain(int32_t n) {
    ensure();
    return riding(n);
}

bool Traveler::isWaiting(int32_t n) {
    ensure();
    return waiting(n);
}

// Looks at the leg the unit is on now; i counts the entries of that leg, not of the whole trip.
int32_t Traveler::getRoute(int32_t n, int i) {
    return isValid(n) ? Destination::getRoute(m_swDI[at(n)], m_sbDTI[at(n)], i) : -1;
}

int32_t Traveler::getRouteEnd(int32_t n) {
    return isValid(n) ? Destination::getRouteEnd(m_swDI[at(n)], m_sbDTI[at(n)]) : -1;
}

int32_t Traveler::getTransferIndex(int32_t n) {
    return isValid(n) ? Destination::getTI(m_swDI[at(n)], m_sbDTI[at(n)]) : -1;
}

int32_t Traveler::getTransferEnd(int32_t n) {
    return isValid(n) ? Destination::getTIEnd(m_swDI[at(n)]) : -1;
}

int Traveler::getTypeStart(int32_t n) {
    return isValid(n) ? Destination::getTypeStart(m_swDI[at(n)]) : -1;
}

int Traveler::getTypeEnd(int32_t n) {
    return isValid(n) ? Destination::getTypeEnd(m_swDI[at(n)]) : -1;
}

// For a waiting unit this is where it stands, for a riding one the station it gets off at next,
// because boarding moves the entry on by one.
int32_t Traveler::getStationIndex(int32_t n) {
    if (!isValid(n)) return -1;
    return Destination::getStationIndex(m_swDI[at(n)], m_sbDTI[at(n)], m_sbTRI[at(n)]);
}

int32_t Traveler::getStationIndexEnd(int32_t n) {
    // On foot there is no station to ride to, so the answer is -1 even if a later leg goes by
    // train.
    if (!isValid(n) || !isTrainLeg(n)) return -1;
    const int32_t t = getTransferIndex(n);
    const int32_t e = Transfer::getRIEnd(t);
    return e >= Transfer::STATION ? e - Transfer::STATION : -1;
}

J_String Traveler::getStationName(int32_t n) {
    return Station::getName(getStationIndex(n));
}

J_String Traveler::getStationNameEnd(int32_t n) {
    return Station::getName(getStationIndexEnd(n));
}

std::vector<int32_t> Traveler::getRYX(int32_t n) {
    if (!isValid(n)) return {};
    const int32_t ti = getTrain(n);
    // A rider is where its train is; with the train not on the map there is no position, and the
    // result is empty.
    if (ti >= 0) return Train::isArrange(ti) ? Train::getRCYX(ti, 0) : std::vector<int32_t>{};
    if (isTrainLeg(n)) {
        const int32_t st = getStationIndex(n);
        if (!Station::isValid(st)) return {};
        // Half a mesh added to the corner gives the middle of the station's reference mesh.
        return {Station::m_y[at(st)] * Map::m_ms + Map::m_ms / 2,
                Station::m_x[at(st)] * Map::m_ms + Map::m_ms / 2};
    }
    // A time below zero counts as the start of the route. The result is empty when the entry names
    // no valid route.
    return Route::getRYX(getRoute(n, m_sbTRI[at(n)]), std::max(getFT(n), 0));
}

std::vector<float> Traveler::getRYXf(int32_t n) {
    if (!isValid(n)) return {};
    const int32_t ti = getTrain(n);
    // A rider of a train that is not placed falls through to getRYX() below, which gives an empty
    // result for it.
    if (ti >= 0 && Train::isArrange(ti)) return {Train::getRCYf(ti, 0), Train::getRCXf(ti, 0)};
    if (isTrainLeg(n)) {
        const std::vector<int32_t> p = getRYX(n);
        if (p.empty()) return {};
        return {static_cast<float>(p[0]), static_cast<float>(p[1])};
    }
    return Route::getRYXf(getRoute(n, m_sbTRI[at(n)]), std::max(getFT(n), 0));
}

int Traveler::getAngle(int32_t n) {
    if (!isValid(n)) return -1;
    const int32_t ti = getTrain(n);
    if (ti >= 0) return Train::isArrange(ti) ? Train::getAngleYX360(ti, 0) : -1;
    // A waiting unit faces no direction of its own and gets 0; -1 is kept for a unit without a
    // valid place.
    if (isTrainLeg(n)) return 0;
    return Route::getAngle(getRoute(n, m_sbTRI[at(n)]));
}

float Traveler::getAngleZ(int32_t n) {
    const int32_t ti = getTrain(n);
    return ti >= 0 && Train::isArrange(ti) ? Train::getAngleZ(ti, 0) : 0.0f;
}

std::vector<int32_t> Traveler::searchIndex(int32_t y, int32_t x, int32_t s) {
    std::vector<int32_t> out;
    for (int32_t n = 0; n < size(); n++) {
        if (!isStart(n)) continue;
        const std::vector<int32_t> p = getRYX(n);
        // The area is a square reaching s to each side of the point, edges included. Units without
        // a position are passed over.
        if (p.size() == 2 && std::abs(p[0] - y) <= s && std::abs(p[1] - x) <= s) out.push_back(n);
    }
    return out;
}

// Adds up persons by the last station of the current train leg, as a flat list of station and
// persons. Units of 20 and 7 for station 3 and one of 10 for station 5 give 3, 27, 5, 10.
std::vector<int32_t> Traveler::group(const std::vector<int32_t>& units, bool sort) {
    std::vector<int32_t> pairs;
    for (int32_t u : units) {
        const int32_t st = getStationIndexEnd(u);
        size_t k = 0;
        while (k < pairs.size() && pairs[k] != st)
            k += 2;
        if (k < pairs.size())
            pairs[k + 1] += m_swNP[at(u)];
        else
            pairs.insert(pairs.end(), {st, m_swNP[at(u)]});
    }
    return sort ? PkJLib::sortAry(pairs, 2, 1, true) : pairs;
}

std::vector<int32_t> Traveler::getTakeTrainList(int32_t ti) {
    ensure();
    std::vector<int32_t> out;
    if (ti < 0 || static_cast<size_t>(ti) >= s_riders.size()) return out;
    // The rider list may hold a unit that is no longer on this train, so each one is asked again.
    for (int16_t u : s_riders[at(ti)])
        if (getTrain(u) == ti) out.push_back(u);
    // Sorted because removals leave the rider list in no fixed order.
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<int32_t> Traveler::getPassengerList(int32_t ti) {
    return group(getTakeTrainList(ti), false);
}

std::vector<int32_t> Traveler::getPassengerListSort(int32_t ti) {
    return group(getTakeTrainList(ti), true);
}

std::vector<int32_t> Traveler::getStationWaitingList(int32_t si) {
    std::vector<int32_t> units;
    if (Station::isValid(si))
        for (int16_t u : Station::m_wrT[at(si)].m_swT)
            if (u >= 0 && isWaiting(u) && getStationIndex(u) == si) units.push_back(u);
    std::sort(units.begin(), units.end());
    // A unit listed twice would otherwise have its persons counted twice.
    units.erase(std::unique(units.begin(), units.end()), units.end());
    return group(units, true);
}

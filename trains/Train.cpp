/*
 * Buys, places, names, loads and sells trains held in parallel arrays that share one slot index,
 * while the cars live in Train_rs and the hold on a block section in Heisoku. A slot goes from
 * free (m_n is -1) to bought but off the track (m_NF is NF_NOT_PLACED) to placed; add, setRail,
 * setNonPlacement and sell make these moves and keep the three stores in step. A train is
 * therefore bought before it can be placed, and leaves the track before its cars are removed.
 */
#include "trains/Train.h"

#include "rail/Heisoku.h"
#include "rail/Rail.h"
#include "rail/Station.h"
#include "runtime/MainCanvasText.h"
#include "runtime/Sub.h"
#include "trains/Train_rs.h"
#include "world/Map.h"

#include <algorithm>

// Indexed by type like m_swSpecSpeed, which is longer: types 5 to 11 have a speed but no name, so
// add refuses them before it reads a name.
const char* const Train::m_sSpecName[SPEC_NAMES] = {"超低速", "低速", "中速", "高速", "超高速"};
const int16_t Train::m_swSpecSpeed[SPEC_SPEEDS] = {20,  30,  40,  60,  120, 160,
                                                   200, 250, 300, 360, 430, 500};
int32_t Train::m_BuyColor[SPEC_SPEEDS] = {};
int32_t Train::m_max = 1000;
// At 1000, getAcceleration works with 1000 / 125 = 8 and returns 8 * 8 * 2 = 128.
int32_t Train::m_timesc = 1000;

// One entry per slot, except that the m_aDia arrays hold DIA entries and m_sName holds NAME_BYTES
// for each. A new array has to be added to resize too, or the slot index runs past its end.
std::vector<int16_t> Train::m_n;
std::vector<int8_t> Train::m_rc;
std::vector<int16_t> Train::m_rs;
std::vector<int16_t> Train::m_re;
std::vector<int16_t> Train::m_NF;
std::vector<int64_t> Train::m_NP;
std::vector<int8_t> Train::m_di;
std::vector<int32_t> Train::m_SP;
std::vector<int8_t> Train::m_ac;
std::vector<int64_t> Train::m_lLastMS;
std::vector<int8_t> Train::m_Typ;
std::vector<int32_t> Train::m_Clr;
std::vector<int64_t> Train::m_IncomeD;
std::vector<int64_t> Train::m_IncomeM;
std::vector<int64_t> Train::m_IncomeY;
std::vector<int16_t> Train::m_DiaIdx;
std::vector<int16_t> Train::m_aDiaFo;
std::vector<int32_t> Train::m_aDiaAr;
std::vector<int32_t> Train::m_aDiaLe;
std::vector<int8_t> Train::m_sName;
std::vector<int32_t> Train::m_iPassenger;
std::vector<int32_t> Train::m_iNextCount;

namespace {
size_t at(int n) {
    return static_cast<size_t>(n);
}
} // namespace

// ---- train types ----

int64_t Train::getPrice(int t) {
    if (t < 0 || t >= SPEC_SPEEDS) return 0;
    // The speeds in the table are multiples of 5, so this division is exact: type 0 passes 20 / 5
    // = 4, type 11 passes 100.
    return Sub::pow_2_8(m_swSpecSpeed[t] / 5) * 10000 / 256000 * 2500;
}

// ---- store ----

bool Train::resize(int32_t n) {
    if (n < 0 || n > 32767) return false;
    const size_t s = at(n);
    // Slots that stay keep their data, and new ones start free and off the track. Shrinking drops
    // the tail here but does not touch the cars in Train_rs.
    m_n.resize(s, -1);
    m_rc.resize(s, 0);
    m_rs.resize(s, -1);
    m_re.resize(s, -1);
    m_NF.resize(s, NF_NOT_PLACED);
    m_NP.resize(s, 0);
    m_di.resize(s, 0);
    m_SP.resize(s, 0);
    m_ac.resize(s, 0);
    m_lLastMS.resize(s, 0);
    m_Typ.resize(s, 0);
    m_Clr.resize(s, 0);
    m_IncomeD.resize(s, 0);
    m_IncomeM.resize(s, 0);
    m_IncomeY.resize(s, 0);
    m_DiaIdx.resize(s, -1);
    m_aDiaFo.resize(s * DIA, -1);
    m_aDiaAr.resize(s * DIA, -2);
    m_aDiaLe.resize(s * DIA, -2);
    m_sName.resize(s * NAME_BYTES, 0);
    m_iPassenger.resize(s, 0);
    m_iNextCount.resize(s, 0);
    return true;
}

void Train::resizeAuto(int32_t n) {
    if (n > size()) resize(n);
}

void Train::resizeDia() {
    const size_t s = at(size());
    // Calling resize with the unchanged count fills the short arrays up with their empty values
    // and leaves the loaded entries alone.
    if (m_aDiaFo.size() < s * DIA || m_aDiaAr.size() < s * DIA || m_aDiaLe.size() < s * DIA ||
        m_sName.size() < s * NAME_BYTES || m_DiaIdx.size() < s)
        resize(size());
}

void Train::init() {
    resize(0);
    // Three bytes per type, each within 0 to 255: type 5 gives 127, 153 and 170, that is 0x7F99AA.
    for (int i = 0; i < SPEC_SPEEDS; i++)
        m_BuyColor[i] = ((i / 4) * 255 / 2) << 16 | ((i / 2 % 2) * 102 + 153) << 8 |
                        ((i % 2) * 85 + 170 - (i / 4) * 85);
}

void Train::init_ary() {
    m_iNextCount.assign(at(size()), 0);
    m_iPassenger.assign(at(size()), 0);
}

void Train::reset() {
    init();
    m_max = 1000;
    m_timesc = 1000;
}

int32_t Train::count() {
    return static_cast<int32_t>(
        std::count_if(m_n.begin(), m_n.end(), [](int16_t v) { return v != -1; }));
}

int Train::toIndex(int no) {
    // Free slots hold -1, so a search for -1 would otherwise return one of them as if it were a
    // train.
    if (no < 0) return -1;
    for (int n = 0; n < size(); n++)
        if (m_n[at(n)] == no) return n;
    return -1;
}

bool Train::isNonPurchase(int n) {
    return !isValid(n);
}
bool Train::isNonPurchaseFromNo(int no) {
    return toIndex(no) < 0;
}
bool Train::isNonPlacement(int n) {
    // Also false for a free slot, so a false answer does not mean the train is placed; isArrange
    // tells that.
    return isValid(n) && m_NF[at(n)] == NF_NOT_PLACED;
}
bool Train::isNonPlacementFromNo(int no) {
    return isNonPlacement(toIndex(no));
}
bool Train::isService(int n) {
    return isArrange(n) && !isTestRun(n);
}

// ---- purchase, sale, placement ----

int Train::add(int tn, int tp, int rc, int gym) {
    if (!isSpec(tp) || rc < 1 || rc > Train_rs::MAX_COMPOSE) return -1;
    if (tn < 0 || tn >= m_max || toIndex(tn) >= 0) return -1;
    // The lowest free slot is reused; the store grows by one when there is none.
    int n = 0;
    while (n < size() && isValid(n))
        n++;
    if (n >= m_max) return -1;
    // The cars first: a train without them must not take the slot.
    if (!Train_rs::canAdd(rc)) return -1;
    if (n == size() && !resize(n + 1)) return -1;
    const int32_t st = Train_rs::add(rc, -1, gym);
    if (st < 0) return -1;
    const size_t i = at(n);
    m_n[i] = static_cast<int16_t>(tn);
    m_rc[i] = static_cast<int8_t>(rc);
    m_Typ[i] = static_cast<int8_t>(tp);
    m_Clr[i] = m_BuyColor[tp];
    m_IncomeD[i] = m_IncomeM[i] = m_IncomeY[i] = 0;
    m_SP[i] = 0;
    m_ac[i] = 0;
    m_di[i] = 0;
    m_lLastMS[i] = 0;
    m_iNextCount[i] = 0;
    setName(n, m_sSpecName[tp]);
    clearDia(n);
    m_rs[i] = static_cast<int16_t>(st);
    m_re[i] = static_cast<int16_t>(Train_rs::getAllRS(st).back());
    // Comes after m_rs is set because it passes that car on to Train_rs. It also zeroes the
    // passengers, which are not reset above.
    setNonPlacement(n);
    return n;
}

void Train::sell(int ti) {
    if (!isValid(ti)) return;
    // Uses m_rs, so it has to run before the cars are removed and m_rs becomes -1.
    setNonPlacement(ti);
    Train_rs::remove(m_rs[at(ti)]);
    m_n[at(ti)] = -1;
    m_rs[at(ti)] = m_re[at(ti)] = -1;
    m_rc[at(ti)] = 0;
}

void Train::setNonPlacement(int ti) {
    if (ti < 0 || ti >= size()) return;
    Heisoku::delTrain(ti);
    m_NP[at(ti)] = 0;
    m_NF[at(ti)] = NF_NOT_PLACED;
    m_iPassenger[at(ti)] = 0;
    Train_rs::setNonPlacement(m_rs[at(ti)]);
}

void Train::setNonPlacement_Rail(int32_t rn) {
    // Masking a negative number would turn it into something that looks like a real segment.
    if (rn < 0) return;
    rn &= Rail::MASK;
    for (int ti = 0; ti < size(); ti++) {
        if (!isArrange(ti)) continue;
        // A car has two entries in m_ari, and either one on the segment takes the whole train off,
        // so the remaining cars need no look.
        for (int32_t c : Train_rs::getAllRS(m_rs[at(ti)])) {
            const size_t p = static_cast<size_t>(c) * 2;
            if (Train_rs::m_ari[p] >= 0 && ((Train_rs::m_ari[p] & Rail::MASK) == rn ||
                                            (Train_rs::m_ari[p + 1] & Rail::MASK) == rn)) {
                setNonPlacement(ti);
                break;
            }
        }
    }
}

void Train::setNonPlacement_Rail(const std::vector<int32_t>& list) {
    for (size_t i = 0; i < list.size(); i += 5)
        setNonPlacement_Rail(list[i]);
}

bool Train::setRail(int n, int32_t z, int32_t y, int32_t x, int32_t w, int32_t v) {
    if (!isValid(n)) return false;
    const int32_t rb = Rail::getRB_rzyxwv(z, y, x, w, v);
    if (rb < 0) return false;
    // Two trains in one section would run into each other.
    const int32_t s = Rail::getHS(rb);
    if (!Heisoku::isValid(s)) return false;
    const int32_t holder = Heisoku::getTI(s);
    // The train itself may already hold the section, so it can be set down again in the same one.
    if (holder >= 0 && holder != n) return false;
    // The old hold goes first: delTrain is given the train, not a section, so calling it after
    // setTI would drop the new claim as well. It also has to be decided before m_NF is overwritten
    // below.
    if (isArrange(n)) Heisoku::delTrain(n);
    Heisoku::setTI(s, n);
    const size_t i = at(n);
    Train_rs::setTrain(m_rs[i], rb, y, x);
    m_SP[i] = 0;
    m_ac[i] = 0;
    m_iPassenger[i] = 0;
    m_iNextCount[i] = 0;
    m_NF[i] = NF_NONE;
    m_NP[i] = 0;
    // The search starts from a train that is on the rail, at rest and without a target, so the
    // assignments above have to come first.
    searchForm(n);
    Train_rs::renewRZYX(m_rs[i]);
    return true;
}

// ---- names ----

void Train::setName(int n, const char* s) {
    setName(n, J_String(s));
}

void Train::setName(int n, const J_String& s) {
    if (n < 0 || n >= size()) return;
    MainCanvasText::setSByteA(m_sName, n * NAME_BYTES, NAME_BYTES, s);
}

void Train::setName(int n, const int8_t* bytes, int len) {
    if (!bytes || len <= 0) {
        setName(n, J_String());
        return;
    }
    // The cut at 18 bytes may leave half of a two-byte character at the end; getName skips such a
    // half.
    setName(n, J_String::fromBytes(bytes, static_cast<size_t>(std::min(len, NAME_BYTES))));
}

// With a name of three two-byte characters and m = 5, len stops at 4 and one blank fills the
// result up to 5.
J_String Train::getName(int n, int m) {
    if (!isValid(n)) return J_String(" ");
    const int limit = std::clamp(m, 0, NAME_BYTES);
    const int8_t* b = &m_sName[at(n) * NAME_BYTES];
    int len = 0;
    // Whole characters only: a lead byte without its trail byte is left out.
    while (len < limit && b[len] != 0) {
        const int step = J_String::_isZen(b[len]) ? 2 : 1;
        // The limit is tested first, so b[len + 1] is read only within the train's own 18 bytes.
        if (len + step > limit || (step == 2 && b[len + 1] == 0)) break;
        len += step;
    }
    std::vector<int8_t> out(b, b + len);
    while (static_cast<int>(out.size()) < m)
        out.push_back(' ');
    return J_String(std::move(out));
}

J_String Train::getNameFromNo(int no, int m) {
    return getName(toIndex(no), m);
}

// ---- load and value ----

int Train::getCapacity(int ti) {
    return isValid(ti) ? m_rc[at(ti)] * 100 : 0;
}

int Train::getTakeP(int n) {
    return isValid(n) ? m_iPassenger[at(n)] : 0;
}

int Train::getTakeRate(int n) {
    if (!isValid(n) || m_rc[at(n)] <= 0) return 0;
    // A car counts for 100 riders, so riders per car is also the load in percent: 450 riders in 3
    // cars give 150.
    return m_iPassenger[at(n)] / m_rc[at(n)];
}

// Takes as many of p as fit under 255 percent of capacity and returns that number. Three cars hold
// up to 300 * 255 / 100 = 765, so with 760 aboard and p = 20 it takes 5. A negative p adds nobody.
int Train::addPassenger(int n, int p) {
    if (!isValid(n)) return 0;
    const int room = getCapacity(n) * 255 / 100 - m_iPassenger[at(n)];
    const int a = std::max(0, std::min(p, room));
    m_iPassenger[at(n)] += a;
    return a;
}

void Train::removePassenger(int n, int p) {
    if (!isValid(n)) return;
    m_iPassenger[at(n)] = std::max(0, m_iPassenger[at(n)] - p);
}

void Train::clearPassenger() {
    std::fill(m_iPassenger.begin(), m_iPassenger.end(), 0);
}

int64_t Train::getValue(int ti, int ym) {
    if (!isValid(ti)) return 0;
    return Train_rs::getValueAll(getPrice(m_Typ[at(ti)]), m_rs[at(ti)], ym);
}

int Train::getGYM(int ti) {
    if (!isValid(ti) || !Train_rs::isValid(m_rs[at(ti)])) return 0;
    // Read from the leading car; add passes a single month for all the cars it buys.
    return Train_rs::m_gym[static_cast<size_t>(m_rs[at(ti)])];
}

bool Train::isYardForm(int fo) {
    return Station::isYard_fi(fo);
}

bool Train::isElevated(int ti) {
    if (!isArrange(ti)) return false;
    // One point of one car above the ground is enough; a point exactly at ground level does not
    // count.
    for (int32_t c : Train_rs::getAllRS(m_rs[at(ti)])) {
        for (size_t p = static_cast<size_t>(c) * 2; p < static_cast<size_t>(c) * 2 + 2; p++)
            if (static_cast<float>(Train_rs::m_az[p]) >
                Map::getZ_RYX(Train_rs::m_ay[p], Train_rs::m_ax[p]))
                return true;
    }
    return false;
}

int Train::getRSIndex(int ti, int n) {
    if (!isValid(ti)) return -1;
    return Train_rs::getRSIndex(m_rs[at(ti)], n);
}

bool Train::isMiddle(int ti, int n) {
    if (!isValid(ti)) return false;
    const int c = m_rc[at(ti)];
    // A negative n counts from the rear: with 4 cars, -2 becomes 2, a middle car, and -1 becomes
    // 3, which is not. Trains of one or two cars have no middle.
    if (n < 0) n += c;
    return n > 0 && n < c - 1;
}

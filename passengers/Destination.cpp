/*
 * Keeps planned trips in flat arrays, with a hash index from end points to trip numbers and a use
 * count for each leg beside them. add looks for an identical trip in the index before it takes a
 * free slot; del and remove_Transfer free trips first, then hand the legs nobody uses any longer
 * to Transfer. Index and counts are derived from the arrays and rebuilt when the number of slots
 * differs from the one they were built for, so code that rewrites the arrays at the same size must
 * call renewIndex itself. The leg getters turn a trip and leg position into a leg number and pass
 * the question on to Transfer.
 */
#include "passengers/Destination.h"

#include "passengers/Transfer.h"
#include "runtime/PkJLib.h"
#include "world/Block.h"
#include "world/Map.h"

#include <algorithm>

std::vector<int16_t> Destination::m_swaP;
std::vector<int16_t> Destination::m_swaT;
std::vector<int16_t> Destination::m_swaC;
int32_t Destination::m_max = 32768;
std::unordered_map<uint64_t, std::vector<int32_t>> Destination::s_index;
std::vector<int32_t> Destination::s_legUse;
int32_t Destination::s_indexSize = 0;
// No slot below this one is free, so add starts its search here instead of at 0.
int32_t Destination::s_free = 0;

// Reads the slot's meshes and legs from the arrays, so they must be written before the call. The
// insertion keeps each list ascending.
void Destination::enter(int32_t n) {
    const int16_t* p = &m_swaP[at(n, 4, 0)];
    std::vector<int32_t>& c = s_index[key(p[0], p[1], p[2], p[3])];
    c.insert(std::lower_bound(c.begin(), c.end(), n), n);
    for (int k = 0; k < LEGS && m_swaT[at(n, LEGS, k)] >= 0; k++) {
        const size_t t = static_cast<size_t>(m_swaT[at(n, LEGS, k)]);
        if (s_legUse.size() <= t) s_legUse.resize(t + 1, 0);
        s_legUse[t]++;
    }
}

// The reverse of enter. It needs the legs still in the array to know which counts to lower, so it
// runs before they are cleared.
void Destination::leave(int32_t n) {
    const int16_t* p = &m_swaP[at(n, 4, 0)];
    const auto it = s_index.find(key(p[0], p[1], p[2], p[3]));
    if (it != s_index.end()) {
        std::vector<int32_t>& c = it->second;
        const auto q = std::lower_bound(c.begin(), c.end(), n);
        if (q != c.end() && *q == n) c.erase(q);
        if (c.empty()) s_index.erase(it);
    }
    for (int k = 0; k < LEGS && m_swaT[at(n, LEGS, k)] >= 0; k++) {
        const size_t t = static_cast<size_t>(m_swaT[at(n, LEGS, k)]);
        if (t < s_legUse.size() && s_legUse[t] > 0) s_legUse[t]--;
    }
}

void Destination::renewIndex() {
    s_index.clear();
    s_legUse.clear();
    s_free = 0;
    // The shorter of the two arrays sets the limit, so enter does not read past m_swaP when the
    // lengths disagree.
    const int32_t n = std::min<int32_t>(size(), static_cast<int32_t>(m_swaP.size() / 4));
    for (int32_t i = 0; i < n; i++)
        if (isValid(i)) enter(i);
    s_indexSize = size();
}

int32_t Destination::add(int32_t fgy, int32_t fgx, int32_t tgy, int32_t tgx,
                         const std::vector<int32_t>& ta) {
    // Counts the legs up to the first negative one, at most eight: {5, 7, -1} gives 2.
    size_t len = 0;
    while (len < ta.size() && len < LEGS && ta[len] >= 0)
        len++;
    if (len == 0) return -1;
    // Legs are stored in 16 bits; a larger number would turn into another leg.
    for (size_t k = 0; k < len; k++)
        if (ta[k] > INT16_MAX) return -1;
    check();
    const size_t cmp = std::min<size_t>(ta.size(), LEGS);
    const auto it = s_index.find(key(fgy, fgx, tgy, tgx));
    if (it != s_index.end()) {
        for (int32_t i : it->second) {
            const int16_t* p = &m_swaP[at(i, 4, 0)];
            // The key holds only the low 16 bits of each coordinate, so 65539 and 3 fall into the
            // same list. Comparing the full values tells them apart.
            if (p[0] != fgy || p[1] != fgx || p[2] != tgy || p[3] != tgx) continue;
            const int16_t* t = &m_swaT[at(i, LEGS, 0)];
            size_t k = 0;
            while (k < cmp && t[k] == (ta[k] < 0 ? -1 : ta[k]))
                k++;
            if (k == cmp) return i;
        }
    }
    const int32_t n = size();
    int32_t free = std::max(s_free, 0);
    while (free < n && m_swaT[at(free, LEGS, 0)] >= 0)
        free++;
    s_free = free;
    // Trip numbers stay within 0 ... 32767 even if m_max is set higher.
    if (free >= m_max || free >= 32768) return FULL;
    if (free == n) {
        m_swaP.resize(m_swaP.size() + 4, 0);
        m_swaT.resize(m_swaT.size() + LEGS, -1);
        // The new slot is accounted for here; otherwise the next check would see a different size
        // and rebuild the whole index.
        s_indexSize = size();
    }
    m_swaP[at(free, 4, 0)] = static_cast<int16_t>(fgy);
    m_swaP[at(free, 4, 1)] = static_cast<int16_t>(fgx);
    m_swaP[at(free, 4, 2)] = static_cast<int16_t>(tgy);
    m_swaP[at(free, 4, 3)] = static_cast<int16_t>(tgx);
    for (size_t k = 0; k < LEGS; k++)
        m_swaT[at(free, LEGS, static_cast<int>(k))] = static_cast<int16_t>(k < len ? ta[k] : -1);
    enter(free);
    return free;
}

void Destination::remove(int32_t n) {
    if (!isValid(n)) return;
    // Brings the index up to date first, so that leave lowers counts that include this trip.
    check();
    leave(n);
    for (int k = 0; k < LEGS; k++)
        m_swaT[at(n, LEGS, k)] = -1;
    // Keeps the search start at or below the lowest free slot: with s_free at 9, removing 4 makes
    // the next new trip take 4.
    if (n < s_free) s_free = n;
}

void Destination::del(int32_t n) {
    if (!isValid(n)) return;
    int16_t noted[LEGS];
    // remove overwrites the legs with -1, so they are copied first. Asking isUseTransfer only
    // afterwards leaves this trip's own use out of the count.
    std::copy_n(&m_swaT[at(n, LEGS, 0)], LEGS, noted);
    remove(n);
    for (int k = 0; k < LEGS && noted[k] >= 0; k++)
        if (!isUseTransfer(noted[k])) Transfer::del(noted[k]);
}

bool Destination::removeTransfer(int32_t tn) {
    if (!Transfer::isValid(tn) || isUseTransfer(tn)) return false;
    Transfer::remove(tn);
    return true;
}

std::vector<int32_t> Destination::remove_Transfer(const std::vector<int32_t>& ta) {
    std::vector<int32_t> out;
    if (ta.empty()) return out;
    std::vector<int32_t> legs;
    for (int32_t n = 0; n < size(); n++) {
        if (!isValid(n)) continue;
        const int16_t* t = &m_swaT[at(n, LEGS, 0)];
        bool uses = false;
        for (int k = 0; k < LEGS && t[k] >= 0 && !uses; k++)
            uses = std::find(ta.begin(), ta.end(), t[k]) != ta.end();
        if (!uses) continue;
        out.push_back(n);
        // Must come before remove, after which countTI returns 0 for this trip.
        legs.insert(legs.end(), t, t + countTI(n));
        remove(n);
    }
    // Their other legs would otherwise stay behind with nobody to use them.
    std::vector<int32_t> unused;
    // Checked only once all trips are gone, so a leg shared by two removed trips counts as unused
    // too.
    for (int32_t t : legs)
        if (!isUseTransfer(t)) unused.push_back(t);
    Transfer::del(unused);
    return out;
}

bool Destination::isUseTransfer(int32_t tn) {
    check();
    return tn >= 0 && static_cast<size_t>(tn) < s_legUse.size() &&
           s_legUse[static_cast<size_t>(tn)] > 0;
}

int32_t Destination::getTI(int32_t n, int i) {
    if (!isValid(n) || i < 0 || i >= LEGS) return -1;
    return m_swaT[at(n, LEGS, i)];
}

int Destination::countTI(int32_t n) {
    if (!isValid(n)) return 0;
    int c = 0;
    while (c < LEGS && m_swaT[at(n, LEGS, c)] >= 0)
        c++;
    return c;
}

int32_t Destination::getTIEnd(int32_t n) {
    const int c = countTI(n);
    return c > 0 ? getTI(n, c - 1) : -1;
}

int32_t Destination::getPB(int32_t n, int i) {
    if (!isValid(n) || i < 0 || i > 3 || Map::m_bms <= 0) return -1;
    // Whole blocks, rounded down: mesh 23 with 10 meshes to a block lies in block 2.
    return m_swaP[at(n, 4, i)] / Map::m_bms;
}

int32_t Destination::getBI(int32_t n, int i) {
    if (!isValid(n) || i < 0 || i > 1) return -1;
    // i = 0 takes coordinates 0 and 1, i = 1 takes 2 and 3.
    return Block::getIndex(getPB(n, i * 2), getPB(n, i * 2 + 1));
}

int Destination::getTypeStart(int32_t n) {
    return isValid(n) ? Map::getTyp(m_swaP[at(n, 4, 0)], m_swaP[at(n, 4, 1)]) : -1;
}

int Destination::getTypeEnd(int32_t n) {
    return isValid(n) ? Map::getTyp(m_swaP[at(n, 4, 2)], m_swaP[at(n, 4, 3)]) : -1;
}

int Destination::getTransferTyp(int32_t n, int i) {
    return Transfer::getTyp(getTI(n, i));
}

int32_t Destination::getRoute(int32_t n, int i, int j) {
    return Transfer::getRI(getTI(n, i), j);
}

int32_t Destination::getRouteEnd(int32_t n, int i) {
    return Transfer::getRIEnd(getTI(n, i));
}

int32_t Destination::getStationIndex(int32_t n, int i, int j) {
    const int32_t t = getTI(n, i);
    if (!Transfer::isTrain(t)) return -1;
    const int32_t e = Transfer::getRI(t, j);
    // Route entries from STATION upwards are stations: STATION + 5 is station 5.
    return e >= Transfer::STATION ? e - Transfer::STATION : -1;
}

int32_t Destination::getScheduledSpeedRoute(int32_t n, int i, int j) {
    return Transfer::getScheduledSpeedRoute(getTI(n, i), j);
}

bool Destination::isEndRoute(int32_t n, int i, int j) {
    return Transfer::isEndRoute(getTI(n, i), j);
}

bool Destination::isTrain(int32_t n, int i) {
    return Transfer::isTrain(getTI(n, i));
}

bool Destination::isWalk(int32_t n) {
    return Transfer::isWalk(getTI(n, 0));
}

std::vector<int32_t> Destination::getRYX(int32_t n, int i, int j, int64_t t) {
    return Transfer::getRYX(getTI(n, i), j, t);
}

std::vector<float> Destination::getRYXf(int32_t n, int i, int j, int64_t t) {
    return Transfer::getRYXf(getTI(n, i), j, t);
}

std::vector<int32_t> Destination::getRYXStart(int32_t n) {
    if (!isValid(n)) return {};
    return {m_swaP[at(n, 4, 0)] * Map::m_ms, m_swaP[at(n, 4, 1)] * Map::m_ms};
}

std::vector<int32_t> Destination::getRYXEnd(int32_t n) {
    if (!isValid(n)) return {};
    return {m_swaP[at(n, 4, 2)] * Map::m_ms, m_swaP[at(n, 4, 3)] * Map::m_ms};
}

int Destination::getAngle(int32_t n, int i, int j) {
    return Transfer::getAngle(getTI(n, i), j);
}

// Takes row before column but prints the column first: meshText(3, 7) gives "(7,3)".
J_String Destination::meshText(int32_t my, int32_t mx) {
    J_String s("(");
    s += mx;
    s += ",";
    s += my;
    s += ")";
    return s;
}

J_String Destination::getSXY(int32_t n) {
    return meshText(getSY(n), getSX(n));
}

J_String Destination::getEXY(int32_t n) {
    return meshText(getEY(n), getEX(n));
}

void Destination::renewBlockDestiantion() {
    // The ring cursors are saved with the game; only the ring entries are not.
    const std::vector<int8_t> cursors = Block::m_sb;
    Block::init_d();
    Block::m_sb = cursors;
    for (int32_t n = 0; n < size(); n++) {
        if (!isValid(n)) continue;
        const int32_t by = getPB(n, 0), bx = getPB(n, 1);
        if (Map::isHouse(getTypeStart(n)))
            Block::addDestinationH(by, bx, n);
        else
            Block::addDestinationO(by, bx, n);
    }
}

void Destination::init() {
    m_swaP.clear();
    m_swaT.clear();
    m_swaC.clear();
    renewIndex();
}

void Destination::resize(int32_t n) {
    if (n < 0) n = 0;
    const size_t c = static_cast<size_t>(n);
    m_swaP.resize(c * 4, 0);
    // Slots gained this way have no legs and so count as free.
    m_swaT.resize(c * LEGS, -1);
    renewIndex();
}

int32_t Destination::count() {
    int32_t c = 0;
    for (int32_t n = 0; n < size(); n++)
        c += isValid(n);
    return c;
}

// Unlike init, also puts the slot limit back to its default.
void Destination::reset() {
    init();
    m_max = 32768;
}

void Destination::compress() {
    m_swaC = PkJLib::compressSW(m_swaT);
}

bool Destination::decompress() {
    const size_t n = m_swaP.size() / 4;
    std::vector<int16_t> t;
    // The expected leg count comes from m_swaP, which must therefore be loaded first: 12 values
    // mean 3 trips and 24 legs. Decoding into a local array leaves m_swaT untouched on failure.
    if (m_swaP.size() % 4 != 0 || !PkJLib::decompressSW(m_swaC, n * LEGS, t)) return false;
    m_swaT = std::move(t);
    m_swaC.clear();
    renewIndex();
    return true;
}

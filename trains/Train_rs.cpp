/*
 * Keeps the cars of all trains in parallel arrays indexed by car and joins them into trains
 * through the front and behind links in m_ac. Adding cars fills free slots and removing them only
 * marks the slots free, so the index of a car stays the same while it exists. The chain walks
 * supply the car lists that most of the other work runs on. A position is made in two steps:
 * setTrain writes track references and distances, and renewRZYX then turns these into coordinates.
 * The length of m_gym is the size of the store, so the other arrays have to follow it.
 */
#include "trains/Train_rs.h"

#include "rail/Rail.h"
#include "rail/SubRail.h"

#include <algorithm>

std::vector<int16_t> Train_rs::m_ac;
std::vector<int16_t> Train_rs::m_ari;
std::vector<int64_t> Train_rs::m_arp;
std::vector<int16_t> Train_rs::m_gym;
std::vector<int32_t> Train_rs::m_az;
std::vector<int32_t> Train_rs::m_ay;
std::vector<int32_t> Train_rs::m_ax;
std::vector<int32_t> Train_rs::m_as4;

namespace {
size_t at(int32_t n) {
    return static_cast<size_t>(n);
}
} // namespace

bool Train_rs::resize(int32_t n) {
    // The highest index under this limit is 32767, the largest value the int16_t links can hold.
    if (n < 0 || n > MAX_CARS) return false;
    m_ac.resize(at(n) * 2, FREE);
    m_ari.resize(at(n) * 2, -1);
    m_arp.resize(at(n) * 2, 0);
    m_gym.resize(at(n), 0);
    m_az.resize(at(n) * 2, 0);
    m_ay.resize(at(n) * 2, 0);
    m_ax.resize(at(n) * 2, 0);
    m_as4.resize(at(n) * 8, -1);
    return true;
}

void Train_rs::init_ary() {
    // The length of m_gym decides, and m_gym itself is left alone. Entries already present are
    // kept by the resizes, while the pick polygons are all wiped.
    const size_t n = at(size());
    m_ac.resize(n * 2, FREE);
    m_ari.resize(n * 2, -1);
    m_arp.resize(n * 2, 0);
    m_az.resize(n * 2, 0);
    m_ay.resize(n * 2, 0);
    m_ax.resize(n * 2, 0);
    m_as4.assign(n * 8, -1);
}

void Train_rs::reset() {
    m_ac.clear();
    m_ari.clear();
    m_arp.clear();
    m_gym.clear();
    m_az.clear();
    m_ay.clear();
    m_ax.clear();
    m_as4.clear();
}

int32_t Train_rs::count() {
    int32_t c = 0;
    for (int32_t n = 0; n < size(); n++)
        c += isValid(n) ? 1 : 0;
    return c;
}

bool Train_rs::canAdd(int32_t rc) {
    if (rc <= 0) return true;
    // Room at the end counts first, then holes until there is enough: with 32766 slots and rc 4,
    // two holes are needed.
    int32_t room = MAX_CARS - size();
    for (int32_t n = 0; n < size() && room < rc; n++)
        if (!isValid(n)) room++;
    return room >= rc;
}

int32_t Train_rs::freeSlot(int32_t from) {
    for (int32_t n = std::max(from, 0); n < size(); n++)
        if (!isValid(n)) return n;
    // With no hole left the store grows by one car; at MAX_CARS resize refuses and the answer is
    // -1.
    const int32_t n = size();
    return resize(n + 1) ? n : -1;
}

int32_t Train_rs::add(int32_t rc, int32_t fr, int32_t gym) {
    // Checking the room for all cars up front means freeSlot cannot fail halfway and leave a
    // partial train.
    if (rc <= 0 || !canAdd(rc)) return -1;
    int32_t first = -1;
    int32_t front = fr;
    int32_t c = -1;
    for (int32_t k = 0; k < rc; k++) {
        // Every slot below the last one taken is in use.
        c = freeSlot(c + 1);
        // Writing the front link is also what marks the slot as used, so the next search skips it.
        m_ac[at(c) * 2] = static_cast<int16_t>(front);
        m_ac[at(c) * 2 + 1] = -1;
        // This replaces whatever link fr had behind it, so new cars belong behind the last car of
        // a train. With slots 0 and 2 in use, three cars for a new train become the chain 1, 3, 4.
        if (isValid(front)) m_ac[at(front) * 2 + 1] = static_cast<int16_t>(c);
        m_gym[at(c)] = static_cast<int16_t>(gym);
        for (size_t p = at(c) * 2; p < at(c) * 2 + 2; p++) {
            m_ari[p] = -1;
            m_arp[p] = 0;
            m_az[p] = m_ay[p] = m_ax[p] = 0;
        }
        std::fill_n(m_as4.begin() + static_cast<std::ptrdiff_t>(at(c) * 8), 8, -1);
        if (first < 0) first = c;
        front = c;
    }
    return first;
}

void Train_rs::remove(int32_t st) {
    // Collected first: freeing a car drops its link to the next.
    for (int32_t c : getAllRS(st)) {
        // FREE in the front entry is what isValid looks at; the slot itself stays, so other cars
        // keep their indices.
        m_ac[at(c) * 2] = FREE;
        m_ac[at(c) * 2 + 1] = -1;
        std::fill_n(m_as4.begin() + static_cast<std::ptrdiff_t>(at(c) * 8), 8, -1);
    }
}

int32_t Train_rs::getSI(int32_t n) {
    if (!isValid(n)) return -1;
    // Bounded by the store size: a loaded chain could close on itself.
    for (int32_t k = 0; k < size(); k++) {
        const int32_t f = m_ac[at(n) * 2];
        if (!isValid(f)) return n;
        n = f;
    }
    return n;
}

int32_t Train_rs::getRSIndex(int32_t st, int32_t n) {
    if (n < 0 || n >= MAX_COMPOSE || !isValid(st)) return -1;
    for (int32_t k = 0; k < n; k++) {
        // Each step follows the link behind, and a link to no valid car means the train is shorter
        // than n.
        st = m_ac[at(st) * 2 + 1];
        if (!isValid(st)) return -1;
    }
    return st;
}

int32_t Train_rs::getIndex(int32_t st, int32_t p) {
    if (p < 0) return -1;
    const int32_t c = getRSIndex(st, p / 2);
    // Point 5 is in car 5 / 2 = 2 of the chain and is its rear point, since 5 % 2 is 1.
    return c < 0 ? -1 : c * 2 + p % 2;
}

std::vector<int32_t> Train_rs::getAllRS(int32_t st) {
    std::vector<int32_t> out;
    // The length limit also ends the walk on a chain that closes on itself.
    while (isValid(st) && static_cast<int>(out.size()) < MAX_COMPOSE) {
        out.push_back(st);
        st = m_ac[at(st) * 2 + 1];
    }
    return out;
}

int32_t Train_rs::setAllRS(const std::vector<int32_t>& list) {
    if (list.empty()) return -1;
    // All indices are checked before anything is written, so a bad list changes no link.
    for (int32_t c : list)
        if (c < 0 || c >= size()) return -1;
    for (size_t i = 0; i < list.size(); i++) {
        const size_t c = at(list[i]);
        // The list 5, 2, 7 makes 5 the leader, puts 2 between 5 and 7, and ends at 7. Cars left
        // out of the list keep their old links.
        m_ac[c * 2] = static_cast<int16_t>(i == 0 ? -1 : list[i - 1]);
        m_ac[c * 2 + 1] = static_cast<int16_t>(i + 1 == list.size() ? -1 : list[i + 1]);
    }
    return list.front();
}

int32_t Train_rs::setAllRS_r(const std::vector<int32_t>& list) {
    std::vector<int32_t> r(list.rbegin(), list.rend());
    return setAllRS(r);
}

void Train_rs::setTrain(int32_t st, int32_t rb, int32_t y, int32_t x) {
    // The offset is half of LENGTH_UM, which puts the middle of the leading car at the given
    // place. A position of 500 gives 721800000 for the front point, 1078200000 for the rear and
    // 1081800000 for the next front. Only track data is written, so the coordinates need renewRZYX
    // afterwards.
    int64_t p = int64_t{Rail::getPos_cm_yx(rb, y, x)} * 1800000 - 178200000;
    for (int32_t c : getAllRS(st)) {
        const size_t f = at(c) * 2;
        m_ari[f] = m_ari[f + 1] = static_cast<int16_t>(rb);
        m_arp[f] = p;
        m_arp[f + 1] = p + LENGTH_UM;
        p += PITCH_UM;
    }
}

void Train_rs::setNonPlacement(int32_t st) {
    for (int32_t c : getAllRS(st))
        std::fill_n(m_as4.begin() + static_cast<std::ptrdiff_t>(at(c) * 8), 8, -1);
}

bool Train_rs::renewRZYX(int32_t st) {
    bool ok = true;
    for (int32_t c : getAllRS(st)) {
        for (size_t p = at(c) * 2; p < at(c) * 2 + 2; p++) {
            const std::vector<int32_t> r = Rail::getPosRZYX_um(m_ari[p], m_arp[p]);
            if (r.size() < 3) {
                // The failing point keeps its former coordinates and the remaining points are
                // still renewed.
                ok = false;
                continue;
            }
            m_az[p] = r[0];
            m_ay[p] = r[1];
            m_ax[p] = r[2];
        }
    }
    return ok;
}

int64_t Train_rs::getValue(int64_t pr, int32_t rs, int32_t ym) {
    if (!isValid(rs)) return 0;
    // The difference of the two months is the age of the car in months.
    return SubRail::getAssets(pr, 13, ym - m_gym[at(rs)]);
}

int64_t Train_rs::getValueAll(int64_t pr, int32_t st, int32_t ym) {
    int64_t v = 0;
    for (int32_t c : getAllRS(st))
        v += getValue(pr, c, ym);
    return v;
}

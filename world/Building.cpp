/*
 * Stores houses and offices in parallel arrays, where a slot with type -1 is free and gets reused
 * by add. Ownership is kept twice, in m_owner and in the Property list, so add_main and remove
 * update both, and renewOwner rebuilds the first from the second. Looking up a mesh is a linear
 * scan over the slots.
 */
#include "world/Building.h"
#include <cstddef>

#include "world/Map.h"
#include "world/Property.h"

std::vector<int8_t> Building::m_type;
std::vector<int16_t> Building::m_my;
std::vector<int16_t> Building::m_mx;
std::vector<int32_t> Building::m_id;
std::vector<int8_t> Building::m_owner;
std::vector<uint32_t> Building::m_uiDL;
std::vector<uint8_t> Building::m_bDL;
int Building::m_ni = -1;

namespace {
size_t ix(int n) {
    return static_cast<size_t>(n);
}
} // namespace

int Building::add(int my, int mx, int t, int id, int owner) {
    int a = 0;
    while (a < size() && m_type[ix(a)] >= 0)
        a++;
    return add_main(my, mx, t, id, owner, a);
}

int Building::add_main(int my, int mx, int t, int id, int owner, int a) {
    if (!(Map::isHouse(t) || Map::isOffice(t)) || Map::getTyp(my, mx) < 0 || a < 0) return -1;
    if (a >= size()) resize(a + 1);
    // Frees the slot's former building together with its Property entry before the fields are
    // overwritten; on a free or new slot it does nothing.
    remove(a);
    m_type[ix(a)] = static_cast<int8_t>(t);
    m_my[ix(a)] = static_cast<int16_t>(my);
    m_mx[ix(a)] = static_cast<int16_t>(mx);
    m_id[ix(a)] = id;
    m_owner[ix(a)] = -1;
    m_bDL[ix(a)] = 0;
    // Past the property list's 16-bit reach the building stays without an owner.
    if (owner >= 0 && Property::add(a) >= 0) m_owner[ix(a)] = static_cast<int8_t>(owner);
    return a;
}

void Building::remove(int n) {
    if (!isValid(n)) return;
    m_type[ix(n)] = -1;
    if (ix(n) < m_owner.size()) // a loaded store gets its owners after the records
        m_owner[ix(n)] = -1;
    Property::remove_bi(n);
}

void Building::remove(int my, int mx) {
    remove(searchIndex(my, mx));
}

int Building::searchIndex(int my, int mx) {
    for (int i = 0; i < size(); i++) {
        if (m_type[ix(i)] >= 0 && m_my[ix(i)] == my && m_mx[ix(i)] == mx) return i;
    }
    return -1;
}

int Building::getType(int my, int mx) {
    int i = searchIndex(my, mx);
    return i < 0 ? -1 : m_type[ix(i)];
}

bool Building::isOwner(int my, int mx) {
    if (Map::getTyp(my, mx) == Map::TYP_BOUGHT) return true;
    int i = searchIndex(my, mx);
    return i >= 0 && ix(i) < m_owner.size() && m_owner[ix(i)] >= 0;
}

// Houses and offices share the cursor, which stays on the last hit, so the next search starts one
// slot further on. With 5 slots and the cursor at 4 it wraps to 0; n steps try each slot once
// before giving up with -1.
int Building::next(bool house) {
    const int n = size();
    if (m_ni < 0) m_ni = -1;
    for (int k = 0; k < n; k++) {
        m_ni++;
        if (m_ni >= n) m_ni = 0;
        int t = m_type[ix(m_ni)];
        if (house ? Map::isHouse(t) : Map::isOffice(t)) return m_ni;
    }
    return -1;
}

void Building::renewOwner() {
    // Owners of a game played before the load must not survive it.
    m_owner.assign(m_type.size(), -1);
    for (int16_t b : Property::m_bi) {
        if (b >= 0 && b < size()) m_owner[ix(b)] = 0;
    }
}

void Building::init_ary() {
    // Resizing keeps owners that are already set, while the cached drawings below are all dropped.
    m_owner.resize(m_type.size(), -1);
    m_uiDL.assign(m_type.size(), 0);
    m_bDL.assign(m_type.size(), 0);
}

int Building::count() {
    int c = 0;
    for (int8_t t : m_type)
        c += t >= 0;
    return c;
}

void Building::resize(int n) {
    const size_t s = ix(n < 0 ? 0 : n);
    // New slots start free and unowned, so growing the store adds nothing to count().
    m_type.resize(s, -1);
    m_my.resize(s, 0);
    m_mx.resize(s, 0);
    m_id.resize(s, 0);
    m_owner.resize(s, -1);
    m_uiDL.resize(s, 0);
    m_bDL.resize(s, 0);
}

void Building::clearDL(int n) {
    if (n >= 0 && ix(n) < m_bDL.size()) m_bDL[ix(n)] = 0;
}

void Building::clearDL() {
    m_bDL.assign(m_bDL.size(), 0);
}

void Building::reset() {
    resize(0);
    m_ni = -1;
}

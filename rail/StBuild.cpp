/*
 * Stores station buildings in four parallel arrays that share one index, with a negative station
 * number marking a free slot. Lookups are linear scans over the slots, by mesh or by owning
 * station. Values and construction months for a whole station are gathered from its buildings on
 * each call, not cached.
 */
#include "rail/StBuild.h"

#include "rail/SubRail.h"

#include <algorithm>

std::vector<int16_t> StBuild::m_st;
std::vector<int16_t> StBuild::m_my;
std::vector<int16_t> StBuild::m_mx;
std::vector<int16_t> StBuild::m_gym;

namespace {
size_t at(int32_t n) {
    return static_cast<size_t>(n);
}
} // namespace

bool StBuild::resize(int32_t n) {
    if (n < 0) return false;
    // The -1 fill makes new slots free. All four arrays must keep the same length, because size()
    // reads m_st alone.
    m_st.resize(at(n), -1);
    m_my.resize(at(n), 0);
    m_mx.resize(at(n), 0);
    m_gym.resize(at(n), 0);
    return true;
}

int32_t StBuild::count() {
    return static_cast<int32_t>(
        std::count_if(m_st.begin(), m_st.end(), [](int16_t s) { return s >= 0; }));
}

void StBuild::reset() {
    m_st.clear();
    m_my.clear();
    m_mx.clear();
    m_gym.clear();
}

int32_t StBuild::add(int32_t my, int32_t mx, int32_t st, int32_t month) {
    if (st < 0) return -1;
    int32_t n = 0;
    while (n < size() && isValid(n))
        n++;
    if (n == size()) resize(n + 1);
    m_st[at(n)] = static_cast<int16_t>(st);
    m_my[at(n)] = static_cast<int16_t>(my);
    m_mx[at(n)] = static_cast<int16_t>(mx);
    m_gym[at(n)] = static_cast<int16_t>(month);
    return n;
}

int32_t StBuild::remove(int32_t my, int32_t mx) {
    // A miss gives -1, which the index overload rejects, so -1 goes back to the caller.
    const int32_t n = searchIndex(my, mx);
    remove(n);
    return n;
}

bool StBuild::remove(int32_t n) {
    if (!isValid(n)) return false;
    // The mesh and month stay behind in the slot; searches skip it through isValid until add
    // overwrites it.
    m_st[at(n)] = -1;
    return true;
}

int32_t StBuild::searchIndex(int32_t my, int32_t mx) {
    for (int32_t n = 0; n < size(); n++)
        if (isValid(n) && m_my[at(n)] == my && m_mx[at(n)] == mx) return n;
    return -1;
}

int32_t StBuild::searchStIndex(int32_t my, int32_t mx) {
    const int32_t n = searchIndex(my, mx);
    return n < 0 ? -1 : m_st[at(n)];
}

int32_t StBuild::searchStIndex_gyx(int32_t y, int32_t x) {
    const int32_t ms = SubRail::m_iMS;
    const int32_t my = y / ms, mx = x / ms;
    const int32_t cells[4][2] = {{my, mx}, {my, mx - 1}, {my - 1, mx}, {my - 1, mx - 1}};
    for (const auto& c : cells) {
        const int32_t s = searchStIndex(c[0], c[1]);
        if (s >= 0) return s;
    }
    return -1;
}

int32_t StBuild::searchStation(int32_t st) {
    // Free slots hold -1, so without this test a search for -1 would return one of them.
    if (st < 0) return -1;
    for (int32_t n = 0; n < size(); n++)
        if (m_st[at(n)] == st) return n;
    return -1;
}

int64_t StBuild::getValue(int32_t n, int32_t ym) {
    if (!isValid(n)) return 0;
    // Loses value evenly over 40 years, or 480 months: after 120 months, 300000 has dropped by
    // 75000 to 225000.
    return SubRail::getAssets(getCost(), 40, ym - m_gym[at(n)]);
}

int64_t StBuild::getValue_si(int32_t st, int32_t ym) {
    int64_t v = 0;
    for (int32_t n = 0; n < size(); n++)
        if (isValid(n) && m_st[at(n)] == st) v += getValue(n, ym);
    return v;
}

int32_t StBuild::getGYM_si(int32_t st) {
    int32_t g = -1;
    // A negative g means no building has been found yet, so the first match is taken whatever its
    // month.
    for (int32_t n = 0; n < size(); n++)
        if (isValid(n) && m_st[at(n)] == st && (g < 0 || m_gym[at(n)] < g)) g = m_gym[at(n)];
    return g;
}

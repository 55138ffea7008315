/*
 * Keeps growth heads in five parallel arrays that share one slot number. A negative m_sb alone
 * makes a slot free; its other fields keep old values until add overwrites them. Erasing therefore
 * never shifts the numbers of other heads.
 */
#include "world/RoadExtend.h"
#include <cstddef>

std::vector<int16_t> RoadExtend::m_sb;
std::vector<int16_t> RoadExtend::m_my;
std::vector<int16_t> RoadExtend::m_mx;
std::vector<int8_t> RoadExtend::m_vy;
std::vector<int8_t> RoadExtend::m_vx;

namespace {
size_t ix(int n) {
    return static_cast<size_t>(n);
}
} // namespace

int RoadExtend::add(int sb, int my, int mx, int vy, int vx) {
    if (sb < 0 || sb > INT16_MAX) return -1;
    int n = 0;
    while (n < size() && m_sb[ix(n)] >= 0)
        n++;
    // Goes through resize so that all five arrays keep the same length.
    if (n == size()) resize(n + 1);
    m_sb[ix(n)] = static_cast<int16_t>(sb);
    m_my[ix(n)] = static_cast<int16_t>(my);
    m_mx[ix(n)] = static_cast<int16_t>(mx);
    m_vy[ix(n)] = static_cast<int8_t>(vy);
    m_vx[ix(n)] = static_cast<int8_t>(vx);
    return n;
}

void RoadExtend::advance(int n) {
    if (!isValid(n)) return;
    m_my[ix(n)] = static_cast<int16_t>(m_my[ix(n)] + m_vy[ix(n)]);
    m_mx[ix(n)] = static_cast<int16_t>(m_mx[ix(n)] + m_vx[ix(n)]);
}

void RoadExtend::erase(int n) {
    if (n >= 0 && n < size()) m_sb[ix(n)] = -1;
}

void RoadExtend::erase(int my, int mx) {
    for (int n = 0; n < size(); n++) {
        // The m_sb test comes first because a freed slot still holds its last position.
        if (m_sb[ix(n)] >= 0 && m_my[ix(n)] == my && m_mx[ix(n)] == mx) m_sb[ix(n)] = -1;
    }
}

void RoadExtend::removeStBuild(int sb) {
    if (sb < 0) return;
    for (int16_t& s : m_sb) {
        if (s == sb) s = -1;
    }
}

int RoadExtend::count() {
    int c = 0;
    for (int16_t s : m_sb)
        c += s >= 0;
    return c;
}

void RoadExtend::resize(int n) {
    const size_t s = ix(n < 0 ? 0 : n);
    // New slots start out free; shrinking drops the heads in the highest slots.
    m_sb.resize(s, -1);
    m_my.resize(s, 0);
    m_mx.resize(s, 0);
    m_vy.resize(s, 0);
    m_vx.resize(s, 0);
}

/*
 * Keeps the list by reusing entries: a removal goes through freed, which writes -1 and sets the
 * entry's bit, and an addition takes the lowest such entry before it lengthens the list. Other
 * travelers therefore keep their index.
 */
#include "rail/WaitingRide.h"

#include <algorithm>
#include <bit>

int (*WaitingRide::m_pfnPersons)(int) = nullptr;
uint64_t WaitingRide::s_gen = 0;

int32_t WaitingRide::addTraveler(int32_t t) {
    m_gen = ++s_gen;
    for (; m_low < m_free.size(); m_low++) {
        uint64_t& w = m_free[m_low];
        while (w != 0) {
            // Word 1, bit 3 is entry 67.
            const size_t k = m_low * 64 + static_cast<size_t>(std::countr_zero(w));
            // Clearing the lowest bit first also drops a mark whose entry is gone or already
            // taken.
            w &= w - 1;
            if (k < m_swT.size() && m_swT[k] == -1) {
                m_swT[k] = static_cast<int16_t>(t);
                return static_cast<int32_t>(k);
            }
        }
    }
    m_swT.push_back(static_cast<int16_t>(t));
    return static_cast<int32_t>(m_swT.size() - 1);
}

void WaitingRide::delTraveler(int32_t t) {
    m_gen = ++s_gen;
    if (t == -1) return; // its last match is reusable already
    for (size_t i = m_swT.size(); i-- > 0;)
        if (m_swT[i] == t) {
            freed(i);
            return;
        }
}

void WaitingRide::clearEntry(size_t k) {
    m_gen = ++s_gen;
    if (k < m_swT.size() && m_swT[k] != -1) freed(k);
}

void WaitingRide::freed(size_t k) {
    m_swT[k] = -1;
    const size_t w = k / 64;
    if (m_free.size() <= w) m_free.resize(w + 1, 0);
    m_free[w] |= uint64_t{1} << (k % 64);
    // A freed entry below the search start must pull it back, or addTraveler would pass it by.
    m_low = std::min(m_low, w);
}

int32_t WaitingRide::getNum() const {
    int32_t n = 0;
    for (int16_t e : m_swT)
        if (e >= 0) n += m_pfnPersons ? m_pfnPersons(e) : 1;
    return n;
}

void WaitingRide::clearTraveler() {
    m_gen = ++s_gen;
    m_swT.clear();
    m_free.clear();
    m_low = 0;
}

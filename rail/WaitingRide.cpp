#include "rail/WaitingRide.h"

#include <algorithm>
#include <functional>

int (*WaitingRide::m_pfnPersons)(int) = nullptr;
uint64_t WaitingRide::s_gen = 0;

int32_t WaitingRide::addTraveler(int32_t t) {
    m_gen = ++s_gen;
    while (!m_free.empty()) {
        std::pop_heap(m_free.begin(), m_free.end(), std::greater<>());
        const size_t k = static_cast<size_t>(m_free.back());
        m_free.pop_back();
        if (k < m_swT.size() && m_swT[k] == -1) {
            m_swT[k] = static_cast<int16_t>(t);
            return static_cast<int32_t>(k);
        }
    }
    m_swT.push_back(static_cast<int16_t>(t));
    return static_cast<int32_t>(m_swT.size() - 1);
}

void WaitingRide::delTraveler(int32_t t) {
    m_gen = ++s_gen;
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
    m_free.push_back(static_cast<int32_t>(k));
    std::push_heap(m_free.begin(), m_free.end(), std::greater<>());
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
}

#include "rail/WaitingRide.h"

#include <cstddef>

int (*WaitingRide::m_pfnPersons)(int) = nullptr;

void WaitingRide::addTraveler(int32_t t) {
    for (int16_t& e : m_swT)
        if (e == -1) {
            e = static_cast<int16_t>(t);
            return;
        }
    m_swT.push_back(static_cast<int16_t>(t));
}

void WaitingRide::delTraveler(int32_t t) {
    for (size_t i = m_swT.size(); i-- > 0;)
        if (m_swT[i] == t) {
            m_swT[i] = -1;
            return;
        }
}

int32_t WaitingRide::getNum() const {
    int32_t n = 0;
    for (int16_t e : m_swT)
        if (e >= 0) n += m_pfnPersons ? m_pfnPersons(e) : 1;
    return n;
}

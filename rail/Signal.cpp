/*
 * Hands out signal numbers as indexes into one aspect array, where a negative entry is a free
 * slot. Removing a signal only marks its slot, so the other signals keep their numbers.
 */
#include "rail/Signal.h"

#include <algorithm>

std::vector<int8_t> Signal::m_st;
int32_t Signal::s_freeHint = 0;

bool Signal::resize(int32_t n) {
    if (n < 0 || n > MAX) return false;
    m_st.resize(static_cast<size_t>(n), -1);
    s_freeHint = 0;
    return true;
}

int32_t Signal::count() {
    return static_cast<int32_t>(
        std::count_if(m_st.begin(), m_st.end(), [](int8_t s) { return s >= 0; }));
}

void Signal::reset() {
    m_st.clear();
    s_freeHint = 0;
}

int32_t Signal::add() {
    // The search starts at the hint, past slots already handed out; remove lowers the hint so a
    // freed number is found again.
    int32_t n = std::max(0, s_freeHint);
    while (n < size() && isValid(n))
        n++;
    if (n == size()) {
        if (n >= MAX) return -1;
        m_st.push_back(-1);
    }
    s_freeHint = n + 1;
    m_st[static_cast<size_t>(n)] = PROCEED;
    return n;
}

bool Signal::remove(int32_t n) {
    if (n < 0 || n >= size()) return false;
    m_st[static_cast<size_t>(n)] = -1;
    s_freeHint = std::min(s_freeHint, n);
    return true;
}

/*
 * Keeps building indices in numbered slots: removal marks a slot with -1 instead of closing the
 * gap, so the other slot numbers stay valid.
 */
#include "world/Property.h"
#include <cstddef>

std::vector<int16_t> Property::m_bi;

int Property::add(int bi) {
    if (bi < 0 || bi > INT16_MAX) return -1;
    int n = 0;
    while (n < size() && m_bi[static_cast<size_t>(n)] >= 0)
        n++;
    if (n == size()) m_bi.push_back(0);
    m_bi[static_cast<size_t>(n)] = static_cast<int16_t>(bi);
    return n;
}

void Property::remove(int n) {
    if (n >= 0 && n < size()) m_bi[static_cast<size_t>(n)] = -1;
}

void Property::remove_bi(int bi) {
    remove(searchIndex_bi(bi));
}

int Property::searchIndex_bi(int bi) {
    // Free slots hold -1, so searching for -1 would return one of them as a match.
    if (bi < 0) return -1;
    for (int n = size() - 1; n >= 0; n--) {
        if (m_bi[static_cast<size_t>(n)] == bi) return n;
    }
    return -1;
}

int Property::count() {
    int c = 0;
    for (int16_t b : m_bi)
        c += b >= 0;
    return c;
}

void Property::resize(int n) {
    m_bi.resize(static_cast<size_t>(n < 0 ? 0 : n), -1);
}

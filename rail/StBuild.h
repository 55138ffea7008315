#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Station buildings, one mesh each.
class StBuild {
public:
    static std::vector<int16_t> m_st; // owning station, -1 = free slot
    static std::vector<int16_t> m_my, m_mx;
    static std::vector<int16_t> m_gym; // month of construction

    static int32_t size() { return static_cast<int32_t>(m_st.size()); }
    static bool resize(int32_t n);
    static bool isValid(int32_t n) {
        return n >= 0 && n < size() && m_st[static_cast<size_t>(n)] >= 0;
    }
    static int32_t count();
    static void reset();

    // -1 when st is -1.
    static int32_t add(int32_t my, int32_t mx, int32_t st, int32_t month);
    // The building's index, -1 when there is none.
    static int32_t remove(int32_t my, int32_t mx);
    static bool remove(int32_t n);
    static int32_t searchIndex(int32_t my, int32_t mx);
    static int32_t searchStIndex(int32_t my, int32_t mx);
    // A building in the mesh of (y, x), else in the meshes to its west, south and south-west.
    static int32_t searchStIndex_gyx(int32_t y, int32_t x);
    static int32_t searchStation(int32_t st);
    static int64_t getCost() { return 300000; }
    static int64_t getValue(int32_t n, int32_t ym);
    static int64_t getValue_si(int32_t st, int32_t ym);
    // Earliest construction month of the station's buildings, -1 when it has none.
    static int32_t getGYM_si(int32_t st);
};

#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Signals. A signal stands at one segment end (Rail::m_iSS / m_iSE) and shows whether the
// section behind it is free.
class Signal {
public:
    static constexpr int8_t PROCEED = 5, STOP = 0;
    // Signal numbers are 16-bit in the track arrays.
    static constexpr int32_t MAX = 32768;

    static std::vector<int8_t> m_st; // aspect, -1 = free slot

    static int32_t size() { return static_cast<int32_t>(m_st.size()); }
    static bool resize(int32_t n);
    static bool isValid(int32_t n) {
        return n >= 0 && n < size() && m_st[static_cast<size_t>(n)] >= 0;
    }
    static int32_t count();
    static void reset();

    // A new signal showing proceed; -1 when all MAX numbers are taken.
    static int32_t add();
    // True for any index within the store.
    static bool remove(int32_t n);
    // Ignored for a free or invalid index.
    static void setSt(int32_t n, int st) {
        if (isValid(n)) m_st[static_cast<size_t>(n)] = static_cast<int8_t>(st);
    }
    static int getSt(int32_t n) { return isValid(n) ? m_st[static_cast<size_t>(n)] : -1; }

private:
    static int32_t s_freeHint;
};

#pragma once
#include <cstddef>
#include <cstdint>

#include "rail/Heisoku.h"
#include "rail/Rail.h"
#include "rail/Signal.h"

// The section of a segment and the holder of a section, as Rail::getHS, Heisoku::getTI and
// Heisoku::setTI give them, read through the arrays' storage taken once. For the train step,
// which looks them up many times per event: valid only while no segment, section or signal
// slot is added or removed (the step adds and removes none).
class BlockView {
public:
    BlockView()
        : m_fy(Rail::m_iFY.data()), m_fx(Rail::m_iFX.data()), m_ty(Rail::m_iTY.data()),
          m_tx(Rail::m_iTX.data()), m_hs(Rail::m_iHS.data()), m_rails(Rail::size()),
          m_ti(Heisoku::m_ti.data()), m_si0(Heisoku::m_si0.data()), m_si1(Heisoku::m_si1.data()),
          m_sections(Heisoku::size()), m_st(Signal::m_st.data()), m_signals(Signal::size()) {}

    // Rail::getHS
    int32_t hs(int32_t r) const {
        if (r < 0) return -1;
        const int32_t n = r & Rail::MASK;
        if (n >= m_rails) return -1;
        const size_t i = static_cast<size_t>(n);
        return m_fy[i] != m_ty[i] || m_fx[i] != m_tx[i] ? m_hs[i] : -1;
    }
    // Heisoku::getTI
    int32_t holder(int32_t s) const { return isSection(s) ? m_ti[static_cast<size_t>(s)] : -1; }
    // Heisoku::setTI: the holder and both signals.
    void hold(int32_t s, int32_t t) const {
        if (!isSection(s)) return;
        const size_t i = static_cast<size_t>(s);
        m_ti[i] = static_cast<int16_t>(t < 0 ? -1 : t);
        const int8_t st = m_ti[i] >= 0 ? Signal::STOP : Signal::PROCEED;
        show(m_si0[i], st);
        show(m_si1[i], st);
    }

private:
    bool isSection(int32_t s) const {
        return s >= 0 && s < m_sections && m_ti[static_cast<size_t>(s)] != -2;
    }
    // Signal::setSt
    void show(int32_t g, int8_t st) const {
        if (g >= 0 && g < m_signals && m_st[static_cast<size_t>(g)] >= 0)
            m_st[static_cast<size_t>(g)] = st;
    }

    const int32_t* m_fy;
    const int32_t* m_fx;
    const int32_t* m_ty;
    const int32_t* m_tx;
    const int16_t* m_hs;
    int32_t m_rails;
    int16_t* m_ti;
    const int16_t* m_si0;
    const int16_t* m_si1;
    int32_t m_sections;
    int8_t* m_st;
    int32_t m_signals;
};

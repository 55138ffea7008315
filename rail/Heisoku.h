#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "rail/Signal.h"

// Block sections: runs of track joined at plain points, held by at most one train. This class
// also keeps markers, signals and sections in step whenever track, platforms or signals change.
class Heisoku {
public:
    // Section numbers are 16-bit in the track arrays.
    static constexpr int32_t MAX = 32768;

    static std::vector<int16_t> m_ti;  // occupying train, -1 free, -2 slot unused
    static std::vector<int16_t> m_si0; // signals that follow the occupancy, -1 none
    static std::vector<int16_t> m_si1;

    static int32_t size() { return static_cast<int32_t>(m_ti.size()); }
    static bool resize(int32_t n);
    static bool isValid(int32_t s) {
        return s >= 0 && s < size() && m_ti[static_cast<size_t>(s)] != -2;
    }
    static int32_t count();
    static void reset();

    // A free section; at the limit the slots no segment uses any more are given back first,
    // and -1 comes back only when every number is in use.
    static int32_t add();
    static bool remove(int32_t s);
    // old's segments now carry keep: the occupant moves over when keep is free, old's slot is
    // freed and keep's signals are recollected.
    static void absorb(int32_t old, int32_t keep);

    // ---- track with block bookkeeping ----
    static int32_t addRail(int typ, int spd, int32_t fz, int32_t fy, int32_t fx, int32_t tz,
                           int32_t ty, int32_t tx);
    static void removeRail(int32_t n);
    static int32_t division(int32_t z, int32_t y, int32_t x);
    static int32_t division(const std::vector<int32_t>& p);
    static bool addSignalAntennaHeisoku(int32_t z, int32_t y, int32_t x, int type);
    static void eraseSignalAntennaHeisoku(int32_t z, int32_t y, int32_t x);
    static void checkSignalAntennaHeisoku(int32_t z, int32_t y, int32_t x);
    static void checkSignalAntennaHeisoku(const std::vector<int32_t>& points);
    static void checkSignalAntennaHeisoku_rail(int32_t n);
    static void merge(int32_t z, int32_t y, int32_t x);
    static void merge(int32_t rf, int32_t rt);
    static int32_t addFoBuild(bool yard, int32_t fz, int32_t fy, int32_t fx, int32_t tz, int32_t ty,
                              int32_t tx, int32_t st, int32_t fo, int32_t ym);
    static int32_t removeFoBuild(int32_t fz, int32_t fy, int32_t fx, int32_t tz, int32_t ty,
                                 int32_t tx);
    static void checkRail();

    // ---- signals of a section ----
    static void addsi(int32_t s, int32_t g);
    static void addsi_ri(int32_t n, int32_t g);
    static void renewsi(int32_t s);
    static void renewSignal(int32_t s) {
        if (!isValid(s)) return;
        const size_t i = static_cast<size_t>(s);
        const int st = m_ti[i] >= 0 ? Signal::STOP : Signal::PROCEED;
        Signal::setSt(m_si0[i], st);
        Signal::setSt(m_si1[i], st);
    }

    // ---- occupancy ----
    static int32_t getTI(int32_t s) { return isValid(s) ? m_ti[static_cast<size_t>(s)] : -1; }
    // Claims the section for train t (-1 frees it) and sets its signals.
    static void setTI(int32_t s, int32_t t) {
        if (!isValid(s)) return;
        m_ti[static_cast<size_t>(s)] = static_cast<int16_t>(t < 0 ? -1 : t);
        renewSignal(s);
    }
    static void delTrain(int32_t t);
    // Writes the occupant of the segment's section without touching the signals.
    static void setTI_Rail(int32_t n, int32_t t);
    static int32_t getTI_ri(int32_t n);

private:
    static int32_t s_freeHint;
};

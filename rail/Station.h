#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "rail/WaitingRide.h"
#include "runtime/J_String.h"

// Stations: named places owning buildings and platforms. A yard station (m_PLM < 0) carries
// no passengers and is named after its place with "操車場".
class Station {
public:
    static constexpr int NAME_BYTES = 18;
    static int32_t m_max; // 1000

    static std::vector<int16_t> m_y, m_x;  // reference mesh, m_y = -1: free slot
    static std::vector<int8_t> m_sName;    // 18 bytes per station
    static std::vector<int32_t> m_PTM;     // boarded and alighted this month
    static std::vector<int32_t> m_PLM;     // last month's boardings, -1 for a yard
    static std::vector<int32_t> m_PDH;     // housing development potential
    static std::vector<int32_t> m_PDO;     // office development potential
    static std::vector<WaitingRide> m_wrT; // not saved

    static int32_t size() { return static_cast<int32_t>(m_y.size()); }
    static bool resize(int32_t n);
    static bool isValid(int32_t n) {
        return n >= 0 && n < size() && m_y[static_cast<size_t>(n)] != -1;
    }
    static int32_t count();
    static int32_t countYard();
    static int32_t countNoYard();
    static void reset();
    // After loading: the saved arrays were moved in whole, so the waiting lists are made
    // again, empty, one per station.
    static void init_ary();

    static int32_t add(bool yard, int32_t my, int32_t mx);
    static int32_t addStBuild(bool yard, int32_t my, int32_t mx, int32_t st, int32_t month);
    static int32_t addFoBuild(bool yard, int32_t ri, int32_t fz, int32_t fy, int32_t fx, int32_t tz,
                              int32_t ty, int32_t tx, int32_t st, int32_t fo, int32_t month);
    static int32_t getStIndexNeighbor(bool yard, int32_t fz, int32_t fy, int32_t fx, int32_t tz,
                                      int32_t ty, int32_t tx);
    static int32_t removeStBuild(int32_t my, int32_t mx);
    static int32_t removeFoBuild(int32_t fz, int32_t fy, int32_t fx, int32_t tz, int32_t ty,
                                 int32_t tx);
    static void remove_rail(int32_t n);
    static void checkStation(int32_t st);
    static void changeStation(int32_t st);
    static bool remove(int32_t my, int32_t mx);
    static bool remove(int32_t n);

    static void setName(int32_t n, const J_String& s);
    static void setName(int32_t n, const std::vector<int8_t>& bytes);
    static void setNameAuto(int32_t n, int32_t my, int32_t mx);
    static J_String getName(int32_t n);
    static J_String getName(int32_t my, int32_t mx);

    static int32_t searchIndex_myx(int32_t my, int32_t mx);
    static int32_t searchStIndex_myx(int32_t my, int32_t mx);
    static int32_t searchStIndex(int32_t z, int32_t y, int32_t x);
    static int32_t searchIndex_Name(const J_String& s);
    // (station, waiting) pairs of the stations that are not yards, most waiting first.
    static std::vector<int32_t> getList();
    static std::vector<int32_t> getStList(int32_t my, int32_t mx, int32_t len);
    static bool isYard(int32_t n) { return isValid(n) && m_PLM[static_cast<size_t>(n)] < 0; }
    static bool isYard_fi(int32_t fo);

    static int32_t getWaitingNum(int32_t n);
    static void addWaitingRide(int32_t n, int32_t traveler);
    static void delWaitingRide(int32_t n, int32_t traveler);
    static void clearWaitingRide(int32_t n);
    static void clearWaitingRide();
    // Earliest construction month of its buildings and pieces, -1 when it has none.
    static int32_t getGYM(int32_t n);
    static int64_t getValue(int32_t n, int32_t ym);
    // Month end: last month's traffic is this month's, and this month starts from 0.
    static void nextMonth();
};

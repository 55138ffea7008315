#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/J_String.h"

// All trains: one slot per train, its cars in Train_rs. A train records its stops on a test
// run and, once it leaves a platform on the same connection at the same time of day as
// before, closes them into a cycle and runs in service; the record spans one week.
class Train {
public:
    static constexpr int DIA = 1024; // record entries per train
    static constexpr int NAME_BYTES = 18;
    static constexpr int SPEC_NAMES = 5; // types offered for sale
    static constexpr int SPEC_SPEEDS = 12;
    static constexpr int64_t DAY_MS = 86400000;
    static constexpr int64_t WEEK_MS = 604800000;
    // m_NF values besides a platform
    static constexpr int16_t NF_NONE = -1, NF_LEAVING = -2, NF_NOT_PLACED = -3;

    static const char* const m_sSpecName[SPEC_NAMES];
    static const int16_t m_swSpecSpeed[SPEC_SPEEDS]; // km/h
    static int32_t m_BuyColor[SPEC_SPEEDS];          // default body colour per type
    static int32_t m_max;                            // 1000 train slots
    static int32_t m_timesc;                         // speed scale, 125 * 2^(6 - time scale)

    static std::vector<int16_t> m_n;        // train number, -1 free slot
    static std::vector<int8_t> m_rc;        // cars
    static std::vector<int16_t> m_rs, m_re; // leading and last car
    static std::vector<int16_t> m_NF;       // target platform, or NF_*
    static std::vector<int64_t> m_NP;       // um to the next decision point
    static std::vector<int8_t> m_di;        // slot of the target platform's finding, - 16
    static std::vector<int32_t> m_SP;       // um per tick, or < 0 standing ticks left
    static std::vector<int8_t> m_ac;        // motion phase 0-5
    static std::vector<int64_t> m_lLastMS;  // clock of the last arrival
    static std::vector<int8_t> m_Typ;
    static std::vector<int32_t> m_Clr;
    static std::vector<int64_t> m_IncomeD, m_IncomeM, m_IncomeY; // 1/300,000 money units
    static std::vector<int16_t> m_DiaIdx;                        // position in the record, -1 empty
    static std::vector<int16_t> m_aDiaFo;     // DIA per train: platform of each stop
    static std::vector<int32_t> m_aDiaAr;     // arrival in the week, -2 empty
    static std::vector<int32_t> m_aDiaLe;     // departure, -1 ends a cycle, -2 empty
    static std::vector<int8_t> m_sName;       // NAME_BYTES per train
    static std::vector<int32_t> m_iPassenger; // not saved
    static std::vector<int32_t> m_iNextCount; // not saved

    // ---- train types ----
    static int getMaxSP_km(int ti) { // 0.1 km/h
        if (ti < 0 || ti >= size()) return 0;
        const int t = m_Typ[static_cast<size_t>(ti)];
        return t >= 0 && t < SPEC_SPEEDS ? m_swSpecSpeed[t] * 10 : 0;
    }
    static int64_t getPrice(int t); // per car
    static bool isSpec(int t) { return t >= 0 && t < SPEC_NAMES; }

    // ---- store ----
    static int32_t size() { return static_cast<int32_t>(m_n.size()); }
    static bool resize(int32_t n);
    static void resizeAuto(int32_t n);
    // After loading: record and name arrays at least as long as the store.
    static void resizeDia();
    // An empty store and the purchase colours.
    static void init();
    // After loading: the unsaved per-train arrays, fresh.
    static void init_ary();
    // Empty store, default limits and colours.
    static void reset();
    static bool isValid(int n) { return n >= 0 && n < size() && m_n[static_cast<size_t>(n)] != -1; }
    static int32_t count();
    static int toIndex(int no);
    static bool isNonPurchase(int n);
    static bool isNonPurchaseFromNo(int no);
    static bool isNonPlacement(int n);
    static bool isNonPlacementFromNo(int no);
    static bool isArrange(int n) {
        return isValid(n) && m_NF[static_cast<size_t>(n)] != NF_NOT_PLACED;
    }
    static bool isService(int n);
    static bool isTestRun(int n);
    static bool isStopStation(int n) {
        const size_t i = static_cast<size_t>(n);
        return isValid(n) && m_SP[i] < 0 && m_NP[i] == 0 && m_NF[i] >= 0;
    }

    // A new train, not placed, with number tn, type tp, rc cars bought in month gym. -1, with
    // nothing changed, when the slot would reach m_max, the number is taken or out of range,
    // the type or car count is not offered, or the car store is full.
    static int add(int tn, int tp, int rc, int gym);
    // Frees the slot and the cars.
    static void sell(int ti);
    static void setNonPlacement(int ti);
    static void setNonPlacement_Rail(int32_t rn);
    // Every fifth entry of a removal list is a segment.
    static void setNonPlacement_Rail(const std::vector<int32_t>& list);
    // On the segment through (z, y, x) with direction +-(w, v), running along (w, v). False,
    // nothing changed, when there is no such segment or its block section is missing or held
    // by another train.
    static bool setRail(int n, int32_t z, int32_t y, int32_t x, int32_t w, int32_t v);

    // ---- names ----
    static void setName(int n, const char* s);
    static void setName(int n, const J_String& s);
    static void setName(int n, const int8_t* bytes, int len);
    // At most min(m, 18) bytes, padded with blanks to m; " " for an invalid train.
    static J_String getName(int n, int m);
    static J_String getNameFromNo(int no, int m);

    // ---- load and value ----
    static int getCapacity(int ti);
    static int getTakeP(int n);
    static int getTakeRate(int n);
    static int addPassenger(int n, int p);
    // Riders who leave or are freed; the count never goes below zero.
    static void removePassenger(int n, int p);
    static void clearPassenger();
    static int64_t getValue(int ti, int ym);
    static int getGYM(int ti);
    static bool isYard(int ti) {
        return isStopStation(ti) && isYardForm(m_NF[static_cast<size_t>(ti)]);
    }
    static bool isElevated(int ti);
    static int length_cm(int ti) { return isValid(ti) ? m_rc[static_cast<size_t>(ti)] * 200 : 0; }
    static int64_t length_um(int ti) { return int64_t{length_cm(ti)} * 1800000; }
    static int getRSIndex(int ti, int n); // n-th car of the train, -1 past the end
    static bool isMiddle(int ti, int n);

    // ---- positions (p: point from the leading car's front; n: car, negative from the last) --
    static int32_t getRI(int ti, int p);
    static int64_t getRP(int ti, int p);
    static int32_t getRZ(int ti, int p);
    static int32_t getRY(int ti, int p);
    static int32_t getRX(int ti, int p);
    static std::vector<int32_t> getRYX(int ti, int p);
    static std::vector<int32_t> getRZYX(int ti, int p);
    static std::vector<float> getRZYXf(int ti, int p);
    static std::vector<int32_t> getMYX(int ti, int p);
    static int32_t getRCY(int ti, int n);
    static int32_t getRCX(int ti, int n);
    static int32_t getRCZ(int ti, int n);
    static std::vector<int32_t> getRCYX(int ti, int n);
    static float getRCYf(int ti, int n);
    static float getRCXf(int ti, int n);
    static float getRCZf(int ti, int n);
    static std::vector<int32_t> getVectorYX(int ti, int n); // front minus rear
    static int32_t getVY(int ti, int n);
    static int32_t getVX(int ti, int n);
    static int getAngleYX360(int ti, int n);
    static float getAngleYX360f(int ti, int n);
    static int getAngle16(int ti, int n);
    static float getAngleZ(int ti, int n);
    // 1/32 of the first car from its front, or of the last car from its rear when ed is set.
    static std::vector<float> getSeat(int ti, bool ed);
    // R positions of every placed train's points; the trains standing on a segment that is
    // gone.
    static std::vector<int32_t> renewRZYX();

    // ---- picking ----
    static void setAS4(int ti, int n, const std::vector<int32_t>& syx);
    static void eraseAS4(int ti, int n);
    static void setAS4R();
    static std::vector<int32_t> searchIndex_syx(int32_t sy, int32_t sx);
    static int fromTRS(int rs);

    // ---- timetable record (ms: the clock mod WEEK_MS) ----
    static void clearDia(int n);
    static bool arrive(int n, int32_t ms, int fn);
    static void leave(int n, int32_t ms);
    static int getDiaSize(int n);
    static int getDiaIdx(int n);
    static int getDiaFo(int n, int i);
    static int getDiaSt(int n, int i);
    static int32_t getDiaAr(int n, int i);
    static int32_t getDiaLe(int n, int i);
    static int32_t getDiaLe_Last(int n);
    static int getStartDiaIdx(int n);
    static int getStartForm(int n);
    static int getStartStation(int n);
    static int getDiaIdx2(int n);
    static int getDiaMin2(int n, int d2);
    static int getRotationDay(int ti);
    static int64_t getArriveDT(int n, int i);
    static int64_t searchArrive(int n, int fs, int ts);
    static int searchFirstArrive(int fs, int ts);
    static bool isConnect(int n, int st0, int st1);
    static bool isConnect(int st0, int st1);
    // Stations from f to t, each | 16384, at most 7 rides; empty when there is none.
    static std::vector<int32_t> searchRoute(int f, int t);
    // Which stations each train in service links and which trains call at each station, for
    // many route searches over the same trains and records.
    struct RouteTable {
        std::vector<std::vector<int32_t>> stationsOf, trainsAt;
    };
    static RouteTable makeRouteTable();
    static std::vector<int32_t> searchRoute(int f, int t, const RouteTable& table);

    // ---- the next platform ----
    static int64_t getAcceleration() {
        const int64_t k = m_timesc / 125;
        return k * k * 2;
    }
    static int64_t getBrakingDistance(int n, int64_t t);
    static void searchForm(int ti);
    static void searchForm_setNP(int ti, int fi);
    static void searchForm_checkBD(int ti, bool creep);

private:
    static bool isYardForm(int fo);
    static size_t dia(int n, int i) {
        return static_cast<size_t>(n) * DIA + static_cast<size_t>(i);
    }
    static int nextDia(int n, int e);
    static int car(int ti, int n);
    static int point(int ti, int p);
};

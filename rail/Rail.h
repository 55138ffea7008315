#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// All track: straight segments from an F end to a T end, in parallel arrays indexed by segment.
// A reference is a segment index, with DIR (bit 14) set when the segment is travelled T to F.
// A slot is free when its two ends share y and x. Point results are (z, y, x) or (y, x);
// an empty vector stands for "none".
//
// Queries go through a grid of buckets over the segments, so they answer in the same order
// as a scan of all slots would. Code that writes the end arrays directly (loading) must call
// init_ary() afterwards.
class Rail {
public:
    static constexpr int32_t DIR = 16384;
    static constexpr int32_t MASK = 16383;
    // resize refuses 16384 and more, so 16383 slots is the most there can be.
    static constexpr int32_t MAX_SIZE = 16383;

    static std::vector<int8_t> m_typ; // 0 ground, 1 elevated, 2 trench, 3 tunnel
    static std::vector<int8_t> m_spd; // speed class 4, 6, 8, 12, 24
    static std::vector<int16_t> m_iFZ;
    static std::vector<int32_t> m_iFY, m_iFX;
    static std::vector<int16_t> m_iTZ;
    static std::vector<int32_t> m_iTY, m_iTX;
    static std::vector<int16_t> m_iHS;       // block section, -1 none
    static std::vector<int16_t> m_iSS;       // signal at the F end, -1 none
    static std::vector<int16_t> m_iSE;       // signal at the T end, -1 none
    static std::vector<int32_t> m_iLenC;     // cached 3D length, 0 = not known
    static std::vector<int32_t> m_ia4Con;    // 4 per segment, -2 = not known
    static std::vector<int32_t> m_iaPutList; // 12 per visible segment, see getPutList
    // Bumped whenever this class changes segments, their ends, speeds, sections or signals,
    // and by init_ary and reset: caches derived from the track compare it.
    static uint64_t m_gen;

    // ---- store ----
    static int32_t size() { return static_cast<int32_t>(m_typ.size()); }
    static bool resize(int32_t i);
    static void checkSize();
    // After loading: the caches and the bucket grid are rebuilt from the arrays.
    static void init_ary();
    static bool isValid(int32_t r) {
        if (r < 0) return false;
        const int32_t n = r & MASK;
        if (n >= size()) return false;
        const size_t i = static_cast<size_t>(n);
        return m_iFY[i] != m_iTY[i] || m_iFX[i] != m_iTX[i];
    }
    static int32_t count();
    static void reset();

    // ---- construction ----
    static int32_t add(int typ, int spd, int32_t fz, int32_t fy, int32_t fx, int32_t tz, int32_t ty,
                       int32_t tx);
    static int32_t add_main(int typ, int spd, int32_t fz, int32_t fy, int32_t fx, int32_t tz,
                            int32_t ty, int32_t tx);
    static int32_t extend(int typ, int spd, int32_t fz, int32_t fy, int32_t fx, int32_t tz,
                          int32_t ty, int32_t tx);
    static int32_t division(int32_t n, int32_t z, int32_t y, int32_t x);
    static void division(int32_t z, int32_t y, int32_t x);
    static int32_t divisionSegment(int32_t n, int32_t fy, int32_t fx, int32_t ty, int32_t tx);
    static int32_t merge(int32_t z, int32_t y, int32_t x);
    static std::vector<int32_t> erase(int32_t r);
    static void erase(const std::vector<int32_t>& refs);
    static void reverse(int32_t n);
    static int32_t getIndex(int32_t fz, int32_t fy, int32_t fx, int32_t tz, int32_t ty, int32_t tx);
    static void setSpd(int32_t n, int spd);
    static int getSpd(int32_t r);

    // ---- points and topology ----
    static std::vector<int32_t> getAll_StartEnd(int32_t z, int32_t y, int32_t x);
    static std::vector<int32_t> getAll_StartEnd(const std::vector<int32_t>& p);
    static std::vector<int32_t> getAll_StartEnd(int32_t y, int32_t x);
    static std::vector<int32_t> searchRailEnd(int32_t z, int32_t y, int32_t x);
    static std::vector<int32_t> searchRailEnd(const std::vector<int32_t>& p);
    static int32_t searchNext(int32_t r);
    static bool isStop(int32_t r);
    // Whether either end of the platform is a buffer stop; cached until the track or the
    // platform's ends change.
    static bool isStopForm(int32_t fo);
    static std::vector<int32_t> getAll_RZYX(int32_t z, int32_t y, int32_t x);
    static std::vector<int32_t> getAll_RZYX(const std::vector<int32_t>& p);
    static std::vector<int32_t> getAll_RYX(int32_t y, int32_t x);
    static std::vector<int32_t> getAllR(int32_t y, int32_t x, bool elevated);
    static std::vector<int32_t> getAllR(int32_t fy, int32_t fx, int32_t ty, int32_t tx,
                                        bool elevated);
    static std::vector<int32_t> getAll_Cross(int32_t fy, int32_t fx, int32_t ty, int32_t tx);
    static std::vector<int32_t> getAll_Cross(int32_t fy, int32_t fx, int32_t ty, int32_t tx,
                                             int32_t lo, int32_t hi);
    static std::vector<int32_t> getAll_Region(int32_t fy, int32_t fx, int32_t ty, int32_t tx,
                                              int32_t lo, int32_t hi);
    static std::vector<int32_t> getAllM(int32_t my, int32_t mx, bool elevated);
    static std::vector<int32_t> getAllM_main(int32_t my, int32_t mx, int32_t lo, int32_t hi);
    static std::vector<int32_t> getCrossM(int32_t n, int32_t my, int32_t mx);
    static int32_t searchIndex(int32_t fz, int32_t fy, int32_t fx, int32_t tz, int32_t ty,
                               int32_t tx);
    static int32_t getConnect(int32_t r, int slot) {
        if (!isValid(r) || slot < 0 || slot > 1) return -1;
        const size_t e =
            static_cast<size_t>(r & MASK) * 4 + ((r & DIR) ? 2 : 0) + static_cast<size_t>(slot);
        if (e < m_ia4Con.size() && m_ia4Con[e] != -2) return m_ia4Con[e];
        return getConnect_main(r, e);
    }
    static void renewConnect(int32_t r);
    static void renewConnect(int32_t n, bool reverse);
    static void renewConnect(int32_t z, int32_t y, int32_t x);
    static void setConnect(int32_t r, int slot, int32_t v);
    static void clearCon(int32_t n);

    // ---- geometry ----
    static std::vector<int32_t> getVectorZYX(int32_t r);
    static std::vector<int32_t> getVectorZYX(int32_t n, bool reverse);
    // Pointing away from the given end point (reversed when it is the T end).
    static std::vector<int32_t> getVectorZYX(int32_t n, int32_t z, int32_t y, int32_t x);
    static std::vector<int32_t> getVectorYX(int32_t r);
    static std::vector<int32_t> getVectorYX(int32_t n, bool reverse);
    static std::vector<int32_t> getVectorYX(int32_t n, int32_t y, int32_t x);
    static int32_t getVectorZ(int32_t r);
    static int32_t getVectorY(int32_t r);
    static int32_t getVectorX(int32_t r);
    static std::vector<int32_t> getStartZYX(int32_t r);
    static std::vector<int32_t> getStartRYX(int32_t r);
    static std::vector<int32_t> getEndZYX(int32_t r);
    static std::vector<int32_t> getEndRZYX(int32_t r) { return getEndZYX(r); }
    static int32_t getSZ(int32_t r);
    static int32_t getSY(int32_t r);
    static int32_t getSX(int32_t r);
    static int32_t getEZ(int32_t r);
    static int32_t getEY(int32_t r);
    static int32_t getEX(int32_t r);
    static int32_t length_cm(int32_t r) {
        if (!isValid(r)) return 0;
        const size_t i = static_cast<size_t>(r & MASK);
        if (i < m_iLenC.size() && m_iLenC[i] != 0) return m_iLenC[i];
        return length_cm_main(r);
    }
    static int32_t length_h_cm(int32_t r);
    static int64_t length_um(int32_t r) { return int64_t{length_cm(r)} * 1800000; }
    static int32_t getZ(int32_t n, int32_t y, int32_t x);
    static int32_t getPosRZ(int32_t r, int32_t l);
    static int32_t getPosRY(int32_t r, int32_t l);
    static int32_t getPosRX(int32_t r, int32_t l);
    static std::vector<int32_t> getPosRZYX(int32_t r, int32_t l);
    static std::vector<int32_t> getPosRYX(int32_t r, int32_t l);
    static std::vector<float> getPosRYXf(int32_t r, float l);
    static std::vector<int32_t> getPosRZYX_um(int32_t r, int64_t p);
    static std::vector<float> getPosRZYXf_um(int32_t r, int64_t p);
    static float getPosRZf_um(int32_t r, int64_t p);
    static int32_t getPos_cm(int32_t r, int32_t z, int32_t y, int32_t x);
    static int32_t getPos_cm_yx(int32_t r, int32_t y, int32_t x);
    static int64_t getPos_um_ryx(int32_t r, int32_t y, int32_t x);
    static int64_t getPos_um(int32_t r, int32_t z, int32_t y, int32_t x);
    static int64_t getPos_um(int32_t r, const std::vector<int32_t>& p);
    static int32_t getPos_h_cm(int32_t r, int32_t y, int32_t x);
    static int64_t getRP(int32_t r, int64_t p);
    static int getAngleYX360(int32_t r);
    static int getAngleYX360(int32_t n, int32_t z, int32_t y, int32_t x);
    static float getAngleYX360f(int32_t r);
    static float getAngleYX360f(int32_t n, int32_t z, int32_t y, int32_t x);
    static float getAngle(int32_t n);
    static float getAngleZ(int32_t r);
    static int diffAngleYX360(int32_t r0, int32_t r1);
    static int diffAngleYX360(int32_t w, int32_t v, int32_t r);
    static std::vector<int32_t> getAllDVYX(int32_t r);
    static std::vector<int32_t> getAllDVYX(int32_t z, int32_t y, int32_t x);
    static int32_t getRB_rzyxwv(int32_t z, int32_t y, int32_t x, int32_t w, int32_t v);
    static int getMaxSP_km(int32_t r) {
        return isValid(r) ? m_spd[static_cast<size_t>(r & MASK)] * 50 : 0;
    }
    static int getCost(int spd) { return spd * spd; }
    static bool isElevated(int32_t r);
    static int getElevated(int32_t r) { return isElevated(r) ? 1 : 0; }
    static bool isPointOnLine(int32_t n, int32_t y, int32_t x);
    static bool isPointOnLine(int32_t n, int32_t z, int32_t y, int32_t x);
    static std::vector<int32_t> getCrossOfSegment(int32_t n, int32_t fy, int32_t fx, int32_t ty,
                                                  int32_t tx);

    // ---- draw list: typ, spd, section, FZ, FY, FX, TZ, TY, TX, length, F signal, T signal ----
    // Ground segments first, then elevated, each in descending index, for the segments whose
    // box meets Map::m_rfy ... m_rty, m_rfx ... m_rtx. Rebuilt when read after a change.
    static const std::vector<int32_t>& getPutList();
    static void renewPutList();

    // ---- block sections (Heisoku) on the track ----
    static int32_t getHS(int32_t r) {
        return isValid(r) ? m_iHS[static_cast<size_t>(r & MASK)] : -1;
    }
    static void setHS(int32_t n, int32_t s);
    static int32_t getHeisoku(int32_t n);
    static void changeHeisoku(int32_t f, int32_t t);
    static void changeHeisokuOne(int32_t f, int32_t t, int32_t o);
    static void changeHeisokuOne(int32_t f, int32_t t);
    static int32_t mergeHeisoku(int32_t f, int32_t t);
    static int investigateAntenna(int32_t z, int32_t y, int32_t x);
    static int32_t getAntenna(int32_t r);
    // Valid segments of the section, ascending.
    static std::vector<int32_t> getSegments(int32_t s);

    // ---- signals on the track ----
    static int32_t getSignal(int32_t r);
    static bool setSignal(int32_t r, int32_t g);
    static bool setSignal(int32_t n, bool tEnd, int32_t g);
    static void setSignal(int32_t r);
    static int32_t addSignal(int32_t r);
    static bool removeSignal(int32_t r);
    static bool removeSignal(int32_t z, int32_t y, int32_t x);
    static void setSignalAdd(int32_t z, int32_t y, int32_t x);
    static bool eraseSignalAntenna(int32_t z, int32_t y, int32_t x);
    static std::vector<int32_t> getSignalAll(int32_t s);

    // ---- platforms on the track ----
    static void renewFormRIRP(int32_t fo);
    static void renewFormRIRP();
    static void renewFormRIRP_rail(int32_t n);
    static void renewFoBuildRI_rail(int32_t n);
    static bool removeFoBuild(int32_t fz, int32_t fy, int32_t fx, int32_t tz, int32_t ty,
                              int32_t tx);
    static std::vector<int32_t> getPosRZYX_um_Form(int32_t fo, int p);

private:
    static int32_t extend_main(const std::vector<int32_t>& v, int typ, int spd, int32_t az,
                               int32_t ay, int32_t ax, int32_t bz, int32_t by, int32_t bx,
                               bool apply);
    static bool extend_check(const std::vector<int32_t>& v, int32_t h);
    // Moves one end of n, keeping the bucket grid and the length cache in step.
    static void setEnd(int32_t n, bool tEnd, int32_t z, int32_t y, int32_t x);
    static void setEnds(int32_t n, int32_t fz, int32_t fy, int32_t fx, int32_t tz, int32_t ty,
                        int32_t tx);
    static int32_t freeSlot();
    // Slow paths of the inline look-ups: the value is not cached yet.
    static int32_t length_cm_main(int32_t r);
    static int32_t getConnect_main(int32_t r, size_t e);
    static bool isStopForm_scan(int32_t fo);
    static void touchPutList() {
        s_putDirty = true;
        m_gen++;
    }
    // Candidate segments near a point or a box, unsorted.
    static void near(int32_t y, int32_t x, std::vector<int32_t>& out);
    static void nearBox(int32_t fy, int32_t fx, int32_t ty, int32_t tx, std::vector<int32_t>& out);

    static bool s_putDirty;
    static int32_t s_putRect[4];
    static int32_t s_freeHint;
};

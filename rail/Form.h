#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Platforms ("番線") and yards: numbered runs of pieces with a day of 144 ten-minute slots.
// Slot codes (bits 0-2): 0 stop and wait, 1 turn back, 2 stop 15 s, 3 stop 5 min, 4 pass;
// bit 3 marks a departure slot.
class Form {
public:
    static constexpr int SLOTS = 144;

    static std::vector<int16_t> m_st; // owning station, -1 = free slot
    static std::vector<int8_t> m_no;  // number shown to the player
    static std::vector<int8_t> m_DD;  // 144 codes per platform
    // The two end pieces, DIR set when the end is the piece's T end; -1 unresolved. Not saved.
    static std::vector<int16_t> m_afb;
    // Bumped by every change that can move a platform's end; code that writes the arrays
    // directly bumps it too, or calls init_ary afterwards.
    static uint64_t m_gen;

    static int32_t size() { return static_cast<int32_t>(m_st.size()); }
    static bool resize(int32_t n);
    static bool isValid(int32_t fo) {
        return fo >= 0 && fo < size() && m_st[static_cast<size_t>(fo)] >= 0;
    }
    static int32_t count();
    // After loading: two unresolved ends per platform.
    static void init_ary();
    static void reset();

    // A new platform of the station with the next number and the default day; -1 for st -1.
    static int32_t add(int32_t st);
    // Adds a piece to the given platform, else to the platform continued at F or T, else to
    // a new one of the station. -1 when st is -1 or the piece is a duplicate.
    static int32_t addFoBuild(bool yard, int32_t st, int32_t fo, int32_t ri, int32_t fz, int32_t fy,
                              int32_t fx, int32_t tz, int32_t ty, int32_t tx, int32_t month);
    // Frees the platform and its pieces; its station, or -1.
    static int32_t remove(int32_t fo);
    static int32_t removeFoBuild(int32_t fz, int32_t fy, int32_t fx, int32_t tz, int32_t ty,
                                 int32_t tx);
    // The first piece on the segment goes; the station when its platform went with it, else -1.
    static int32_t remove_rail(int32_t n);

    // The end as a track reference starting at the platform's end, pointing into it; -1.
    static int32_t getRI(int32_t fo, int p);
    static int32_t getFB(int32_t fo, int p);
    static void setFB(int32_t fo, int p, int32_t v);
    // The resolved end points, three values each.
    static std::vector<int32_t> getRZYX(int32_t fo);
    static bool isUseRail(int32_t fo, int32_t n);
    static int32_t searchIndex_ri(int32_t n);
    static int32_t searchIndex(int32_t z, int32_t y, int32_t x);
    static int32_t searchIndex_rib(int32_t r, int32_t except);
    static int getDD(int32_t fo, int slot);
    static void copyDia(int32_t fo, int8_t* buf);
    static void pasteDia(int32_t fo, const int8_t* buf);
    static int32_t getSt(int32_t fo) { return isValid(fo) ? m_st[static_cast<size_t>(fo)] : -1; }
    static int32_t getLength(int32_t fo);
    static int64_t getLength_um(int32_t fo);
    static int64_t getValue(int32_t fo, int32_t ym);
    // Earliest construction month of its pieces, -1 when it has none.
    static int32_t getGYM(int32_t fo);
};

#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Track nodes: the markers standing where block sections meet, at most one per point.
// Types: 0 end of a track, 1 platform edge, 2 junction, 3 speed change or a placed signal.
// Lookups go through an index of the points; code that writes the arrays directly (loading)
// calls init_ary() afterwards.
class Antenna {
public:
    static std::vector<int8_t> m_t; // type, -1 = free slot
    static std::vector<int16_t> m_z;
    static std::vector<int32_t> m_y, m_x;

    static int32_t size() { return static_cast<int32_t>(m_t.size()); }
    static bool resize(int32_t n);
    static bool isValid(int32_t n) {
        return n >= 0 && n < size() && m_t[static_cast<size_t>(n)] >= 0;
    }
    static int32_t count();
    static bool isElevated(int32_t n) { return isValid(n) && m_z[static_cast<size_t>(n)] != 0; }
    static void init_ary();
    static void reset();

    // A new marker; with one already at the point nothing changes and -1 - its type comes back.
    static int32_t add(int type, int32_t z, int32_t y, int32_t x);
    // A track end's marker follows the end along a new piece from F to T: -1 none at F, -2 the
    // one at F is not a track end, -3 two ends were joined (both track-end markers go).
    static int32_t move(int32_t fz, int32_t fy, int32_t fx, int32_t tz, int32_t ty, int32_t tx);
    static bool remove(int32_t z, int32_t y, int32_t x);
    static bool remove(const std::vector<int32_t>& p);
    static bool remove(int32_t n);
    static int32_t searchIndex(int32_t z, int32_t y, int32_t x);
    static int32_t searchIndex(const std::vector<int32_t>& p);
    static int getType(int32_t z, int32_t y, int32_t x);
    static int getType(int32_t n) { return isValid(n) ? m_t[static_cast<size_t>(n)] : -1; }
    static bool setType(int32_t n, int type);

private:
    static int32_t s_freeHint;
};

#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Junctions: points where a track branches, each with a day of 144 ten-minute routing slots
// (bit 0 straight on, bit 1 onto the branch), 18 bytes a junction, least significant bit first.
class Bunki {
public:
    static constexpr int DIA_BYTES = 18;
    static int32_t m_max; // 4096 from program start

    static std::vector<int32_t> m_y, m_x; // m_y = -1: free slot
    static std::vector<int16_t> m_z;
    static std::vector<int8_t> m_sbaDia;
    static std::vector<int16_t> m_my, m_mx; // the mesh half a mesh along the branch

    static void init(int32_t capacity);
    static int32_t size() { return static_cast<int32_t>(m_y.size()); }
    static bool resize(int32_t n);
    static bool isValid(int32_t n) {
        return n >= 0 && n < size() && m_y[static_cast<size_t>(n)] != -1;
    }
    static int32_t count();
    // Back to program start: capacity 4096, no junction.
    static void reset();

    // The slot the next junction takes, -1 when m_max slots are in use.
    static int32_t addIndex();
    // A junction at the point for a new branch heading d degrees; -1 when the store is full.
    static int32_t add(int32_t z, int32_t y, int32_t x, int d);
    // May a branch heading d start at the point, (w, v) being a point four steps along it.
    static bool isSet(int32_t z, int32_t y, int32_t x, int d, int32_t w, int32_t v);
    // Straight on in this slot? A point without a junction sends trains onto the branch.
    static bool isStraight(const std::vector<int32_t>& p, int slot);
    static bool isStraight(int32_t n, int slot);
    // Sets slots first ... last inclusive, wrapping past 143, to straight (0) or branch (1).
    static void setDia(int32_t n, int first, int last, int bit);
    static bool remove(int32_t z, int32_t y, int32_t x);
    static void remove_rail(int32_t n);
    static int32_t searchIndex(int32_t z, int32_t y, int32_t x);
    static std::vector<int32_t> searchIndex(int32_t y, int32_t x);
    static int32_t searchIndexRZYX(const std::vector<int32_t>& p);
    static void copyDia(int32_t n, int8_t* buf);
    static void pasteDia(int32_t n, const int8_t* buf);
};

#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

// Straight walking or driving segments between two meshes, shared by every leg that runs
// along them. Five 16-bit words a route: start (my, mx), end (my, mx) and the time to walk it
// in units of 125 ticks; FREE in the time word marks a free slot.
class Route {
public:
    static constexpr int WORDS = 5;
    static constexpr int16_t FREE = 32767;
    static constexpr int16_t TIME_MAX = FREE - 1; // longer walks saturate here
    static constexpr int32_t TICKS = 125;         // ticks per unit of the time word

    static std::vector<int16_t> m_sw;
    static int32_t m_max;    // 7000 on a 256 x 256 terrain, 32768 otherwise
    static int32_t m_timesc; // speed scale, 125 * 2^(6 - time scale)

    // The route between the two meshes: an identical one is shared; -1 when a new slot would
    // reach m_max. Identical routes are found through an index of the end meshes, rebuilt by
    // renewIndex() whenever m_sw was filled from outside (loading calls it through
    // Transfer::decompress) and whenever the store's size changed behind its back.
    static int32_t add(int32_t fgy, int32_t fgx, int32_t tgy, int32_t tgx);
    static void remove(int32_t n);
    // Every slot free, the store empty.
    static void init();
    // n slots; new ones free.
    static void resize(int32_t n);
    static int32_t size() { return static_cast<int32_t>(m_sw.size() / WORDS); }
    static int32_t count();
    static bool isValid(int32_t n) { return n >= 0 && n < size() && m_sw[at(n, 4)] != FREE; }
    static void reset();
    static void renewIndex();

    static int32_t getFY(int32_t n) { return isValid(n) ? m_sw[at(n, 0)] : -1; }
    static int32_t getFX(int32_t n) { return isValid(n) ? m_sw[at(n, 1)] : -1; }
    static int32_t getTY(int32_t n) { return isValid(n) ? m_sw[at(n, 2)] : -1; }
    static int32_t getTX(int32_t n) { return isValid(n) ? m_sw[at(n, 3)] : -1; }
    // Tile type of the start (i = 0) or end (i = 1) mesh, -1 for an invalid route.
    static int getType(int32_t n, int i);
    // The time word, -1 for an invalid route.
    static int32_t getScheduledSpeed(int32_t n) { return isValid(n) ? m_sw[at(n, 4)] : -1; }
    // The time word of a walk of len meshes at the current scale.
    static int32_t getTime(int64_t len);
    static int getAngle(int32_t n);
    // Step signs along each axis.
    static int32_t getVY(int32_t n);
    static int32_t getVX(int32_t n);
    // R position t ticks after entering: the start mesh's corner plus the distance walked.
    static std::vector<int32_t> getRYX(int32_t n, int64_t t);
    static std::vector<float> getRYXf(int32_t n, int64_t t);
    // Index of the first word of the route, and of its end mesh, in m_sw.
    static int32_t getAddress(int32_t n) { return n * WORDS; }
    static int32_t getTYXAddress(int32_t n) { return n * WORDS + 2; }

private:
    static std::unordered_map<uint64_t, int32_t> s_index;
    static int32_t s_indexSize; // slots the index was made for
    static int32_t s_free;      // every slot below it is taken

    static uint64_t key(int32_t fgy, int32_t fgx, int32_t tgy, int32_t tgx) {
        return static_cast<uint64_t>(static_cast<uint16_t>(fgy)) << 48 |
               static_cast<uint64_t>(static_cast<uint16_t>(fgx)) << 32 |
               static_cast<uint64_t>(static_cast<uint16_t>(tgy)) << 16 |
               static_cast<uint64_t>(static_cast<uint16_t>(tgx));
    }
    static void check() {
        if (s_indexSize != size()) renewIndex();
    }
    static size_t at(int32_t n, int k) {
        return static_cast<size_t>(n) * WORDS + static_cast<size_t>(k);
    }
};

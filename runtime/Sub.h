#pragma once
#include <cstdint>
#include <vector>

// Static helpers of the simulation classes: the controller's settings words (the very arrays
// the controller owns, see runtime/Words.h), the second random generator and the powers of
// two, and the terrain's mesh geometry for the classes that do not reach the grid.
class Sub {
public:
    static int8_t* m_sba;   // 24 words
    static int16_t* m_swa;  // 10 words
    static int32_t* m_sdwa; // 24 words
    static int64_t* m_la;   // 20 words

    // The controller hands over its four arrays once, at construction.
    static void create(int8_t* sba, int16_t* swa, int32_t* sdwa, int64_t* la);
    // The controller that handed over sba takes its arrays back as it goes: the four point
    // at nothing again, which every guard reads as "no controller". Arrays another
    // controller handed over since stay.
    static void release(const int8_t* sba);

    static int32_t RND_count;
    static int32_t RND_type;

    // 0 ... n - 1, for n >= 1. Unlike the controller's, its type moves by n after a count
    // wrap and is kept within 65535.
    static int32_t RND_get(int32_t n);
    // A permutation of 0 ... n - 1: element i swapped with element RND_get(n), i = 0 ... n - 1.
    static std::vector<int32_t> RND_getAry(int32_t n);

    static int64_t pow_2(int32_t n);
    static int64_t pow_2_8(int32_t n);
    static int64_t pow_2_16(int32_t n);

    // ---- mesh geometry, mirrored from the terrain ----
    static int32_t m_iMY, m_iMX; // meshes per column and per row
    static int32_t m_iMS;        // mesh size in R
    static int32_t m_iBM;        // meshes per block side = 800 / m_iMS
    static int32_t m_iBY, m_iBX; // blocks per column and row, rounded up

    // False (nothing changed) for negative sizes or a mesh size outside 1 ... 800.
    static bool init(int32_t my, int32_t mx, int32_t ms);

    // Unit steps of the four directions 0 east, 1 north, 2 west, 3 south as (vy, vx); 0 for
    // any other d.
    static int32_t getVY4(int32_t d);
    static int32_t getVX4(int32_t d);
    // The same for 0, 90, 180 and 270 degrees; 0 for other angles.
    static int32_t getVY360(int32_t d);
    static int32_t getVX360(int32_t d);

    // Meshes whose closed square holds the R point, as (my, mx) pairs: its own mesh, then the
    // ones below and to the left when the point lies on their shared edge.
    static std::vector<int32_t> RtoM(int32_t y, int32_t x);
    // The mesh and those of its eight neighbours inside the grid: centre, then (dy, dx) =
    // (-1, -1), (-1, 0), (-1, 1), (0, -1), (0, 1), (1, -1), (1, 0), (1, 1).
    static std::vector<int32_t> extendMesh9(int32_t my, int32_t mx);
    // For every pair of the list, without repeated pairs.
    static std::vector<int32_t> extendMesh9(const std::vector<int32_t>& list);

    // Back to the state at program start.
    static void reset();
};

#pragma once
#include <cstdint>
#include <vector>

// Static helpers of the simulation classes: the controller's settings words (the very arrays
// the controller owns, see runtime/Words.h), the second random generator and the powers of
// two. The mesh sizes join it with the terrain.
class Sub {
public:
    static int8_t* m_sba;   // 24 words
    static int16_t* m_swa;  // 10 words
    static int32_t* m_sdwa; // 24 words
    static int64_t* m_la;   // 20 words

    // The controller hands over its four arrays once, at construction.
    static void create(int8_t* sba, int16_t* swa, int32_t* sdwa, int64_t* la);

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

    // Back to the state at program start.
    static void reset();
};

#pragma once
#include <cstdint>
#include <vector>

// Static helpers of the simulation classes. This part holds the second random generator and
// the powers of two; the references to the controller's settings words and the mesh sizes
// join it later.
class Sub {
public:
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

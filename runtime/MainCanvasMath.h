#pragma once
#include <cstdint>
#include <vector>

// The controller's random generator and powers of two. The controller inherits them, so they
// read MainCanvas::RND_get(n) and so on; the state is not saved with the game.
class MainCanvasMath {
public:
    static int32_t RND_count;
    static int32_t RND_type;

    // 0 ... n - 1, for n >= 1 (0 and no draw for smaller n).
    static int32_t RND_get(int32_t n);
    // A permutation of 0 ... n - 1: element i swapped with element RND_get(n), i = 0 ... n - 1.
    static std::vector<int32_t> RND_getAry(int32_t n);
    // Both words back to 0, as before the start-up seeding.
    static void RND_reset();

    // One step of the generator family shared with Sub: after a count wrap the type moves by
    // typeStep, and it is kept within limit.
    static int32_t RND_next(int32_t& count, int32_t& type, int32_t n, int32_t typeStep,
                            int32_t limit);

    // 2^n by doubling (1 for n <= 0); 256 * 2^(n/8) and 256 * 2^(n/16) in integer steps.
    // Results past the 64-bit range are held at its top.
    static int64_t pow_2(int32_t n);
    static int64_t pow_2_8(int32_t n);
    static int64_t pow_2_16(int32_t n);
};

#pragma once
#include <cstdint>

// The game's millisecond clock: 32 bits that wrap, compared by signed differences.
// The headless host swaps in a virtual clock so that runs are repeatable.
class Clock {
public:
    static uint32_t timeGetTime();
    static void Sleep(uint32_t ms);

    static void useVirtual(uint32_t start);
    static void useReal();
    static bool isVirtual();
    static void advance(uint32_t ms);

    // Wall-clock milliseconds, for measuring (never the game's clock).
    static double realMs();
};

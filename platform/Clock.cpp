/*
 * Keeps one process-wide time source that is either the steady clock or a counter moved by hand.
 * In virtual mode Sleep returns at once and adds its time to the counter.
 */
#include "platform/Clock.h"

#include <chrono>
#include <thread>

namespace {
bool g_virtual = false;
uint32_t g_now = 0;
} // namespace

uint32_t Clock::timeGetTime() {
    if (g_virtual) return g_now;
    using namespace std::chrono;
    auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    // Keeps the low 32 bits: 4294967301 ms reads as 5.
    return static_cast<uint32_t>(static_cast<uint64_t>(ms));
}

void Clock::Sleep(uint32_t ms) {
    if (g_virtual) {
        g_now += ms;
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void Clock::useVirtual(uint32_t start) {
    g_virtual = true;
    g_now = start;
}

void Clock::useReal() {
    g_virtual = false;
}

bool Clock::isVirtual() {
    return g_virtual;
}

void Clock::advance(uint32_t ms) {
    g_now += ms;
}

// Stays on the steady clock in virtual mode too.
double Clock::realMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

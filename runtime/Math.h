#pragma once
#include <cstdint>

// The C library's floating functions under the names the game calls them by.
class Math {
public:
    static constexpr double PI = 3.141592653589793;

    // An integer's square root in single precision, rounded: (int)(sqrt(x) + 0.5).
    // A negative x gives 0.
    static int32_t sqrt(int32_t x);
    static int64_t sqrt(int64_t x);
    static float sqrt(float x);
    static double sqrt(double x);

    static int32_t abs(int32_t x);
    static int64_t abs(int64_t x);
    static float abs(float x);
    static double abs(double x);
    static int32_t min(int32_t a, int32_t b) { return a < b ? a : b; }
    static int64_t min(int64_t a, int64_t b) { return a < b ? a : b; }
    static float min(float a, float b) { return a < b ? a : b; }
    static int32_t max(int32_t a, int32_t b) { return a > b ? a : b; }
    static int64_t max(int64_t a, int64_t b) { return a > b ? a : b; }
    static float max(float a, float b) { return a > b ? a : b; }

    // Radians.
    static double sin(double a);
    static double cos(double a);
    static double tan(double a);
    static double atan2(double y, double x);
    static double floor(double a);
    static double ceil(double a);
};

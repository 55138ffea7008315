#pragma once

// Trigonometry in degrees, all in single precision.
class FastMath {
public:
    // sin, cos, acos and asin convert with this value; atan2 with the shorter one.
    static constexpr double PI = 3.141592653589793;
    static constexpr double PI_ATAN2 = 3.14159265;

    static float sin(float a);
    static float cos(float a);
    static float acos(float a);
    static float asin(float a);
    // The angle of (b, a), not of (a, b): atan2(a, b) is the C library's atan2(b, a).
    static float atan2(float a, float b);
    static float sqrt(float a);
    static float abs(float a);
};

/*
 * Forward functions scale degrees to radians in double and narrow to float before the call;
 * inverse functions convert the radians they get back, so acos(0) gives about 90.
 */
#include "runtime/FastMath.h"

#include <cmath>

float FastMath::sin(float a) {
    return std::sin(static_cast<float>(a * PI / 180));
}

float FastMath::cos(float a) {
    return std::cos(static_cast<float>(a * PI / 180));
}

float FastMath::acos(float a) {
    return static_cast<float>(std::acos(a) * 180 / PI);
}

float FastMath::asin(float a) {
    return static_cast<float>(std::asin(a) * 180 / PI);
}

float FastMath::atan2(float a, float b) {
    return static_cast<float>(std::atan2(b, a) * 180 / PI_ATAN2);
}

float FastMath::sqrt(float a) {
    return std::sqrt(a);
}

float FastMath::abs(float a) {
    return std::fabs(a);
}

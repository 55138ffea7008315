/*
 * Passes calls on to the C library, with the integer overloads going through PkJLib so that NaN,
 * out-of-range values and the most negative integer have defined results.
 */
#include "runtime/Math.h"

#include "runtime/PkJLib.h"

#include <cmath>

int32_t Math::sqrt(int32_t x) {
    // Adding 0.5 turns truncation into rounding: 8 gives 2.83 + 0.5 = 3.33, so 3. A negative x
    // yields NaN, which ftoi makes 0.
    return PkJLib::ftoi(std::sqrt(static_cast<float>(x)) + 0.5f);
}

int64_t Math::sqrt(int64_t x) {
    return PkJLib::ftol(std::sqrt(static_cast<float>(x)) + 0.5f);
}

float Math::sqrt(float x) {
    return std::sqrt(x);
}

double Math::sqrt(double x) {
    return std::sqrt(x);
}

int32_t Math::abs(int32_t x) {
    return PkJLib::abs(x);
}

int64_t Math::abs(int64_t x) {
    return PkJLib::abs(x);
}

float Math::abs(float x) {
    return std::fabs(x);
}

double Math::abs(double x) {
    return std::fabs(x);
}

double Math::sin(double a) {
    return std::sin(a);
}

double Math::cos(double a) {
    return std::cos(a);
}

double Math::tan(double a) {
    return std::tan(a);
}

double Math::atan2(double y, double x) {
    return std::atan2(y, x);
}

double Math::floor(double a) {
    return std::floor(a);
}

double Math::ceil(double a) {
    return std::ceil(a);
}

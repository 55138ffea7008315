#pragma once
#include <cstdint>

#include "runtime/J_String.h"

// Small helpers for the drawing code.
class PkL {
public:
    // 1 when the byte starts a double-byte character of code page 932, else 0.
    static int isZen(int8_t c) { return J_String::_isZen(c); }
};

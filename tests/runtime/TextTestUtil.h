#pragma once
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <ostream>
#include <vector>

#include "runtime/J_String.h"

namespace text_test {

// Byte arrays written as unsigned values, exactly sized so that the sanitizer sees any read or
// write past their end.
inline std::vector<int8_t> B(std::initializer_list<int> v) {
    std::vector<int8_t> out;
    out.reserve(v.size());
    for (int x : v)
        out.push_back(static_cast<int8_t>(x));
    out.shrink_to_fit();
    return out;
}

inline J_String JS(std::initializer_list<int> v) {
    return J_String(B(v));
}

} // namespace text_test

// gtest shows failing strings as their bytes: the text itself is code page 932.
inline void PrintTo(const J_String& s, std::ostream* os) {
    *os << "bytes{";
    bool first = true;
    for (int8_t b : s.getBytes()) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%s%02X", first ? "" : " ", static_cast<uint8_t>(b));
        *os << buf;
        first = false;
    }
    *os << "}";
}

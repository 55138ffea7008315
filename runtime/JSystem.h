#pragma once
#include <algorithm>
#include <cstddef>
#include <vector>

class JSystem {
public:
    // Copies length elements of src from srcPos into dst from dstPos. The range is read into
    // a temporary first, so overlapping ranges of one array copy correctly. A range that does
    // not lie in both arrays copies nothing and gives false.
    template <class T>
    static bool arraycopy(const std::vector<T>& src, int srcPos, std::vector<T>& dst, int dstPos,
                          int length) {
        if (srcPos < 0 || dstPos < 0 || length < 0) return false;
        const size_t s = static_cast<size_t>(srcPos);
        const size_t d = static_cast<size_t>(dstPos);
        const size_t n = static_cast<size_t>(length);
        if (s > src.size() || n > src.size() - s || d > dst.size() || n > dst.size() - d)
            return false;
        if (n == 0) return true;
        std::vector<T> tmp(src.begin() + static_cast<std::ptrdiff_t>(s),
                           src.begin() + static_cast<std::ptrdiff_t>(s + n));
        std::copy(tmp.begin(), tmp.end(), dst.begin() + static_cast<std::ptrdiff_t>(d));
        return true;
    }
};

/*
 * Copies text into fixed-width fields of larger byte arrays, and measures, compares and reads bits
 * from such arrays. Both toByteAry forms clip the copy to the field and the array and drop a
 * double-byte character that would be cut in half. The const char* form reserves a byte for a
 * closing zero and counts it in its result, while the J_String form may fill the field
 * unterminated; toByteAryNull adds a zero if a byte is left.
 */
#include <algorithm>
#include <cstring>

#include "runtime/J_String.h"
#include "runtime/PkJLib.h"

namespace {

// Bytes of p[0 .. n) that fit into limit bytes without splitting a double-byte character.
size_t wholeChars(const int8_t* p, size_t n, size_t limit) {
    const size_t m = std::min(n, limit);
    size_t i = 0;
    while (i < m) {
        if (J_String::_isZen(p[i])) {
            // The second half would fall outside the limit. Three double-byte characters with a
            // limit of 5 give 4.
            if (i + 1 >= m) break;
            i += 2;
        } else {
            ++i;
        }
    }
    return i;
}

// Room from idx within both the array and the field, or 0 when idx is outside the array.
size_t room(const std::vector<int8_t>& sba, int idx, int len) {
    // The idx test must come first, because the unsigned subtraction below would wrap for an idx
    // past the end.
    if (idx < 0 || static_cast<size_t>(idx) >= sba.size() || len <= 0) return 0;
    return std::min(static_cast<size_t>(len), sba.size() - idx);
}

} // namespace

int PkJLib::m_strlen(const std::vector<int8_t>& a, int off, int len) {
    if (off < 0) return 0;
    int n = 0;
    while (n < len && static_cast<size_t>(off) + n < a.size() && a[off + n] != 0)
        ++n;
    return n;
}

int PkJLib::m_strncmp(const std::vector<int8_t>& str1, int idx1, const std::vector<int8_t>& str2,
                      int idx2, int count) {
    auto rest = [](const std::vector<int8_t>& a, int idx) -> size_t {
        return (idx < 0 || static_cast<size_t>(idx) > a.size()) ? 0 : a.size() - idx;
    };
    const size_t n1 = rest(str1, idx1);
    const size_t n2 = rest(str2, idx2);
    const size_t m = std::min(n1, n2);
    const size_t c = count > 0 ? static_cast<size_t>(count) : 0;
    for (size_t i = 0; i < std::min(m, c); ++i) {
        const int8_t a = str1[idx1 + i];
        const int8_t b = str2[idx2 + i];
        // Bytes compare as signed values, so one with the top bit set sorts before ASCII.
        if (a != b) return a < b ? -1 : 1;
        if (a == 0) return 0;
    }
    // From here the end of an array counts as a zero byte, so "ab" without a terminator equals
    // "ab" followed by one.
    if (c <= m || n1 == n2) return 0;
    if (n1 < n2) return str2[idx2 + m] == 0 ? 0 : -1;
    return str1[idx1 + m] == 0 ? 0 : 1;
}

int PkJLib::toByteAry(std::vector<int8_t>& sba, int idx, const char* s, int len) {
    const size_t r = room(sba, idx, len);
    if (r == 0) return 0;
    if (s == nullptr) s = "";
    const int8_t* p = reinterpret_cast<const int8_t*>(s);
    // For "abc" and a field of 3 this copies two letters, and the result is 3 with the zero.
    const size_t k = wholeChars(p, std::strlen(s), r - 1);
    std::copy(p, p + k, sba.begin() + idx);
    sba[idx + k] = 0;
    return static_cast<int>(k + 1);
}

int PkJLib::toByteAry(std::vector<int8_t>& sba, int idx, const J_String& s, int len) {
    const size_t r = room(sba, idx, len);
    if (r == 0) return 0;
    const std::vector<int8_t>& b = s.getBytes();
    const size_t k = wholeChars(b.data(), b.size(), r);
    std::copy(b.begin(), b.begin() + k, sba.begin() + idx);
    // A character that did not fit leaves a zero, not a stale byte of the old name.
    if (k < std::min(b.size(), r)) sba[idx + k] = 0;
    return static_cast<int>(k);
}

namespace {

template <class Text>
std::vector<int8_t>& terminate(std::vector<int8_t>& sba, int idx, const Text& s, int len) {
    const int n = PkJLib::toByteAry(sba, idx, s, len);
    // With no room n is 0, so the idx test is needed again here.
    if (n < len && idx >= 0 && static_cast<size_t>(idx) + n < sba.size()) sba[idx + n] = 0;
    return sba;
}

} // namespace

std::vector<int8_t>& PkJLib::toByteAryNull(std::vector<int8_t>& sba, int idx, const char* s,
                                           int len) {
    return terminate(sba, idx, s, len);
}

std::vector<int8_t>& PkJLib::toByteAryNull(std::vector<int8_t>& sba, int idx, const J_String& s,
                                           int len) {
    return terminate(sba, idx, s, len);
}

int PkJLib::toBitFromSBYTE(int8_t sb, int n) {
    if (n < 0 || n > 7) return 0;
    return (static_cast<uint8_t>(sb) >> n) & 1;
}

int PkJLib::toBitFromASB(const std::vector<int8_t>& asb, int n) {
    if (n < 0 || static_cast<size_t>(n) >= asb.size() * 8) return -1;
    // Bit 0 is the lowest bit of the first byte; n = 10 reads bit 2 of asb[1].
    return (static_cast<uint8_t>(asb[n / 8]) >> (n % 8)) & 1;
}

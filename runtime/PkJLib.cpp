/*
 * Provides array, search and number helpers that keep no state apart from the replaceable message
 * box function. The arrayresize overloads share one template, which reports a failed allocation
 * and returns an empty array. Flat arrays of int32_t serve as lists of pairs, tuples or table
 * rows, and the search, duplicate and sort functions step through them by that width. The vector
 * functions build on each other: getGCD gives the divisor, reduction divides by it, and
 * compareVector compares the reduced forms.
 */
#include "runtime/PkJLib.h"

#include "runtime/Math.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <limits>
#include <new>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

namespace {

void messageBoxToStderr(const char* text) {
    std::fprintf(stderr, "%s\n", text);
}

// Copies the part that fits and fills the rest with v: {1, 2, 3} at length 5 with v = 9 gives {1,
// 2, 3, 9, 9}, at length 2 it gives {1, 2}. A length of 0 or less gives an empty array without a
// message.
template <class T> std::vector<T> resized(const std::vector<T>& src, int length, T v) {
    if (length <= 0) return {};
    try {
        std::vector<T> out(static_cast<size_t>(length), v);
        const size_t n = std::min(out.size(), src.size());
        std::copy(src.begin(), src.begin() + static_cast<std::ptrdiff_t>(n), out.begin());
        return out;
    } catch (const std::bad_alloc&) {
        // The store keeps its old array when it sees the short result.
        PkJLib::m_pfnMessageBox("メモリが足りません");
        return {};
    }
}

// Packs a pair into one key, a in the upper half. Without the cast to uint32_t a negative b would
// be sign-extended over a; (1, -1) becomes 0x00000001FFFFFFFF. Different pairs therefore have
// different keys.
uint64_t pairKey(int32_t a, int32_t b) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
}

} // namespace

// Called without a null test when memory runs out, so a replacement must be a real function.
PkJLib::MessageBoxFn PkJLib::m_pfnMessageBox = messageBoxToStderr;

int32_t PkJLib::ftoi(double v) {
    // NaN fails both range comparisons below and would reach the cast, whose result is undefined
    // for it.
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

int64_t PkJLib::ftol(double v) {
    if (std::isnan(v)) return 0;
    // As a double this constant rounds up to 2^63, the first value int64_t cannot hold, so
    // whatever passes both tests can be cast.
    if (v >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
    if (v <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}

// ---- growth and copying ----

std::vector<int32_t> PkJLib::arrayresize(const std::vector<int32_t>& src, int length) {
    return resized<int32_t>(src, length, 0);
}
std::vector<uint32_t> PkJLib::arrayresize(const std::vector<uint32_t>& src, int length) {
    return resized<uint32_t>(src, length, 0);
}
std::vector<int16_t> PkJLib::arrayresize(const std::vector<int16_t>& src, int length) {
    return resized<int16_t>(src, length, 0);
}
std::vector<int8_t> PkJLib::arrayresize(const std::vector<int8_t>& src, int length) {
    return resized<int8_t>(src, length, 0);
}
std::vector<uint8_t> PkJLib::arrayresize(const std::vector<uint8_t>& src, int length) {
    return resized<uint8_t>(src, length, 0);
}
std::vector<float> PkJLib::arrayresize(const std::vector<float>& src, int length) {
    return resized<float>(src, length, 0.0f);
}
std::vector<int64_t> PkJLib::arrayresize(const std::vector<int64_t>& src, int length) {
    return resized<int64_t>(src, length, 0);
}
std::vector<int32_t> PkJLib::arrayresize(const std::vector<int32_t>& src, int length, int32_t v) {
    return resized(src, length, v);
}
std::vector<int16_t> PkJLib::arrayresize(const std::vector<int16_t>& src, int length, int16_t v) {
    return resized(src, length, v);
}
std::vector<int8_t> PkJLib::arrayresize(const std::vector<int8_t>& src, int length, int8_t v) {
    return resized(src, length, v);
}
std::vector<float> PkJLib::arrayresize(const std::vector<float>& src, int length, float v) {
    return resized(src, length, v);
}
std::vector<int64_t> PkJLib::arrayresize(const std::vector<int64_t>& src, int length, int64_t v) {
    return resized(src, length, v);
}

// Positions before the start of src also read as 0: {7, 8} with idx = -1 and length 3 gives {0, 7,
// 8}. If the allocation fails, out is empty and the loop does not run.
std::vector<int32_t> PkJLib::arrayresize_idx(const std::vector<int32_t>& src, int idx, int length) {
    std::vector<int32_t> out = resized<int32_t>({}, length, 0);
    for (size_t k = 0; k < out.size(); k++) {
        const int64_t j = static_cast<int64_t>(idx) + static_cast<int64_t>(k);
        if (j >= 0 && j < static_cast<int64_t>(src.size())) out[k] = src[static_cast<size_t>(j)];
    }
    return out;
}

std::vector<int32_t> PkJLib::arrayadd(std::vector<int32_t> a, int32_t v) {
    a.push_back(v);
    return a;
}
std::vector<int32_t> PkJLib::arrayadd(std::vector<int32_t> a, int32_t v0, int32_t v1) {
    a.push_back(v0);
    a.push_back(v1);
    return a;
}
std::vector<int32_t> PkJLib::arrayadd(std::vector<int32_t> a, int32_t v0, int32_t v1, int32_t v2) {
    a.push_back(v0);
    a.push_back(v1);
    a.push_back(v2);
    return a;
}
std::vector<int16_t> PkJLib::arrayadd(std::vector<int16_t> a, int16_t v) {
    a.push_back(v);
    return a;
}
std::vector<float> PkJLib::arrayadd(std::vector<float> a, float v) {
    a.push_back(v);
    return a;
}
// The same vector may be given for both arguments when a is copied, because the insertion then
// works on the copy. If it is moved into a, b refers to the emptied vector.
std::vector<int32_t> PkJLib::arrayadd(std::vector<int32_t> a, const std::vector<int32_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
std::vector<int64_t> PkJLib::arrayadd(std::vector<int64_t> a, const std::vector<int64_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// Missing positions are skipped, not filled with 0 as in arrayresize_idx: from b = {7, 8} with idx
// = 1 and len = 3 only the 8 is appended.
std::vector<int32_t> PkJLib::arrayadd(std::vector<int32_t> a, const std::vector<int32_t>& b,
                                      int idx, int len) {
    for (int64_t k = 0; k < len; k++) {
        const int64_t j = static_cast<int64_t>(idx) + k;
        if (j >= 0 && j < static_cast<int64_t>(b.size())) a.push_back(b[static_cast<size_t>(j)]);
    }
    return a;
}

// Reverses the caller's array in place and returns a reference to it, unlike arrayresize and
// arrayadd, which return new arrays.
std::vector<int32_t>& PkJLib::arrayreverse(std::vector<int32_t>& a) {
    std::reverse(a.begin(), a.end());
    return a;
}

// ---- searching ----

namespace {
// Turns a search limit into a usable end: 0 or less searches nothing, and too large a value stops
// at the array end.
size_t clampEnd(const std::vector<int32_t>& a, int s) {
    return s <= 0 ? 0 : std::min(a.size(), static_cast<size_t>(s));
}
} // namespace

int PkJLib::searchIndex(const std::vector<int32_t>& a, int32_t x) {
    return searchIndex(a, x, static_cast<int>(a.size()));
}

int PkJLib::searchIndex(const std::vector<int32_t>& a, int32_t x, int s) {
    const size_t end = clampEnd(a, s);
    for (size_t i = 0; i < end; i++)
        if (a[i] == x) return static_cast<int>(i);
    return -1;
}

int PkJLib::searchIndex2(const std::vector<int32_t>& a, int32_t y, int32_t x) {
    // Only this form distinguishes an empty array; the one with a limit answers -1 for it.
    if (a.empty()) return -2;
    return searchIndex2(a, y, x, static_cast<int>(a.size()));
}

// s counts elements, not pairs, and limits where a pair may start: s = 3 tests the pairs at 0 and
// 2. The result is the index of y, so it is even.
int PkJLib::searchIndex2(const std::vector<int32_t>& a, int32_t y, int32_t x, int s) {
    const size_t end = clampEnd(a, s);
    for (size_t i = 0; i < end && i + 1 < a.size(); i += 2)
        if (a[i] == y && a[i + 1] == x) return static_cast<int>(i);
    return -1;
}

// Looks for the n values starting at b[bi] among the n-tuples of a and returns the element index
// where the match starts, a multiple of n. A tuple that does not lie wholly in b is answered with
// -1 before anything is read.
int PkJLib::searchIndexN(const std::vector<int32_t>& a, const std::vector<int32_t>& b, int bi,
                         int n, int s) {
    if (n <= 0 || bi < 0 || static_cast<size_t>(bi) + static_cast<size_t>(n) > b.size()) return -1;
    const size_t un = static_cast<size_t>(n);
    const size_t end = clampEnd(a, s);
    for (size_t i = 0; i < end && i + un <= a.size(); i += un)
        if (std::equal(a.begin() + static_cast<std::ptrdiff_t>(i),
                       a.begin() + static_cast<std::ptrdiff_t>(i + un), b.begin() + bi))
            return static_cast<int>(i);
    return -1;
}

int PkJLib::searchIndexColumn(const std::vector<int32_t>& a, int size, int clm, int32_t x) {
    if (size <= 0 || clm < 0 || clm >= size) return -1;
    // The division rounds down, so an incomplete last row is not searched. With size 3 and clm 1,
    // a match at a[7] returns row 2.
    const size_t rows = a.size() / static_cast<size_t>(size);
    for (size_t r = 0; r < rows; r++)
        if (a[r * static_cast<size_t>(size) + static_cast<size_t>(clm)] == x)
            return static_cast<int>(r);
    return -1;
}

int PkJLib::getCount(const std::vector<int32_t>& a, int32_t v) {
    return static_cast<int>(std::count(a.begin(), a.end(), v));
}

std::vector<int32_t> PkJLib::eraseRepeat(const std::vector<int32_t>& a) {
    std::vector<int32_t> out;
    std::unordered_set<int32_t> seen;
    for (int32_t v : a)
        if (seen.insert(v).second) out.push_back(v);
    return out;
}

std::vector<int32_t> PkJLib::eraseRepeat2(const std::vector<int32_t>& a) {
    std::vector<int32_t> out;
    std::unordered_set<uint64_t> seen;
    for (size_t i = 0; i + 1 < a.size(); i += 2) {
        if (seen.insert(pairKey(a[i], a[i + 1])).second) {
            out.push_back(a[i]);
            out.push_back(a[i + 1]);
        }
    }
    return out;
}

// Each tuple is compared with those already kept, so the time grows with the number of tuples
// times the number of distinct ones. eraseRepeat and eraseRepeat2 use a hash set instead.
std::vector<int32_t> PkJLib::eraseRepeatN(const std::vector<int32_t>& a, int n) {
    if (n <= 0) return {};
    const size_t un = static_cast<size_t>(n);
    std::vector<int32_t> out;
    for (size_t i = 0; i + un <= a.size(); i += un) {
        const auto first = a.begin() + static_cast<std::ptrdiff_t>(i);
        bool found = false;
        for (size_t j = 0; j < out.size() && !found; j += un)
            found = std::equal(first, first + n, out.begin() + static_cast<std::ptrdiff_t>(j));
        if (!found) out.insert(out.end(), first, first + n);
    }
    return out;
}

// Values that occur at least cnt times, each once and in order of first appearance: {4, 7, 4, 7,
// 7, 9} with cnt = 2 gives {4, 7}. The order comes from eraseRepeat, since the map has none of its
// own.
std::vector<int32_t> PkJLib::getManyList(const std::vector<int32_t>& a, int cnt) {
    std::unordered_map<int32_t, int> counts;
    for (int32_t v : a)
        counts[v]++;
    std::vector<int32_t> out;
    for (int32_t v : eraseRepeat(a))
        if (counts[v] >= cnt) out.push_back(v);
    return out;
}

// Sorts row numbers by the key column and then copies whole rows in that order. With size 2 and
// clm 1, {1,9, 2,5, 3,9} ascending gives {2,5, 1,9, 3,9}. Elements of an incomplete last row are
// dropped, and an invalid size or column gives an empty array.
std::vector<int32_t> PkJLib::sortAry(const std::vector<int32_t>& a, int size, int clm, bool desc) {
    if (size <= 0 || clm < 0 || clm >= size) return {};
    const size_t us = static_cast<size_t>(size);
    const size_t rows = a.size() / us;
    std::vector<size_t> order(rows);
    std::iota(order.begin(), order.end(), size_t{0});
    // A stable sort takes, among equal keys, the lowest row first: the same order as picking
    // the first smallest (or largest) remaining row each time.
    std::stable_sort(order.begin(), order.end(), [&](size_t p, size_t q) {
        const int32_t kp = a[p * us + static_cast<size_t>(clm)];
        const int32_t kq = a[q * us + static_cast<size_t>(clm)];
        // The comparison must stay strict in both directions; with <= or >= equal keys would each
        // come before the other, which stable_sort does not allow.
        return desc ? kp > kq : kp < kq;
    });
    std::vector<int32_t> out;
    out.reserve(rows * us);
    for (size_t r : order)
        out.insert(out.end(), a.begin() + static_cast<std::ptrdiff_t>(r * us),
                   a.begin() + static_cast<std::ptrdiff_t>((r + 1) * us));
    return out;
}

// ---- numbers ----

int32_t PkJLib::abs(int32_t n) {
    // Plain negation of the most negative value would overflow, which is undefined; wrapSub has a
    // defined result.
    return n < 0 ? wrapSub(0, n) : n;
}

int64_t PkJLib::abs(int64_t n) {
    return n < 0 ? wrapSub(int64_t{0}, n) : n;
}

int PkJLib::getSign(int32_t n) {
    return n > 0 ? 1 : (n < 0 ? -1 : 0);
}

int PkJLib::getSign(int64_t n) {
    return n > 0 ? 1 : (n < 0 ? -1 : 0);
}

// Values within 0.01 of zero count as zero, so 0.005 gives 0. NaN fails both comparisons and gives
// 0 as well.
int PkJLib::getSign(float f) {
    return f > 0.01f ? 1 : (f < -0.01f ? -1 : 0);
}

// Rounds halves away from zero by looking at the remainder after truncation: 2.5 leaves 0.5 and
// gives 3, -2.5 leaves -0.5 and gives -3, 2.4 stays 2.
int PkJLib::sisyagonyu(float f) {
    const int t = ftoi(f);
    const float r = f - static_cast<float>(t);
    if (r >= 0.5f) return wrapAdd(t, 1);
    if (r <= -0.5f) return wrapSub(t, 1);
    return t;
}

int64_t PkJLib::getGCD(int64_t a, int64_t b) {
    // Magnitudes as unsigned, so the most negative value has one.
    uint64_t x = a < 0 ? 0 - static_cast<uint64_t>(a) : static_cast<uint64_t>(a);
    uint64_t y = b < 0 ? 0 - static_cast<uint64_t>(b) : static_cast<uint64_t>(b);
    // Two zeros have no greatest divisor; answering 1 lets reduction divide without a zero test.
    if (x == 0 && y == 0) return 1;
    // Euclid's remainders reach the same divisor as repeated subtraction, without the long
    // loops of far-apart values.
    while (y != 0) {
        const uint64_t r = x % y;
        x = y;
        y = r;
    }
    return static_cast<int64_t>(x);
}

int32_t PkJLib::getGCD(int32_t a, int32_t b) {
    return static_cast<int32_t>(getGCD(static_cast<int64_t>(a), static_cast<int64_t>(b)));
}

int32_t PkJLib::getGCD(const std::vector<int32_t>& a) {
    if (a.empty()) return 1;
    // The divisor of a value and 0 is the value's magnitude, so {-6} gives 6.
    if (a.size() == 1) return getGCD(a[0], 0);
    const int32_t g = getGCD(a[0], a[1]);
    return a.size() == 3 ? getGCD(g, a[2]) : g;
}

// Changes the caller's vector to its smallest whole-number form: {6, -9} has the divisor 3 and
// becomes {2, -3}.
std::vector<int32_t>& PkJLib::reduction(std::vector<int32_t>& a) {
    if (a.size() != 2 && a.size() != 3) return a;
    const int32_t g = getGCD(a);
    for (int32_t& v : a)
        v /= g;
    const size_t n = a.size();
    if (a[n - 1] == 0) a[n - 2] = getSign(a[n - 2]);
    if (a[n - 2] == 0) a[n - 1] = getSign(a[n - 1]);
    return a;
}

// Reducing first makes the length of the vectors irrelevant: {2, 4} and {-3, -6} become {1, 2} and
// {-1, -2}, so the answer is 1. Both arguments stay reduced afterwards.
int PkJLib::compareVector(std::vector<int32_t>& a, std::vector<int32_t>& b) {
    reduction(a);
    reduction(b);
    // Tested before the opposite case, because two zero vectors satisfy both and must count as
    // equal.
    if (a == b) return 2;
    if (a.size() != b.size()) return 0;
    for (size_t i = 0; i < a.size(); i++)
        if (a[i] != wrapSub(0, b[i])) return 0;
    return 1;
}

int64_t PkJLib::sqrt_sqw(int64_t a) {
    // Values below 2^30 take the rounding integer root, so 8 gives 3; negative ones count as 0.
    // Larger values take the path below, which truncates.
    if (a < (int64_t{1} << 30)) return Math::sqrt(static_cast<int32_t>(a < 0 ? 0 : a));
    const float q = static_cast<float>(a) / 1073741824.0f;
    // Dividing by 2^30 before the root is undone by multiplying with its root, 2^15: for a = 2^32,
    // q is 4 and the result 2 * 32768 = 65536.
    return ftol(std::sqrt(q) * 32768.0f);
}

// The smallest r whose square is at least a: 9 gives 3 and 10 gives 4.
int64_t PkJLib::sqrti_sqw_up(int64_t a) {
    if (a <= 0) return 0;
    const auto sq = [](int64_t r) {
        // Squared in 128 bits because the root of the largest inputs, rounded up, has a square
        // beyond the int64_t range.
        return static_cast<unsigned __int128>(r) * static_cast<unsigned __int128>(r);
    };
    const unsigned __int128 ua = static_cast<unsigned __int128>(a);
    int64_t r = static_cast<int64_t>(std::sqrt(static_cast<long double>(a)));
    // The floating-point root is only a first guess. This loop lowers it while a smaller r would
    // do, the next raises it until the square reaches a; for 10 the guess 3 is raised to 4.
    while (r > 0 && sq(r - 1) >= ua)
        r--;
    while (sq(r) < ua)
        r++;
    return r;
}

// A negative f gives NaN here, whereas the integer roots above give 0.
float PkJLib::sqrt_f(float f) {
    return std::sqrt(f);
}

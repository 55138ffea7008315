/*
 * Formats numbers as padded text and moves text and bits into and out of byte arrays. The number
 * formatters first count digits with getKeta or getKetaHex, pad by what is left of the requested
 * width, then append the digits; a width that is too small shortens nothing. Text in a byte array
 * ends at its first zero byte, which m_strlen finds for the functions that read or write such
 * fields. The bit functions share one order, least significant bit first. No state is kept between
 * calls.
 */
#include "runtime/MainCanvasText.h"

#include <algorithm>
#include <string>

#include "runtime/PkJLib.h"

namespace {

// |n| without overflow, also for the most negative value.
uint64_t magnitude(int64_t n) {
    return n < 0 ? 0u - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
}

J_String oneByte(char c) {
    J_String s;
    s += c;
    return s;
}

J_String repeat(const J_String& c, int times) {
    J_String s;
    for (int i = 0; i < times; ++i)
        s += c;
    return s;
}

} // namespace

// A negative n gives up one column to its sign. With n = -5, p = 4 and fill "0", p drops to 3,
// getKeta gives 1 and two fills are added, so the result is "00-5".
J_String MainCanvasText::IntToString(int n, int p, const J_String& c) {
    if (n < 0) --p;
    J_String s = repeat(c, p - getKeta(n));
    s += n;
    return s;
}

J_String MainCanvasText::IntToString(int n, int p, char c) {
    return IntToString(n, p, oneByte(c));
}

J_String MainCanvasText::LongToFundString(int64_t n, int p) {
    const int k = getKeta(n);
    // Width with separators, one for each full group of three digits after the first digit:
    // 1234567 has k = 7, so w = 7 + 2 = 9.
    const int w = k + (k - 1) / 3;
    if (n < 0) --p;
    std::string out(static_cast<size_t>(std::max(0, p - w)), ' ');
    if (n < 0) out += '-';
    const std::string digits = std::to_string(magnitude(n));
    for (size_t i = 0; i < digits.size(); ++i) {
        out += digits[i];
        const size_t following = digits.size() - 1 - i;
        // The comma depends on how many digits are still to come, so the groups count from the
        // right: in 1234 three digits follow the 1, giving "1,234".
        if (following > 0 && following % 3 == 0) out += ',';
    }
    return J_String(out.c_str());
}

J_String MainCanvasText::IntToHex(int n, int p, const J_String& c) {
    const uint32_t u = static_cast<uint32_t>(n);
    // A negative n has its top bit set, so its pattern fills all eight digits; getKetaHex would
    // count the digits of its magnitude instead.
    const int k = n < 0 ? 8 : getKetaHex(n);
    J_String s = repeat(c, p - k);
    std::string digits;
    for (int i = k - 1; i >= 0; --i)
        digits += "0123456789ABCDEF"[(u >> (4 * i)) & 15];
    s += digits.c_str();
    return s;
}

J_String MainCanvasText::IntToHex(int n, int p, char c) {
    return IntToHex(n, p, oneByte(c));
}

// Raises t through the powers of ten while m reaches them: 1000 passes 10, 100 and 1000, so k = 4.
// Stopping at 12 also keeps t far below the 64-bit limit.
int MainCanvasText::getKeta(int64_t n) {
    const uint64_t m = magnitude(n);
    int k = 1;
    for (uint64_t t = 10; k < 12 && m >= t; t *= 10)
        ++k;
    return k;
}

int MainCanvasText::getKetaHex(int64_t n) {
    const uint64_t m = magnitude(n);
    int k = 1;
    for (uint64_t t = 16; k < 8 && m >= t; t *= 16)
        ++k;
    return k;
}

J_String MainCanvasText::toAsterString(const std::vector<int8_t>& a, int len) {
    const int n = m_strlen(a);
    std::string out(static_cast<size_t>(n), '*');
    // len only pads: six bytes with len 4 still give six asterisks.
    if (n < len) out.append(static_cast<size_t>(len - n), ' ');
    return J_String(out.c_str());
}

J_String MainCanvasText::toString(const std::vector<int8_t>& a) {
    return J_String(a, 0, m_strlen(a));
}

// An array without a zero byte counts in full, since find then returns the end.
int MainCanvasText::m_strlen(const std::vector<int8_t>& a) {
    const auto it = std::find(a.begin(), a.end(), int8_t{0});
    return static_cast<int>(it - a.begin());
}

void MainCanvasText::setSByteA(std::vector<int8_t>& a, int off, int len, const J_String& s) {
    if (off < 0 || static_cast<size_t>(off) >= a.size() || len <= 0) return;
    const size_t end = std::min(a.size(), static_cast<size_t>(off) + static_cast<size_t>(len));
    // The text is cut at its own first zero byte, so bytes behind it cannot reach the field. What
    // the copy leaves free up to end is then cleared, which removes the remains of a longer
    // earlier text.
    const J_String text(s.getBytes(), 0, m_strlen(s.getBytes()));
    const int k = PkJLib::toByteAry(a, off, text, len);
    std::fill(a.begin() + off + k, a.begin() + end, int8_t{0});
}

void MainCanvasText::setSByteA(std::vector<int8_t>& a, const J_String& s) {
    setSByteA(a, 0, static_cast<int>(a.size()), s);
}

int MainCanvasText::toBitFromByte(int8_t bt, int i) {
    return PkJLib::toBitFromSBYTE(bt, i);
}

void MainCanvasText::setABit(std::vector<int8_t>& asb, int ib, int d) {
    if (ib < 0 || static_cast<size_t>(ib) >= asb.size() * 8) return;
    const int sh = ib % 8;
    // Going through uint8_t keeps a negative byte from spreading its sign into the upper bits. For
    // ib = 10 the byte is 1 and the shift 2, so the mask is 4.
    uint32_t b = static_cast<uint8_t>(asb[ib / 8]);
    b &= ~(1u << sh);
    b |= static_cast<uint32_t>(d) << sh;
    asb[ib / 8] = static_cast<int8_t>(b & 0xFF);
}

void MainCanvasText::toASBFromBit(std::vector<int8_t>& asb, int i, int8_t bt) {
    for (int k = 0; k < 8; ++k) {
        // Added in 64 bits so that an i near the int limit cannot overflow; positions outside asb
        // are skipped one by one, and the others are still written.
        const int64_t j = static_cast<int64_t>(i) + k;
        if (j >= 0 && static_cast<uint64_t>(j) < asb.size())
            asb[j] = static_cast<int8_t>(PkJLib::toBitFromSBYTE(bt, k));
    }
}

std::vector<int8_t> MainCanvasText::toASBFromABit(const std::vector<int8_t>& asb, int i, int n) {
    if (n <= 0) return {};
    std::vector<int8_t> out(static_cast<size_t>(n) * 8);
    for (int k = 0; k < n; ++k) {
        const int64_t j = static_cast<int64_t>(i) + k;
        const int8_t bt = (j >= 0 && static_cast<uint64_t>(j) < asb.size()) ? asb[j] : 0;
        for (int b = 0; b < 8; ++b)
            out[static_cast<size_t>(k) * 8 + b] =
                static_cast<int8_t>(PkJLib::toBitFromSBYTE(bt, b));
    }
    return out;
}

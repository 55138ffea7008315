/*
 * Keeps text as a byte array whose characters take one or two bytes, so a character index becomes
 * a byte position only by walking from the start. Lookups walk with atEnd, nextChar and codeAt and
 * stop where a character would begin with a zero byte; _toIndex, and substring with it, counts on
 * through zeros to the array end. Text, number and character-code appends go through appendText,
 * which drops what follows the first zero, while the raw-byte append keeps it.
 */
#include "runtime/J_String.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

J_String::J_String(const char* s) {
    if (s != nullptr) m_ca.assign(s, s + std::strlen(s));
}

J_String::J_String(const std::vector<int8_t>& bytes, int offset, int length) {
    // An offset outside the array would read outside it: such a slice is empty.
    if (offset < 0 || static_cast<size_t>(offset) > bytes.size() || length <= 0) return;
    // The subtraction cannot wrap, as offset was checked above. With 10 bytes, offset 8 and length
    // 5, n is 2.
    const size_t n = std::min(static_cast<size_t>(length), bytes.size() - offset);
    m_ca.assign(bytes.begin() + offset, bytes.begin() + offset + n);
}

J_String J_String::fromBytes(const void* p, size_t n) {
    J_String s;
    if (p != nullptr && n > 0) {
        const int8_t* b = static_cast<const int8_t*>(p);
        s.m_ca.assign(b, b + n);
    }
    return s;
}

// The temporary is complete before the old array is released, so s may point into this string's
// own bytes.
J_String& J_String::operator=(const char* s) {
    *this = J_String(s);
    return *this;
}

size_t J_String::textEnd() const {
    const auto it = std::find(m_ca.begin(), m_ca.end(), int8_t{0});
    return static_cast<size_t>(it - m_ca.begin());
}

// Builds the result apart and swaps it in, so p stays valid even if it points into the old array.
// reserveTo is a minimum array size, not a capacity: surplus bytes are zeros that getBytes()
// shows.
J_String& J_String::appendText(const int8_t* p, size_t n, size_t reserveTo) {
    const size_t own = textEnd();
    std::vector<int8_t> v(std::max(reserveTo, own + n), 0);
    std::copy(m_ca.begin(), m_ca.begin() + own, v.begin());
    if (n > 0) std::memcpy(v.data() + own, p, n);
    m_ca.swap(v);
    return *this;
}

J_String& J_String::operator+=(const J_String& s) {
    // The other array's length is kept even when its text is shorter: the rest stays zero.
    const size_t total = m_ca.size() + s.m_ca.size();
    // Only the text is copied, while total counts whole arrays: "ab" with two zeros plus "c" with
    // one gives "abc" and three zeros, 6 bytes.
    const std::vector<int8_t> other(s.m_ca.begin(), s.m_ca.begin() + s.textEnd());
    return appendText(other.data(), other.size(), total);
}

J_String& J_String::operator+=(const char* s) {
    if (s == nullptr) s = "";
    const size_t n = std::strlen(s);
    return appendText(reinterpret_cast<const int8_t*>(s), n, 0);
}

J_String& J_String::operator+=(int n) {
    char buf[16];
    const int k = std::snprintf(buf, sizeof buf, "%d", n);
    return appendText(reinterpret_cast<const int8_t*>(buf), static_cast<size_t>(k), 0);
}

J_String& J_String::operator+=(long n) {
    return *this += static_cast<long long>(n);
}

J_String& J_String::operator+=(long long n) {
    // The longest value, -9223372036854775808, takes 20 characters and a terminator, so k never
    // exceeds the buffer.
    char buf[24];
    const int k = std::snprintf(buf, sizeof buf, "%lld", n);
    return appendText(reinterpret_cast<const int8_t*>(buf), static_cast<size_t>(k), 0);
}

J_String& J_String::operator+=(uint16_t wc) {
    int8_t b[2];
    size_t n = 0;
    if (wc < 256) {
        b[n++] = static_cast<int8_t>(wc);
    } else {
        // Code 0x82A0 is stored as 0x82, then 0xA0, the order codeAt reads back.
        b[n++] = static_cast<int8_t>(wc >> 8);
        b[n++] = static_cast<int8_t>(wc & 255);
    }
    return appendText(b, n, 0);
}

J_String& J_String::operator+=(char b) {
    return *this += static_cast<signed char>(b);
}
J_String& J_String::operator+=(unsigned char b) {
    return *this += static_cast<signed char>(b);
}

// The byte goes behind the whole array, not behind the text: after a stored zero it stays
// invisible to length().
J_String& J_String::operator+=(signed char b) {
    std::vector<int8_t> v(m_ca.size() + 1);
    std::copy(m_ca.begin(), m_ca.end(), v.begin());
    v.back() = b;
    m_ca.swap(v);
    return *this;
}

size_t J_String::nextChar(size_t p) const {
    return (_isZen(m_ca[p]) && p + 1 < m_ca.size()) ? p + 2 : p + 1;
}

// Needs p inside the array, so callers test atEnd first. Bytes 0x82 0xA0 give 130 * 256 + 160 =
// 33440.
int J_String::codeAt(size_t p) const {
    const int lead = static_cast<uint8_t>(m_ca[p]);
    if (_isZen(m_ca[p]) && p + 1 < m_ca.size())
        return lead * 256 + static_cast<uint8_t>(m_ca[p + 1]);
    return lead;
}

// Stops early when the text runs out; ended is also true when n is exactly the length, so p then
// names no character.
size_t J_String::charPos(long long n, bool& ended) const {
    size_t p = 0;
    ended = false;
    for (long long k = 0; k < n; ++k) {
        if (atEnd(p)) {
            ended = true;
            return p;
        }
        p = nextChar(p);
    }
    ended = atEnd(p);
    return p;
}

int J_String::length() const {
    int n = 0;
    for (size_t p = 0; !atEnd(p); p = nextChar(p))
        ++n;
    return n;
}

int J_String::charAt(int index) const {
    // Negative indices answer 0 like those past the end, instead of aliasing character 0.
    if (index < 0) return 0;
    bool ended = false;
    const size_t p = charPos(index, ended);
    return ended ? 0 : codeAt(p);
}

bool J_String::matchesAt(size_t p, const J_String& prefix) const {
    for (size_t q = 0; !prefix.atEnd(q); q = prefix.nextChar(q)) {
        // Past the end this side counts as 0, which no prefix character equals, so a prefix longer
        // than the remaining text fails.
        const int mine = atEnd(p) ? 0 : codeAt(p);
        if (mine != prefix.codeAt(q)) return false;
        if (!atEnd(p)) p = nextChar(p);
    }
    return true;
}

bool J_String::startsWith(const J_String& prefix, int toffset) const {
    if (prefix.atEnd(0)) return true;
    if (toffset < 0) return false;
    bool ended = false;
    const size_t p = charPos(toffset, ended);
    return matchesAt(p, prefix);
}

int J_String::indexOf(const J_String& str, int fromIndex) const {
    // First start index at which str no longer fits: length 5 and str length 2 give 4, so 0 to 3
    // are tried.
    const long long limit = static_cast<long long>(length()) - (str.length() - 1);
    long long i = fromIndex;
    if (i >= limit) return -1;
    // An empty str makes limit length() + 1, so fromIndex equal to the length is still accepted.
    if (str.atEnd(0)) return fromIndex;
    // A non-empty text never matches before character 0.
    if (i < 0) i = 0;
    bool ended = false;
    size_t p = charPos(i, ended);
    // p moves along with i, which saves a walk from the start for each candidate.
    for (; i < limit; ++i, p = nextChar(p)) {
        if (matchesAt(p, str)) return static_cast<int>(i);
    }
    return -1;
}

int J_String::indexOf(const char* str, int fromIndex) const {
    return indexOf(J_String(str), fromIndex);
}

int J_String::_toIndex(int n) const {
    // Stepping stops at the array end, also for a lead byte in the last place.
    size_t p = 0;
    for (int k = 0; k < n && p < m_ca.size(); ++k)
        p += _isZen(m_ca[p]) ? 2 : 1;
    // A lead byte in the last place steps one past the array; this pulls the result back to its
    // size.
    return static_cast<int>(std::min(p, m_ca.size()));
}

J_String J_String::substring(int beginIndex, int endIndex) const {
    const int b = _toIndex(beginIndex);
    // An end before the beginning gives a negative length, which the constructor turns into an
    // empty string.
    return J_String(m_ca, b, _toIndex(endIndex) - b);
}

J_String J_String::substring(int beginIndex) const {
    const int b = _toIndex(beginIndex);
    return J_String(m_ca, b, static_cast<int>(m_ca.size()) - b);
}

// b is a byte index, and only that byte's range is tested: a trail byte in the lead range also
// answers 1.
int J_String::_isZenB(int b) const {
    if (b < 0 || static_cast<size_t>(b) >= m_ca.size()) return 0;
    return _isZen(m_ca[b]);
}

std::string J_String::_toCP() const {
    return std::string(m_ca.begin(), m_ca.begin() + textEnd());
}

#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The game's one text type: code page 932 bytes. Indices and lengths count characters, except
// getBytes().size(), which counts bytes and so equals the width in half-width columns.
//
// The text ends at the first zero byte or at the array end; a string cut from a fixed-size name
// field may carry zero bytes at its end. No operation changes an existing array in place.
//
// Appending picks its meaning from the type: an int, long or long long appends its decimal form,
// a uint16_t is a character code (one byte below 256, else lead and trail), any char type is one
// raw byte (so an int8_t settings word appends a byte, not its digits). Pass character codes as
// uint16_t, or they are appended as numbers.
class J_String {
public:
    J_String() = default;
    J_String(const char* s); // NOLINT: literals and C strings convert implicitly
    J_String(std::vector<int8_t> bytes) : m_ca(std::move(bytes)) {}
    // min(length, bytes.size() - offset) bytes from offset; empty when that is not positive.
    J_String(const std::vector<int8_t>& bytes, int offset, int length);

    static J_String fromBytes(const void* p, size_t n);

    J_String& operator=(const char* s);

    J_String& operator+=(const J_String& s);
    J_String& operator+=(const char* s);
    J_String& operator+=(int n);
    J_String& operator+=(long n);
    J_String& operator+=(long long n);
    J_String& operator+=(uint16_t wc);
    J_String& operator+=(char b);
    J_String& operator+=(signed char b);
    J_String& operator+=(unsigned char b);

    int length() const;
    // 0 past the end and for a negative index; a double-byte character gives lead * 256 + trail.
    int charAt(int index) const;
    bool startsWith(const J_String& prefix, int toffset = 0) const;
    int indexOf(const J_String& str, int fromIndex = 0) const;
    int indexOf(const char* str, int fromIndex = 0) const;
    J_String substring(int beginIndex, int endIndex) const;
    J_String substring(int beginIndex) const;
    // Kept as the game has always had it: an unchanged copy.
    J_String trim() const { return *this; }
    const std::vector<int8_t>& getBytes() const { return m_ca; }

    int _toIndex(int n) const;
    static int _isZen(int8_t c) {
        const unsigned u = static_cast<uint8_t>(c);
        return ((u >= 0x81 && u <= 0x9F) || (u >= 0xE0 && u <= 0xFC)) ? 1 : 0;
    }
    int _isZenB(int b) const;
    // The text up to its first zero byte, terminated, for the file functions: use c_str().
    std::string _toCP() const;

    // Byte-for-byte equality, trailing zero bytes included.
    friend bool operator==(const J_String& a, const J_String& b) { return a.m_ca == b.m_ca; }

private:
    std::vector<int8_t> m_ca; // no terminating zero is stored

    size_t textEnd() const;
    // Byte position after the character starting at p; a lead byte in the last place of the
    // array stands alone so that nothing is read past the end.
    size_t nextChar(size_t p) const;
    bool atEnd(size_t p) const { return p >= m_ca.size() || m_ca[p] == 0; }
    int codeAt(size_t p) const;
    size_t charPos(long long n, bool& ended) const;
    bool matchesAt(size_t p, const J_String& prefix) const;
    J_String& appendText(const int8_t* p, size_t n, size_t reserveTo);
};

inline J_String operator+(J_String a, const J_String& b) {
    return a += b;
}
inline J_String operator+(J_String a, const char* b) {
    return a += b;
}

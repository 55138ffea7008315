#pragma once
#include <cstdint>
#include <vector>

#include "runtime/J_String.h"

// Number formatting and bit arrays of the game controller; MainCanvas inherits them.
// The fill argument c is text, appended once per missing column.
class MainCanvasText {
public:
    // Decimal form; fill before the sign up to p columns including the sign.
    static J_String IntToString(int n, int p, const J_String& c);
    static J_String IntToString(int n, int p, char c);
    // Money form with thousands separators, spaces up to p columns.
    static J_String LongToFundString(int64_t n, int p);
    // Upper-case hexadecimal for colour components. A negative n shows its 32-bit pattern.
    static J_String IntToHex(int n, int p, const J_String& c);
    static J_String IntToHex(int n, int p, char c);
    // Decimal digits of |n|, 1 ... 12 (every larger magnitude counts as 12).
    static int getKeta(int64_t n);
    // Hexadecimal digits of |n|, 1 ... 8 (every larger magnitude counts as 8).
    static int getKetaHex(int64_t n);
    // A "*" per byte before the first zero, then spaces up to len characters.
    static J_String toAsterString(const std::vector<int8_t>& a, int len);
    // The bytes before the first zero.
    static J_String toString(const std::vector<int8_t>& a);
    static int m_strlen(const std::vector<int8_t>& a);
    // Writes len bytes from off: the text, then zero bytes; never past the end of a, and a
    // double-byte character that would lose its trail byte is left out.
    static void setSByteA(std::vector<int8_t>& a, int off, int len, const J_String& s);
    static void setSByteA(std::vector<int8_t>& a, const J_String& s);

    // Bit i (0 ... 7) of bt; 0 for any other i.
    static int toBitFromByte(int8_t bt, int i);
    // Clears bit ib of the bit array, then ors d in; an ib outside the array changes nothing.
    static void setABit(std::vector<int8_t>& asb, int ib, int d);
    // The 8 bits of bt as 0/1 bytes into asb[i ... i + 7], least significant first.
    static void toASBFromBit(std::vector<int8_t>& asb, int i, int8_t bt);
    // n * 8 bytes of 0/1, the bits of asb[i ... i + n - 1]; bytes outside asb read as zero.
    static std::vector<int8_t> toASBFromABit(const std::vector<int8_t>& asb, int i, int n);
};

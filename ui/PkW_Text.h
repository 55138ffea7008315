#pragma once
#include "runtime/J_String.h"

#include <cstdint>

class PkGrph;

// The store of text items: a string with a foreground colour, an optional box or shadow behind
// it and optional lines under it. Colours are 0xRRGGBB with flags above bit 23:
// background 0x1000000 = shadow instead of a box, 0x2000000 = also a line under the text;
// foreground 0x2000000 = underline.
class PkW_Text {
public:
    static constexpr int MAX = 1024;
    static constexpr int FLAG_SHADOW = 0x1000000;
    static constexpr int FLAG_LINE = 0x2000000;

    static inline int m_iaY[MAX]; // offset from the window's corner
    static inline int m_iaX[MAX];
    static inline int m_iaW[MAX];  // height limit for wrapping
    static inline int m_iaV[MAX];  // width limit
    static inline int m_iaFC[MAX]; // -1 = free slot
    static inline int m_iaBC[MAX]; // -1 = no background
    static inline J_String m_sa[MAX];
    static inline PkGrph* m_tug = nullptr;

    // Every slot free.
    static void init();
    static void reset() { init(); }

    // The first free slot; -1 when all are in use.
    static int add(int y, int x, int h, int w, int fc, int bc, const J_String& text);
    // Item n of the window whose corner is (wy, wx).
    static void put(int n, int wy, int wx);

    static bool isUsed(int n) { return n >= 0 && n < MAX && m_iaFC[n] != -1; }
    static void setString(int n, const J_String& text);
    static void setBC(int n, int c);
    static void setFC(int n, int c);
    static void setX(int n, int x);
    static void swapColor(int n);

protected:
    // A foreground of -1 (as a swap with no background makes) would read as a free slot and be
    // handed out again while in use; it is kept as this value, which draws the same.
    static constexpr int FC_NONE = 0x7FFFFFFF;
    static int storedFC(int c) { return c == -1 ? FC_NONE : c; }
    static int givenFC(int c) { return c == FC_NONE ? -1 : c; }
};

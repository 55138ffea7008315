#pragma once
#include "runtime/J_String.h"

#include <cstdint>
#include <vector>

class PkGrph;

// The store of windows: a rectangle with an optional background, holding up to 256 text items
// (ids of PkW_Text) in order. Windows are addressed by id 0 ... 255; an id outside that range
// is ignored by every operation, as is an item index outside 0 ... 255.
class PkWnd {
public:
    static constexpr int MAX = 256;
    static constexpr int MAX_TEXT = 256;
    static constexpr int FREE = -2;
    static constexpr int FLAG_QUARTER = 0x4000000; // background fills only the bottom quarter

    static inline int m_iaY[MAX]; // top-left corner in client pixels
    static inline int m_iaX[MAX];
    static inline int m_iaW[MAX];            // height
    static inline int m_iaV[MAX];            // width
    static inline int m_iaC[MAX];            // -2 free, -1 transparent, else 0xRRGGBB and flags
    static inline int m_iaT[MAX * MAX_TEXT]; // item i of window n at n * 256 + i, -1 = none
    static inline PkGrph* m_tug = nullptr;

    // Every window free and every item free.
    static void init();
    static void reset() { init(); }
    // The drawing object of the windows and of their items.
    static void setGrph(PkGrph* g);

    // The first free slot, in pixels; -1 when all 256 are in use.
    static int add(int y, int x, int h, int w, int c = -1);
    // Into the first empty entry of window n, limited to the window. The entry's index, or -1
    // when the window is full, not in use, or the item store is full.
    static int addText(int n, int y, int x, int fc, int bc, const J_String& text);
    static int addText(int n, int y, int x, int fc, const J_String& text) {
        return addText(n, y, x, fc, -1, text);
    }

    static bool isUsed(int n) { return n >= 0 && n < MAX && m_iaC[n] != FREE; }
    // Index of the first empty entry (256 when there is none).
    static int countText(int n);
    static int getText(int n, int i);
    static int getTextCount(int n) { return countText(n); }

    static void put(int n);
    static void setY(int n, int y);

    static void setString(int n, int i, const J_String& text);
    // The bytes before the first zero, as kept in fixed-size name fields.
    static void setString(int n, int i, const std::vector<int8_t>& bytes);
    static void setString(int n, int i, const char* text) { setString(n, i, J_String(text)); }
    static void setTextBC(int n, int i, int c);
    static void setTextFC(int n, int i, int c);
    static void setTextX(int n, int i, int x);
    static void swapTextColor(int n, int i);
};

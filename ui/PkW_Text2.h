#pragma once
#include "ui/PkW_Text.h"

// Text items whose offset and limits are encoded layout values, recomputed on every resize:
// bits 0-11 a magnitude m; with 0x2000 m twelfths of the item's font size, otherwise m/480 of
// the reference client height (y, heights) or width (x, widths).
class PkW_Text2 : public PkW_Text {
public:
    static constexpr int FONT_RELATIVE = 0x2000;
    static constexpr int MAGNITUDE = 0xFFF;

    static inline int m_iaVY[MAX];
    static inline int m_iaVX[MAX];
    static inline int m_iaVW[MAX];
    static inline int m_iaVV[MAX];
    static inline int m_iaFS[MAX]; // font size the item is laid out with
    static inline bool m_baV[MAX]; // laid out from the encoded values (not added in pixels)
    static inline int m_iRY = 480; // reference client height and width
    static inline int m_iRX = 480;

    static void init();
    static void reset() { init(); }

    // The item laid out at once with the font size of its slot; -1 when the store is full.
    static int add(int y, int x, int h, int w, int fc, int bc, const J_String& text);
    // Ids outside the store (such as -1) are ignored.
    static void erase(int n);
    // The item's font size, and its layout again; nothing for an id outside the store.
    static void setFS(int n, int fs);
    // Every slot's font size, without layout.
    static void setFS(int fs);

    static void _wm_size(int h, int w);
    static void _wm_size_main(int n);
    static void _wm_size_main(int n, int fs);

    // (y, x) relative to the window's corner, top and left edges in, bottom and right out.
    static bool isRegion(int n, int y, int x);

    // Pixels of an encoded value against a reference length and a font size.
    static int decode(int v, int ref, int fs);
};

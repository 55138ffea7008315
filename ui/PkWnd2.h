#pragma once
#include "ui/PkW_Text2.h"
#include "ui/PkWnd.h"

// Windows laid out from encoded values, with a frame and a menu cursor. An encoded value has a
// magnitude m in bits 0-11 and flags: 0x2000 m twelfths of the font size (else m/480 of the
// client height or width); for y and x only, 0x1000 negates and then 0x4000 adds half the
// client height or width. So 0x7000 + m lies m twelfths before the centre, 0x6000 + m after it.
//
// A menu's items are its choices; the cursor item shows its two colours swapped.
class PkWnd2 : public PkWnd {
public:
    static constexpr int FONT_RELATIVE = 0x2000;
    static constexpr int NEGATE = 0x1000;
    static constexpr int FROM_CENTRE = 0x4000;
    static constexpr int MAGNITUDE = 0xFFF;

    static inline int m_ia2Pos[MAX]; // cursor item
    static inline int m_iaVY[MAX];
    static inline int m_iaVX[MAX];
    static inline int m_iaVW[MAX];
    static inline int m_iaVV[MAX];
    static inline int m_iaF[MAX];  // frame colour, -1 = none
    static inline bool m_baV[MAX]; // laid out from the encoded values (not added in pixels)
    static inline int m_iRY = 480; // reference client height and width
    static inline int m_iRX = 480;
    static inline int m_iFont = 12; // font size of font-relative values

    static void init();
    static void reset() { init(); }

    // Encoded rectangle, laid out at once; cursor 0, no frame. -1 when all 256 are in use.
    static int add(int y, int x, int h, int w, int c = -1);
    // Encoded offset; one font height high and exactly as wide as the text. The entry's
    // index, or -1 when nothing was added.
    static int addText(int n, int y, int x, int fc, int bc, const J_String& text);
    static int addText(int n, int y, int x, int fc, const J_String& text) {
        return addText(n, y, x, fc, -1, text);
    }
    // A row of a choice list, white on black, 13 twelfths below the last; the window first
    // grows to hold it.
    static int addTextChoice(int n, const J_String& text);

    static void setFrame(int n, int c);

    // Highlight of the cursor item on and off; each startCmd is matched by one endCmd.
    static void startCmd(int n) { swapTextColor(n); }
    static void endCmd(int n) { swapTextColor(n); }
    static void swapTextColor(int n);
    using PkWnd::swapTextColor;
    // Cursor to the next or previous item, wrapping around; nothing without items.
    static void cmdDown(int n);
    static void cmdUp(int n);
    // The item under the point (client pixels) becomes the cursor item; false when the point
    // is on no item or on the cursor item already.
    static bool cmdSet(int n, int y, int x);
    // The first item containing the point relative to the window's corner; -1 if none.
    static int searchTextIndex(int n, int y, int x);

    // The window and all its items freed.
    static void erase(int n);
    static void put(int n);

    // Every item of window n laid out again with font size fs.
    static void setTextFont(int n, int fs);
    // The font size of every window and item slot, without layout.
    static void setTextFont(int fs);

    static void _wm_size(int h, int w, int fs);
    static void _wm_size_main(int n);
    static void _wm_size_main(int n, int fs);

    // Pixels of an encoded y or x against the client height or width.
    static int decodePos(int v, int ref, int fs);
};

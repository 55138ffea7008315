#pragma once
#include "ui/DJFont.h"

#include <cstdint>
#include <vector>

class Graphics;
class Graphics3D;
class J_String;

// The game's drawing object: colours as 0xRRGGBB, text with a box or a shadow, text wrapped
// into lines, thick lines and polygons from flat (y, x) arrays. It draws into whatever surface
// m_g points at (set per paint), so the same calls work in the window and headless.
class PkGrph {
public:
    Graphics* m_g = nullptr;    // surface of the current paint; nothing is drawn without one
    Graphics3D* m_g3 = nullptr; // 3D renderer of the current paint
    DJFont m_f;                 // font of every text drawn through this object
    int m_iAscent = 0;

    // Red in bits 16-23, green 8-15, blue 0-7; higher bits are ignored.
    void setColor(int colour);
    void setFont(const DJFont& f);

    // A box of colour bc behind the text (L wide, one font height high), or with
    // bc >= 0x1000000 a shadow d = max(1, h / 16) to the lower right; bc -1: neither.
    void drawStringEx(const J_String& str, int x, int y, int width, int height, int fc, int bc);
    // Broken into lines of at most width * 2 / h bytes, never inside a double-byte character;
    // lines stop when less than one font height of height is left. Width 0: one line.
    void drawStringML(const J_String& str, int x, int y, int width, int height);
    // How many characters from index start fit into n bytes.
    static int getCountOfByte(const J_String& str, int start, int n);

    // A band of thickness d around the segment, as a filled polygon; nothing for a point.
    void drawLineD(int x1, int y1, int x2, int y2, int d);
    // Flat (y, x) pairs, y first; at most 16 points are used, nothing for an empty array.
    void drawPolyline(const std::vector<int32_t>& a);
    void fillPolygon(const std::vector<int32_t>& a);
    void setPixel(int x, int y, int colour);
    void setPixel(int x, int y);

    // The surface's own operations, for callers that hold only the drawing object.
    void drawString(const J_String& s, int x, int y);
    void drawLine(int x1, int y1, int x2, int y2);
    void drawLine(int x1, int y1, int x2, int y2, int width);
    void drawRect(int x, int y, int w, int h);
    void fillRect(int x, int y, int w, int h);

    int getFontHeight() const { return m_f.getHeight(); }

private:
    // Bytes [from, to) of str as one line of text at (x, y).
    void drawBytes(const J_String& str, size_t from, size_t to, int x, int y);
    void forwardPolygon(const std::vector<int32_t>& a, bool fill);
};

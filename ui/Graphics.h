#pragma once
#include "ui/DJFont.h"

#include <cstdint>
#include <memory>

class J_String;
class PresentTarget;
class Raster;

// 2D drawing into a back buffer that keeps its picture from one paint to the next; unlock
// hands the whole picture to the window in one piece, so nothing flickers.
// Colours here are Windows colour values 0x00BBGGRR (getColorOfRGB); the pixels are 0x00RRGGBB.
class Graphics {
public:
    Raster* m_hDC = nullptr;         // where drawing goes: the back buffer while locked, else none
    std::unique_ptr<Raster> m_hDCC;  // the back buffer, null until the next lock makes it
    PresentTarget* m_hDCO = nullptr; // where unlock shows the picture (set by the host)
    int m_iColor = 0;
    DJFont m_font;
    int m_iSizeY = 0;
    int m_iSizeX = 0;

    Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // Both end points are painted: the pen goes there and back.
    virtual void drawLine(int x1, int y1, int x2, int y2, int width);
    virtual void drawLine(int x1, int y1, int x2, int y2);
    // One-pixel frame covering x .. x + w - 1 and y .. y + h - 1.
    virtual void drawRect(int x, int y, int w, int h);
    // Zero-terminated CP932 text, its top-left corner at (x, y), transparent background.
    virtual void drawString(const char* s, int x, int y);
    virtual void fillRect(int x, int y, int w, int h);
    virtual void lock();
    virtual void unlock(bool forced);
    virtual void setFont(const DJFont& f);
    virtual void setPixel(int x, int y, int colour);
    virtual void setPixel(int x, int y);
    virtual ~Graphics();

    void drawString(const J_String& s, int x, int y);
    // At most 16 points are used; the polyline leaves its last point unpainted.
    void drawPolyline(const int* xs, const int* ys, int n);
    // Alternate fill, no outline; at most 16 points are used.
    void fillPolygon(const int* xs, const int* ys, int n);
    void setColor(int colour) { m_iColor = colour; }
    static int getColorOfRGB(int r, int g, int b) {
        return (r & 255) | (g & 255) << 8 | (b & 255) << 16;
    }
    void _wm_size(int h, int w);

    // The back buffer as it stands (an empty picture before the first lock), for screenshots.
    const Raster& backBuffer() const;

    // Anti-aliased text on every surface instead of the crisp default.
    static void setTextAntialias(bool on);
    static bool textAntialias();

    static constexpr int kMaxPolygonPoints = 16;

protected:
    static uint32_t toPixel(int colour) {
        const auto c = static_cast<uint32_t>(colour);
        return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
    }
};

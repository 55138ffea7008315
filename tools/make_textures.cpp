// Draws the game's resource images: the ten textures of the 3D view and the three train
// bitmaps whose palettes the 3D view rewrites with the player's colours. Run at build time
// with the output folder; we ship no image files.
//
// Every image is a bottom-up Windows bitmap with power-of-two sides. Pure black (0, 0, 0) is
// the transparent colour of every texture: opaque pixels are never pure black.
//
// Layouts (x to the right, y down from the image's top row; rectangles are [x0, x1) × [y0, y1)):
//
//   road_h, road_l, road_t, road_c (64 × 64, 24-bit): one mesh of road seen from above, east to
//     the right and north at the top. road_h runs east–west (the straight model, type 13);
//     road_l joins west and south (the bend, type 20); road_t joins east, north and west (the T,
//     type 15, the through road east–west); road_c joins all four (the crossing, type 23). The
//     asphalt is 40 px wide on the mesh's centre lines, then kerb and pavement to 26 px from
//     them; the rest is transparent, so the ground shows through.
//   house1 (64 × 64, 24-bit): a detached house. [0, 64) × [0, 24) roof tiles, ridge at the top,
//     eaves at the bottom; [0, 40) × [24, 64) the front wall, two storeys with door and
//     windows; [40, 64) × [24, 64) the side wall, plain at the top for the gable.
//   house3 (64 × 64, 24-bit): three storeys of a block of flats, stacked for taller blocks.
//     [0, 48) × [0, 64) the balcony front, two flats a storey; [48, 64) × [0, 48) the end
//     wall; [48, 64) × [48, 64) the flat roof.
//   office2 (64 × 64, 24-bit): a small office building. [0, 48) × [0, 64) the front: parapet,
//     two storeys of ribbon windows, the entrance storey; [48, 64) × [0, 48) the side;
//     [48, 64) × [48, 64) the roof with its plant.
//   office3 (64 × 64, 24-bit): three storeys of a glass office tower, stacked for taller
//     towers. [0, 48) × [0, 64) the front curtain wall; [48, 64) × [0, 48) the side;
//     [48, 64) × [48, 64) the roof.
//   tanbo (64 × 64, 24-bit): a rice field from above, rows of young rice along x, with its
//     levee around the edge.
//   platform (64 × 64, 24-bit): [0, 64) × [0, 32) the top, along the track in x, edge stones
//     and tactile strips at both edges (it repeats along x); [0, 64) × [32, 48) the side face
//     towards the track; [0, 32) × [48, 64) the end face; [32, 64) × [48, 64) the end railing,
//     transparent between its bars.
//   t_110, t_205, t_E231 (256 × 64, 8-bit, 256 palette entries, each file under 32 KiB):
//     [0, 256) × [0, 22) the side of a driving car, cab at the left (x = 0 is the front);
//     [0, 256) × [22, 44) the side of a middle car; [0, 32) × [44, 64) the front face;
//     [32, 64) × [44, 64) the plain end with its gangway door; [64, 256) × [44, 64) the roof,
//     along the car in x. Palette entry 0 is black, the transparent colour (the rounded top
//     corners of the two end faces). Entries 1 to 6 are the colours the game replaces:
//       t_110:  1 body, 2 front face, 3 letterboard above the windows
//       t_205:  1 belt stripe, 2 and 3 its thin edge stripes above and below, 4 the front
//               panel round the windscreen
//       t_E231: 1 belt stripe under the windows, 2 stripe above them, 3 lower front,
//               4 front corner pillars and cab side panel, 5 front panel round the
//               windscreen, 6 upper front round the destination sign
//     The other entries are fixed colours (stainless steel, glass, roof, running gear).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kClear = 0xFF000000u; // transparent: written as pure black

// ---------------------------------------------------------------- colour helpers

int red(uint32_t c) {
    return c >> 16 & 255;
}
int green(uint32_t c) {
    return c >> 8 & 255;
}
int blue(uint32_t c) {
    return c & 255;
}
uint32_t rgb(int r, int g, int b) {
    auto k = [](int v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
    return k(r) << 16 | k(g) << 8 | k(b);
}
// Brightness times f.
uint32_t shade(uint32_t c, double f) {
    return rgb(static_cast<int>(std::lround(red(c) * f)),
               static_cast<int>(std::lround(green(c) * f)),
               static_cast<int>(std::lround(blue(c) * f)));
}
uint32_t mix(uint32_t a, uint32_t b, double t) {
    auto m = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return rgb(m(red(a), red(b)), m(green(a), green(b)), m(blue(a), blue(b)));
}

// A repeatable value in [0, 1) for a pixel and a seed.
double hash(int x, int y, int seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFFFF) / 16777216.0;
}
// The colour varied by ±amount, pixel by pixel.
uint32_t grain(uint32_t c, double amount, int x, int y, int seed) {
    return shade(c, 1 + amount * (2 * hash(x, y, seed) - 1));
}

// ---------------------------------------------------------------- images

struct Image {
    int w, h;
    std::vector<uint32_t> px;
    Image(int width, int height, uint32_t c = kClear)
        : w(width), h(height), px(static_cast<size_t>(width) * height, c) {}
    bool in(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    uint32_t get(int x, int y) const { return in(x, y) ? px[y * w + x] : kClear; }
    void set(int x, int y, uint32_t c) {
        if (in(x, y)) px[y * w + x] = c;
    }
    void rect(int x0, int y0, int x1, int y1, uint32_t c) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                set(x, y, c);
    }
    // Every pixel of the rectangle through f(x, y, old).
    template <class F> void each(int x0, int y0, int x1, int y1, F f) {
        for (int y = std::max(y0, 0); y < std::min(y1, h); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, w); ++x)
                px[y * w + x] = f(x, y, px[y * w + x]);
    }
};

// Palette image: indices into 256 colours.
struct Indexed {
    int w, h;
    std::vector<uint8_t> px;
    std::vector<uint32_t> palette;
    Indexed(int width, int height)
        : w(width), h(height), px(static_cast<size_t>(width) * height, 0), palette(256, 0x808080) {
        palette[0] = 0x000000;
    }
    void set(int x, int y, int i) {
        if (x >= 0 && y >= 0 && x < w && y < h) px[y * w + x] = static_cast<uint8_t>(i);
    }
    int get(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h ? px[y * w + x] : 0; }
    void rect(int x0, int y0, int x1, int y1, int i) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                set(x, y, i);
    }
    // Repaints only the pixels of one index in the rectangle.
    void replace(int x0, int y0, int x1, int y1, int from, int to) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (get(x, y) == from) set(x, y, to);
    }
};

// ---------------------------------------------------------------- files

void put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(v & 255);
    b.push_back(v >> 8 & 255);
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

std::vector<uint8_t> header(int w, int h, int bpp, int colours, uint32_t dataBytes) {
    std::vector<uint8_t> b;
    const uint32_t off = 54 + 4 * colours;
    b.push_back('B');
    b.push_back('M');
    put32(b, off + dataBytes);
    put32(b, 0);
    put32(b, off);
    put32(b, 40);
    put32(b, static_cast<uint32_t>(w));
    put32(b, static_cast<uint32_t>(h)); // bottom row first
    put16(b, 1);
    put16(b, static_cast<uint32_t>(bpp));
    put32(b, 0);
    put32(b, dataBytes);
    put32(b, 2835);
    put32(b, 2835);
    put32(b, static_cast<uint32_t>(colours));
    put32(b, static_cast<uint32_t>(colours));
    return b;
}

bool save(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::perror(path.c_str());
        return false;
    }
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (std::fclose(f) != 0 || !ok) {
        std::perror(path.c_str());
        return false;
    }
    return true;
}

bool write24(const std::string& path, const Image& im) {
    const uint32_t row = (static_cast<uint32_t>(im.w) * 3 + 3) / 4 * 4;
    std::vector<uint8_t> b = header(im.w, im.h, 24, 0, row * im.h);
    for (int y = im.h - 1; y >= 0; --y) {
        for (int x = 0; x < im.w; ++x) {
            uint32_t c = im.get(x, y);
            if (c == kClear)
                c = 0;
            else if ((c & 0xFFFFFF) == 0)
                c = 0x010101; // black that must stay visible
            b.push_back(blue(c));
            b.push_back(green(c));
            b.push_back(red(c));
        }
        for (uint32_t p = static_cast<uint32_t>(im.w) * 3; p < row; ++p)
            b.push_back(0);
    }
    return save(path, b);
}

bool write8(const std::string& path, const Indexed& im) {
    const uint32_t row = (static_cast<uint32_t>(im.w) + 3) / 4 * 4;
    std::vector<uint8_t> b = header(im.w, im.h, 8, 256, row * im.h);
    for (int i = 0; i < 256; ++i) {
        uint32_t c = im.palette[i];
        if (i != 0 && c == 0) c = 0x010101;
        b.push_back(blue(c));
        b.push_back(green(c));
        b.push_back(red(c));
        b.push_back(0);
    }
    for (int y = im.h - 1; y >= 0; --y) {
        for (int x = 0; x < im.w; ++x)
            b.push_back(static_cast<uint8_t>(im.get(x, y)));
        for (uint32_t p = static_cast<uint32_t>(im.w); p < row; ++p)
            b.push_back(0);
    }
    return save(path, b);
}

// ---------------------------------------------------------------- roads

constexpr uint32_t kAsphalt = 0x4E4F54;
constexpr uint32_t kKerb = 0xCFCBC2;
constexpr uint32_t kPavement = 0xB3AEA3;
constexpr uint32_t kPaint = 0xE6E6DF;
constexpr double kHalfRoad = 20, kKerbEnd = 21.5, kPavementEnd = 26, kEdgeLine = 16.5;
constexpr double kFillet = 8; // radius of the kerb returns at a junction

// Arms of a junction: 0 east, 1 north, 2 west, 3 south, as in the terrain's road masks.
struct Arm {
    double ex, ey; // where the arm leaves the mesh
};
const Arm kArms[4] = {{64, 32}, {32, 0}, {0, 32}, {32, 64}};

// Asphalt, kerb and pavement by the distance d from the road's centre line.
uint32_t roadSurface(double d, int x, int y, int seed) {
    if (d < kHalfRoad) {
        uint32_t c = grain(kAsphalt, 0.07, x, y, seed);
        if (hash(x, y, seed + 1) > 0.97) c = shade(c, 1.25); // light stones in the mix
        return c;
    }
    if (d < kKerbEnd) return grain(kKerb, 0.04, x, y, seed);
    if (d < kPavementEnd) {
        // Slabs of 8 px, each a shade of its own, joints between.
        uint32_t c =
            grain(shade(kPavement, 0.94 + 0.1 * hash(x / 8, y / 8, seed + 2)), 0.03, x, y, seed);
        if (x % 8 == 0 || y % 8 == 0) c = shade(c, 0.86);
        if (d > kPavementEnd - 1) c = shade(c, 0.9);
        return c;
    }
    return kClear;
}

// The kerb's shadow on the asphalt next to it.
template <class D> void kerbShadow(Image& im, D dist) {
    std::vector<uint32_t> out = im.px;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            if (dist(x + 0.5, y + 0.5) >= kHalfRoad) continue;
            const int n[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
            for (const auto& q : n)
                if (im.in(q[0], q[1]) && dist(q[0] + 0.5, q[1] + 0.5) >= kHalfRoad) {
                    out[y * 64 + x] = shade(im.px[y * 64 + x], 0.72);
                    break;
                }
        }
    im.px = out;
}

// Wheel paths: each lane a little darker and smoother where tyres run.
uint32_t wear(uint32_t c, double d) {
    for (double lane : {6.0, 12.5})
        if (std::fabs(d - lane) < 2.0) return shade(c, 0.93);
    return c;
}

Image roadStraight() {
    Image im(64, 64);
    im.each(0, 0, 64, 64, [](int x, int y, uint32_t) {
        const double d = std::fabs(y + 0.5 - 32);
        uint32_t c = roadSurface(d, x, y, 11);
        if (d < kHalfRoad) {
            c = wear(c, d);
            if (std::fabs(d - kEdgeLine) < 0.5) c = kPaint;
            if (d < 1 && x >= 16 && x < 48) c = kPaint; // centre dash, gaps at the mesh edges
        }
        return c;
    });
    // A manhole cover and a gully grate by the kerb.
    im.each(40, 20, 50, 30, [](int x, int y, uint32_t c) {
        const double r = std::hypot(x + 0.5 - 45, y + 0.5 - 25);
        if (r < 3.6) return r > 2.8 ? 0x2E2F33u : ((x + y) % 2 ? 0x5A5B60u : 0x46474Cu);
        return c;
    });
    im.each(9, 49, 15, 51, [](int x, int, uint32_t) { return x % 2 ? 0x2A2B2Eu : 0x606166u; });
    kerbShadow(im, [](double, double py) { return std::fabs(py - 32); });
    return im;
}

Image roadBend() {
    Image im(64, 64);
    // The centre line is a quarter circle about the south-west corner, radius half a mesh.
    im.each(0, 0, 64, 64, [](int x, int y, uint32_t) {
        const double r = std::hypot(x + 0.5, 64 - (y + 0.5));
        const double d = std::fabs(r - 32);
        uint32_t c = roadSurface(d, x, y, 12);
        if (d < kHalfRoad) {
            c = wear(c, d);
            if (std::fabs(d - kEdgeLine) < 0.5) c = kPaint;
            // The dash centred on the bend, as long as on the straight.
            const double a = std::atan2(64 - (y + 0.5), x + 0.5); // 0 south edge .. pi/2 west
            const double s = a * 32;                              // along the centre line
            if (d < 1 && std::fabs(s - 32 * M_PI / 4) < 16) c = kPaint;
        }
        return c;
    });
    kerbShadow(im, [](double px, double py) { return std::fabs(std::hypot(px, 64 - py) - 32); });
    return im;
}

// A junction of the given arms; `through` names an east–west road that keeps its markings.
Image roadJunction(const std::vector<int>& arms, bool through, int seed) {
    Image im(64, 64);
    auto has = [&arms](int a) { return std::find(arms.begin(), arms.end(), a) != arms.end(); };
    // Distance from the nearest centre line; between two arms at right angles the kerb turns
    // round a quarter circle instead of meeting in a corner.
    auto dist = [&](double px, double py) {
        const double dx = px - 32, dy = py - 32;
        double d = 1e9;
        for (int a : arms) {
            const bool ew = a == 0 || a == 2;
            const double along = ew ? dx : dy;
            const bool side = a == 0 || a == 3 ? along >= 0 : along <= 0;
            const double across = std::fabs(ew ? dy : dx);
            d = std::min(d, side ? across : std::hypot(dx, dy));
        }
        for (int a = 0; a < 4; ++a) {
            const int b = (a + 1) % 4;
            if (!has(a) || !has(b)) continue;
            // The quadrant between arm a and arm b (counter-clockwise from a).
            const double sx = a == 0 || b == 0 ? 1 : -1, sy = a == 1 || b == 1 ? -1 : 1;
            const double ux = dx * sx, uy = dy * sy; // both positive inside the quadrant
            const double edge = kHalfRoad + kFillet;
            if (ux < kHalfRoad || uy < kHalfRoad || ux > edge || uy > edge) continue;
            d = std::min(d, kHalfRoad + kFillet - std::hypot(ux - edge, uy - edge));
        }
        return d;
    };
    im.each(0, 0, 64, 64, [&](int x, int y, uint32_t) {
        const double px = x + 0.5, py = y + 0.5;
        const double d = dist(px, py);
        uint32_t c = roadSurface(d, x, y, seed);
        if (d >= kHalfRoad) return c;
        const bool box = std::fabs(px - 32) < kHalfRoad && std::fabs(py - 32) < kHalfRoad;
        if (through) {
            // The priority road keeps its centre line, and its edge lines away from the side road.
            const double across = std::fabs(py - 32);
            if (across < kHalfRoad) {
                c = wear(c, across);
                if (across < 1 && px >= 16 && px < 48) c = kPaint;
                if (std::fabs(across - kEdgeLine) < 0.5 && (py > 32 || std::fabs(px - 32) > 26))
                    c = kPaint;
                return c;
            }
        }
        if (box) return c;
        for (int a : arms) {
            const bool ew = a == 0 || a == 2;
            const double across = ew ? std::fabs(py - 32) : std::fabs(px - 32);
            const double along = ew ? std::fabs(px - 32) : std::fabs(py - 32); // from the centre
            const bool inArm = ew ? (a == 0 ? px > 32 : px < 32) : (a == 1 ? py < 32 : py > 32);
            if (!inArm || across >= kHalfRoad) continue;
            if (!through) {
                // Zebra crossings at the mesh edge: bars along the road, across its width.
                const double fromEdge = 32 - along;
                const double side = ew ? py : px;
                if (fromEdge >= 1 && fromEdge < 9 && across < kHalfRoad - 2 &&
                    static_cast<int>(side) % 6 < 3)
                    c = kPaint;
            } else {
                // The side road: edge lines, centre line, a stop line across the lane that
                // enters (drivers keep left).
                c = wear(c, across);
                if (std::fabs(across - kEdgeLine) < 0.5) c = kPaint;
                if (across < 1 && along > 25) c = kPaint;
                const double lane = a == 1 ? px - 32 : 32 - px;
                if (along >= 21 && along < 23 && lane > 0.5 && lane < kHalfRoad - 2) c = kPaint;
            }
        }
        return c;
    });
    kerbShadow(im, dist);
    return im;
}

// ---------------------------------------------------------------- buildings

// Sliding window: aluminium frame, two panes with the sky in them.
void window(Image& im, int x0, int y0, int x1, int y1, int seed, bool curtain = true) {
    const uint32_t frame = 0xB9BDC1;
    im.rect(x0, y0, x1, y1, frame);
    const int mid = (x0 + x1) / 2;
    im.each(x0 + 1, y0 + 1, x1 - 1, y1 - 1, [&](int x, int y, uint32_t) {
        if (x == mid) return shade(frame, 0.85);
        const double t = static_cast<double>(y - y0) / std::max(1, y1 - y0 - 1);
        uint32_t g = mix(0x7FA3C2, 0x3C5468, t);         // sky at the top, darker below
        if ((x - y + seed) % 9 == 0) g = shade(g, 1.18); // a glint
        if (curtain && y < y0 + 1 + (y1 - y0) / 3 && ((x < mid) == (seed % 2 == 0)))
            g = mix(g, 0xD9CDB0, 0.55); // a drawn curtain in one pane
        return g;
    });
    im.rect(x0, y1 - 1, x1, y1, shade(frame, 0.7)); // sill shadow
}

Image house1() {
    Image im(64, 64);
    // Roof: rows of grey-blue tiles, each row lit on its upper edge; the ridge at the top.
    const uint32_t tile = 0x475468;
    im.each(0, 0, 64, 24, [&](int x, int y, uint32_t) {
        if (y < 3) return y == 1 ? shade(tile, 1.25) : shade(tile, 0.7);
        const int row = (y - 3) / 4, r = (y - 3) % 4;
        const int joint = (x + (row % 2) * 4) % 8;
        uint32_t c = grain(shade(tile, 0.95 + 0.08 * hash(x / 8, row, 21)), 0.03, x, y, 20);
        if (r == 0) c = shade(c, 1.22);
        if (r == 3) c = shade(c, 0.7);
        if (joint == 0 && r != 0) c = shade(c, 0.8);
        return c;
    });
    im.rect(0, 22, 64, 24, 0x3A3D42); // eaves gutter
    // Walls: warm render.
    const uint32_t render = 0xE6DCC4;
    im.each(0, 24, 64, 64, [&](int x, int y, uint32_t) {
        uint32_t c = grain(render, 0.035, x, y, 22);
        if (y == 24) c = shade(c, 0.72); // the eaves' shadow
        if (y == 25) c = shade(c, 0.86);
        if (y >= 61) c = grain(0x9C978E, 0.05, x, y, 23); // footing
        return c;
    });
    // Front wall: upper floor windows, floor band, door and window below.
    im.rect(0, 43, 40, 44, shade(render, 0.84));
    window(im, 5, 29, 18, 39, 1);
    window(im, 22, 29, 35, 39, 2);
    im.rect(4, 28, 19, 29, 0x8C8880); // shutter boxes
    im.rect(21, 28, 36, 29, 0x8C8880);
    // The door: wood with a frosted strip, a step and a lamp.
    im.rect(4, 46, 14, 61, 0x5E3E28);
    im.each(5, 47, 13, 61, [](int x, int y, uint32_t) {
        uint32_t c = grain(0x7A5236, 0.06, x, y, 24);
        if (x == 5 || x == 12) c = shade(c, 0.8);
        if (x >= 7 && x <= 8 && y >= 49 && y < 58) c = 0xC8D2D6;
        if (x == 11 && y == 54) c = 0xD8C070;
        return c;
    });
    im.rect(3, 61, 15, 62, 0xB8B3AA);
    im.rect(8, 44, 10, 45, 0xF2E6A8);
    window(im, 19, 47, 36, 57, 3);
    im.rect(18, 57, 37, 58, 0x8E8A82);
    // Side wall: a small upper window and one below; the top left plain for the gable.
    window(im, 46, 34, 58, 40, 4, false);
    window(im, 45, 48, 59, 56, 5);
    im.each(40, 24, 41, 61, [](int, int, uint32_t c) { return shade(c, 0.8); }); // corner
    return im;
}

Image house3() {
    Image im(64, 64);
    const uint32_t wall = 0xE2DDD2, slab = 0xC9C4B9;
    im.each(0, 0, 64, 64, [&](int x, int y, uint32_t) { return grain(wall, 0.03, x, y, 31); });
    const int floors[4] = {0, 21, 42, 64};
    for (int f = 0; f < 3; ++f) {
        const int y0 = floors[f], y1 = floors[f + 1];
        for (int u = 0; u < 2; ++u) {
            const int x0 = u * 24, x1 = x0 + 24;
            // Recess behind the balcony, a glass door and a window.
            im.rect(x0 + 1, y0 + 2, x1 - 1, y1 - 2, 0x9E9A92);
            window(im, x0 + 3, y0 + 4, x0 + 15, y1 - 5, f * 2 + u);
            window(im, x0 + 17, y0 + 4, x1 - 3, y0 + 11, f * 2 + u + 7, false);
            // Balcony: slab edge, frosted panel, handrail, air-conditioner unit behind.
            im.each(x0, y1 - 9, x1, y1 - 2, [&](int x, int y, uint32_t) {
                uint32_t c = mix(0xCFD6DA, 0x9EAAB2, static_cast<double>(y - (y1 - 9)) / 7);
                if ((x - x0) % 6 == 0) c = 0x8A9096; // posts
                return c;
            });
            im.rect(x0, y1 - 10, x1, y1 - 9, 0x7E858C);
            im.rect(x0 + 18, y1 - 12, x0 + 22, y1 - 9, 0xD8D8D2);
            im.rect(x0, y1 - 2, x1, y1, slab);
            im.rect(x0, y1 - 1, x1, y1, shade(slab, 0.75));
        }
        // Dividing walls between the flats and at the ends.
        for (int xd : {0, 23, 24, 47})
            im.each(xd, y0, xd + 1, y1, [](int, int, uint32_t c) { return shade(c, 0.85); });
        // End wall: a stair window each storey, floor lines.
        window(im, 52, y0 + 6, 60, y0 + 13, f + 11, false);
        im.rect(48, y1 - 1, 64, y1, shade(wall, 0.88));
    }
    // Flat roof: grey membrane, a lighter parapet, a drain.
    im.each(48, 48, 64, 64, [](int x, int y, uint32_t) {
        uint32_t c = grain(0x8E8C88, 0.06, x, y, 33);
        if (x == 48 || x == 63 || y == 48 || y == 63) c = 0xC4C0B8;
        if (x == 49 || x == 62 || y == 49 || y == 62) c = 0x6E6C68;
        if (x >= 54 && x < 58 && y >= 54 && y < 58) c = 0xB0AEA8; // hatch
        return c;
    });
    return im;
}

// A band of glass: a panel's reflection runs from sky to dark, mullions between panels.
void glazing(Image& im, int x0, int y0, int x1, int y1, int pitch, uint32_t mullion, int seed) {
    im.each(x0, y0, x1, y1, [&](int x, int y, uint32_t) {
        if ((x - x0) % pitch == 0) return mullion;
        const int panel = (x - x0) / pitch;
        const double t = static_cast<double>(y - y0) / std::max(1, y1 - y0 - 1);
        const double light = 0.85 + 0.3 * hash(panel, y0, seed);
        uint32_t g = shade(mix(0x8FB4CC, 0x2F4A5E, t * 0.8 + 0.2 * hash(panel, 3, seed)), light);
        if (((x - x0) + (y - y0)) % 11 == 0) g = shade(g, 1.15);
        if (hash(panel, y0 + 7, seed) > 0.8 && t > 0.55) g = mix(g, 0xE8DFC0, 0.35); // blinds
        return g;
    });
}

Image office2() {
    Image im(64, 64);
    const uint32_t panel = 0xCAC6BC;
    im.each(0, 0, 64, 64, [&](int x, int y, uint32_t) { return grain(panel, 0.025, x, y, 41); });
    // Parapet with its coping.
    im.rect(0, 0, 64, 1, 0x8A8780);
    im.rect(0, 1, 48, 4, 0xB5B1A7);
    // Two storeys of ribbon windows, each under a sunshade.
    for (int y0 : {7, 24}) {
        glazing(im, 1, y0, 47, y0 + 11, 6, 0x9EA4AA, y0);
        glazing(im, 50, y0, 62, y0 + 11, 6, 0x9EA4AA, y0 + 1);
        im.rect(0, y0 - 1, 48, y0, 0x7C7A74);
        im.rect(48, y0 - 1, 64, y0, 0x7C7A74);
    }
    // Entrance storey: dark glass shopfront, doors in the middle, a canopy and the sign.
    glazing(im, 1, 45, 47, 62, 8, 0x5C6066, 44);
    im.each(18, 48, 30, 62, [](int x, int y, uint32_t) {
        if (x == 18 || x == 24 || x == 29) return 0x44484Eu;
        return mix(0x9FBCCB, 0x4A6070, (y - 48) / 14.0);
    });
    im.rect(14, 43, 34, 45, 0x5A5E64); // canopy
    im.rect(4, 40, 16, 43, 0x23508C);  // sign board
    im.rect(6, 41, 8, 42, 0xF0F0F0);   // its mark
    im.rect(9, 41, 14, 42, 0xDCE4EE);
    im.rect(0, 62, 64, 64, 0x8E8A84);          // plinth
    im.rect(47, 0, 49, 64, shade(panel, 0.8)); // the corner
    // Roof: gravel, a plant room and two units.
    im.each(48, 48, 64, 64, [](int x, int y, uint32_t) {
        uint32_t c = grain(0x9A968E, 0.1, x, y, 43);
        if (x == 48 || x == 63 || y == 48 || y == 63) c = 0xBFBBB2;
        return c;
    });
    im.rect(51, 51, 58, 57, 0xC8C8C4);
    im.rect(51, 56, 58, 57, 0x8E8E8A);
    im.rect(59, 52, 62, 55, 0xB0B4B8);
    im.rect(59, 57, 62, 60, 0xB0B4B8);
    return im;
}

Image office3() {
    Image im(64, 64);
    const uint32_t mullion = 0xA8AEB4, spandrel = 0x3A434D;
    const int floors[4] = {0, 21, 42, 64};
    for (int f = 0; f < 3; ++f) {
        const int y0 = floors[f], y1 = floors[f + 1];
        glazing(im, 0, y0, 48, y1 - 4, 8, mullion, 50 + f);
        glazing(im, 48, y0, 64, y1 - 4, 8, mullion, 60 + f);
        im.each(0, y1 - 4, 64, y1, [&](int x, int y, uint32_t) {
            uint32_t c = grain(spandrel, 0.04, x, y, 51);
            if (x % 8 == 0) c = mullion;
            if (y == y1 - 4) c = shade(mullion, 0.9);
            return c;
        });
    }
    im.rect(47, 0, 49, 64, 0x8C939A); // the corner column
    // Roof: a lift motor room and the window-cleaning rail round the edge.
    im.each(48, 48, 64, 64, [](int x, int y, uint32_t) {
        uint32_t c = grain(0x8A8E92, 0.05, x, y, 53);
        if (x == 48 || x == 63 || y == 48 || y == 63) c = 0xD0D4D8;
        if (x == 50 || x == 61 || y == 50 || y == 61) c = 0x6E7276;
        return c;
    });
    im.rect(53, 53, 59, 59, 0xB8BCC0);
    im.rect(53, 58, 59, 59, 0x7E8286);
    return im;
}

Image tanbo() {
    Image im(64, 64);
    im.each(0, 0, 64, 64, [](int x, int y, uint32_t) {
        const int edge = std::min(std::min(x, 63 - x), std::min(y, 63 - y));
        if (edge < 3) {
            // The levee: trodden earth on top, grass on its shoulders.
            uint32_t c =
                edge == 1 ? grain(0x8C7E58, 0.08, x, y, 71) : grain(0x6F8C3C, 0.12, x, y, 72);
            if (edge == 2 && hash(x, y, 73) > 0.6) c = 0x7FA044;
            return c;
        }
        // Water between the rows, darker next to the levee.
        uint32_t water = grain(0x667A58, 0.05, x, y, 74);
        if (edge == 3) water = shade(water, 0.8);
        if ((x * 3 + y * 5) % 17 == 0) water = shade(water, 1.15); // the sky in the water
        // Rice hills every 3 px along rows 4 px apart.
        const int row = (y - 4) % 4, hill = (x - 4) % 3;
        if (y >= 4 && y < 60 && x >= 4 && x < 60 && row < 2 && hill < 2) {
            const double v = hash(x / 3, y / 4, 75);
            uint32_t leaf = mix(0x5E9B2E, 0x86BC3E, v);
            if (row == 0 && hill == 0) leaf = shade(leaf, 1.1);
            if (row == 1) leaf = shade(leaf, 0.82);
            return leaf;
        }
        return water;
    });
    return im;
}

Image platform() {
    Image im(64, 64);
    // Top: edge stones, tactile strips, paving with joints; the same at both edges.
    im.each(0, 0, 64, 32, [](int x, int y, uint32_t) {
        const int e = std::min(y, 31 - y); // rows from the nearer edge
        if (e == 0) return 0xBDBAB2u;
        if (e == 1) return grain(0xE4E1D8, 0.03, x, y, 81);
        if (e == 2) return 0x8E8B84u;
        if (e >= 4 && e <= 7) {
            // Dotted warning tiles, yellow.
            uint32_t c = grain(0xE2B83A, 0.04, x, y, 82);
            if ((x % 3 == 1) && ((e - 4) % 3 == 1)) c = shade(c, 1.15);
            if (x % 6 == 0) c = shade(c, 0.85);
            return c;
        }
        uint32_t c = grain(shade(0xC2BDB1, 0.95 + 0.08 * hash(x / 8, y / 8, 83)), 0.03, x, y, 84);
        if (x % 8 == 0 || y == 16) c = shade(c, 0.85);
        return c;
    });
    // Side face: the edge stone's lip, its shadow, weathered concrete with joints.
    im.each(0, 32, 64, 48, [](int x, int y, uint32_t) {
        const int r = y - 32;
        if (r == 0) return 0xC6C3BBu;
        if (r <= 2) return shade(0x5A5853, r == 1 ? 0.9 : 1.0);
        uint32_t c = grain(mix(0x8E8A82, 0x67635C, (r - 3) / 12.0), 0.05, x, y, 85);
        if (x % 16 == 0) c = shade(c, 0.78);
        if (hash(x, y / 3, 86) > 0.93) c = shade(c, 0.88); // streaks
        return c;
    });
    // End face: plain concrete under the same edge.
    im.each(0, 48, 32, 64, [](int x, int y, uint32_t) {
        if (y == 48) return 0xC6C3BBu;
        return grain(mix(0x8C887F, 0x6A665F, (y - 49) / 14.0), 0.05, x, y, 87);
    });
    // End railing: white steel posts and rails, transparent between them.
    im.each(32, 48, 64, 64, [](int x, int y, uint32_t) {
        const int u = x - 32, v = y - 48;
        const bool post = u % 8 == 0 || u % 8 == 7 || u == 31;
        const bool rail = v <= 1 || v == 8 || v == 15;
        if (rail) return v == 1 ? 0xAEB2B6u : 0xE4E8EAu;
        if (post) return u % 8 == 7 ? 0xB4B8BCu : 0xDCE0E2u;
        return kClear;
    });
    return im;
}

// ---------------------------------------------------------------- trains

// Fixed palette entries, shared by the three trains.
enum Fixed : int {
    kGlassDark = 7,
    kGlass,
    kGlassLight,
    kFrame,
    kSeam,
    kRoof,
    kRoofDark,
    kUnderDark,
    kUnderMid,
    kSteelLight,
    kSteel,
    kSteelDark,
    kHeadlight,
    kTaillight,
    kSignDark,
    kSignText,
    kDoorSeam,
    kWhite,
    kBogie,
    kRoofLight,
    kRubber,
    kGlassSky,
};

void fixedPalette(Indexed& t) {
    t.palette[kGlassDark] = 0x1D2935;
    t.palette[kGlass] = 0x33475A;
    t.palette[kGlassLight] = 0x6F889C;
    t.palette[kGlassSky] = 0x9FB6C6;
    t.palette[kFrame] = 0xB2B6BA;
    t.palette[kSeam] = 0x2C2E32;
    t.palette[kRoof] = 0x8C9094;
    t.palette[kRoofDark] = 0x5C6064;
    t.palette[kRoofLight] = 0xB4B8BC;
    t.palette[kUnderDark] = 0x2E3032;
    t.palette[kUnderMid] = 0x4C4E52;
    t.palette[kSteelLight] = 0xD6DADE;
    t.palette[kSteel] = 0xBABEC3;
    t.palette[kSteelDark] = 0x90949A;
    t.palette[kHeadlight] = 0xFFF4CC;
    t.palette[kTaillight] = 0xC42424;
    t.palette[kSignDark] = 0x1E1E20;
    t.palette[kSignText] = 0xFFA448;
    t.palette[kDoorSeam] = 0x50545A;
    t.palette[kWhite] = 0xF2F2EE;
    t.palette[kBogie] = 0x242628;
    t.palette[kRubber] = 0x3A3C40;
}

enum class Style { Painted, Stripe205, StripeE231 };

// A window of the car side: frame, glass dark below and lit above.
void carWindow(Indexed& t, int x0, int y0, int x1, int y1) {
    t.rect(x0, y0, x1, y1, kFrame);
    for (int y = y0 + 1; y < y1 - 1; ++y)
        for (int x = x0 + 1; x < x1 - 1; ++x)
            t.set(x, y, y == y0 + 1 ? kGlassLight : ((x - y) % 7 == 0 ? kGlassLight : kGlass));
    t.rect(x0 + 1, y1 - 2, x1 - 1, y1 - 1, kGlassDark);
}

// One side of a car in rows y0 .. y0 + 21: roof edge, body, windows, doors, running gear.
void carSide(Indexed& t, int y0, bool cab, Style s) {
    const int body = s == Style::Painted ? 1 : kSteel;
    const int door = s == Style::Painted ? 1 : kSteelLight;
    t.rect(0, y0, 256, y0 + 1, kRoofDark);
    t.rect(0, y0 + 1, 256, y0 + 2, kRoof);
    t.rect(0, y0 + 2, 256, y0 + 20, body);
    if (s == Style::Painted) {
        t.rect(0, y0 + 2, 256, y0 + 4, 3); // letterboard
    } else {
        // Stainless beads along the body.
        t.rect(0, y0 + 3, 256, y0 + 4, kSteelLight);
        t.rect(0, y0 + 17, 256, y0 + 18, kSteelDark);
    }
    t.rect(0, y0 + 19, 256, y0 + 20, s == Style::Painted ? kSeam : kSteelDark); // skirt edge
    // Running gear: equipment boxes, two bogies with their wheels.
    t.rect(0, y0 + 20, 256, y0 + 22, kUnderDark);
    for (int bx : {60, 100, 150})
        t.rect(bx, y0 + 20, bx + 24, y0 + 21, kUnderMid);
    for (int bx : {20, 212}) {
        t.rect(bx, y0 + 20, bx + 24, y0 + 22, kBogie);
        for (int wx : {bx + 3, bx + 16})
            t.rect(wx, y0 + 21, wx + 5, y0 + 22, kUnderMid);
    }

    // Four doors, 5 m apart; windows in pairs between them.
    const int doors[4] = {34, 98, 162, 226};
    for (int d : doors) {
        const int x0 = d - 8, x1 = d + 8;
        t.rect(x0, y0 + 2, x1, y0 + 20, door);
        t.rect(x0, y0 + 2, x1, y0 + 3, kDoorSeam);
        for (int x : {x0, d - 1, x1 - 1})
            t.rect(x, y0 + 3, x + 1, y0 + 20, kDoorSeam);
        carWindow(t, x0 + 2, y0 + 5, d - 2, y0 + 12);
        carWindow(t, d + 1, y0 + 5, x1 - 2, y0 + 12);
    }
    for (int i = 0; i < 3; ++i) {
        const int a = doors[i] + 9, b = doors[i + 1] - 9;
        const int mid = (a + b) / 2;
        carWindow(t, a + 3, y0 + 5, mid - 1, y0 + 12);
        carWindow(t, mid + 1, y0 + 5, b - 3, y0 + 12);
    }
    carWindow(t, 242, y0 + 5, 253, y0 + 12); // the end window
    if (cab) {
        // The cab: no first door there, but the driver's window and cab door.
        t.rect(0, y0 + 2, 26, y0 + 20, s == Style::StripeE231 ? 4 : body);
        if (s == Style::Painted) t.rect(0, y0 + 2, 26, y0 + 4, 3);
        t.rect(0, y0 + 2, 2, y0 + 20, s == Style::Painted ? 2 : kSteelDark); // front corner
        carWindow(t, 4, y0 + 5, 13, y0 + 12);
        t.rect(16, y0 + 3, 24, y0 + 19, s == Style::StripeE231 ? 4 : door);
        for (int x : {16, 23})
            t.rect(x, y0 + 3, x + 1, y0 + 19, kDoorSeam);
        carWindow(t, 18, y0 + 5, 22, y0 + 11);
        t.rect(24, y0 + 14, 25, y0 + 16, kSeam); // grab rail
    } else {
        carWindow(t, 3, y0 + 5, 14, y0 + 12);
    }

    // Stripes: over the body, not over doors or windows.
    auto band = [&](int row, int index) {
        for (int x = 0; x < 256; ++x) {
            const int v = t.get(x, y0 + row);
            if (v == body || v == kSteelLight || v == kSteelDark || (cab && x < 16 && v == 4))
                t.set(x, y0 + row, index);
        }
    };
    if (s == Style::Stripe205) {
        band(13, 2);
        for (int r = 14; r < 17; ++r)
            band(r, 1);
        band(17, 3);
    } else if (s == Style::StripeE231) {
        for (int r = 13; r < 16; ++r)
            band(r, 1);
        band(3, 2);
        band(4, 2);
    }
}

// Rounded top corners of an end face, cut away to transparent.
void roundCorners(Indexed& t, int x0, int y0, int w) {
    for (int x : {x0, x0 + w - 1})
        t.set(x, y0, 0);
    for (int x : {x0, x0 + 1, x0 + w - 2, x0 + w - 1})
        t.set(x, y0, 0);
    t.set(x0, y0 + 1, 0);
    t.set(x0 + w - 1, y0 + 1, 0);
}

void frontFace(Indexed& t, Style s) {
    const int y0 = 44;
    const int body = s == Style::Painted ? 2 : kSteel;
    t.rect(0, y0, 32, y0 + 2, kRoof);
    t.rect(0, y0 + 2, 32, y0 + 18, body);
    if (s == Style::Stripe205) t.rect(1, y0 + 3, 31, y0 + 13, 4); // the front panel
    if (s == Style::StripeE231) {
        t.rect(0, y0 + 2, 32, y0 + 5, 6);   // upper front
        t.rect(0, y0 + 5, 32, y0 + 13, 5);  // panel round the windscreen
        t.rect(0, y0 + 13, 32, y0 + 18, 3); // lower front
        t.rect(0, y0 + 2, 2, y0 + 18, 4);   // corner pillars
        t.rect(30, y0 + 2, 32, y0 + 18, 4);
    }
    // Destination sign.
    t.rect(10, y0 + 2, 22, y0 + 5, kSignDark);
    for (int x = 12; x < 20; x += 2)
        t.set(x, y0 + 3, kSignText);
    // Windscreen in two panes with a pillar, lit at the top.
    for (int px : {3, 17}) {
        t.rect(px, y0 + 6, px + 12, y0 + 12, kRubber);
        for (int y = y0 + 7; y < y0 + 11; ++y)
            for (int x = px + 1; x < px + 11; ++x)
                t.set(x, y,
                      y == y0 + 7 ? kGlassSky : ((x + y) % 6 == 0 ? kGlassLight : kGlassDark));
    }
    // Lamps: headlights above, tail lights below, both sides.
    for (int lx : {4, 24}) {
        t.rect(lx, y0 + 13, lx + 4, y0 + 15, kHeadlight);
        t.rect(lx, y0 + 15, lx + 4, y0 + 16, kTaillight);
        t.rect(lx - 1, y0 + 13, lx, y0 + 16, kSeam);
    }
    // Skirt, coupler and the number plate.
    t.rect(0, y0 + 18, 32, y0 + 20, kUnderDark);
    t.rect(2, y0 + 17, 30, y0 + 18, kSeam);
    t.rect(13, y0 + 18, 19, y0 + 20, kBogie);
    t.rect(13, y0 + 15, 19, y0 + 17, kWhite);
    roundCorners(t, 0, y0, 32);
}

void endFace(Indexed& t, Style s) {
    const int x0 = 32, y0 = 44;
    const int body = s == Style::Painted ? 1 : kSteel;
    t.rect(x0, y0, x0 + 32, y0 + 2, kRoof);
    t.rect(x0, y0 + 2, x0 + 32, y0 + 18, body);
    if (s == Style::Painted) t.rect(x0, y0 + 2, x0 + 32, y0 + 4, 3);
    // The stripes carry round the corners.
    if (s == Style::Stripe205) {
        t.rect(x0, y0 + 10, x0 + 32, y0 + 11, 2);
        t.rect(x0, y0 + 11, x0 + 32, y0 + 13, 1);
        t.rect(x0, y0 + 13, x0 + 32, y0 + 14, 3);
    } else if (s == Style::StripeE231) {
        t.rect(x0, y0 + 10, x0 + 32, y0 + 13, 1);
    }
    // Gangway door with its window, and the corner windows.
    t.rect(x0 + 10, y0 + 2, x0 + 22, y0 + 18, s == Style::Painted ? 1 : kSteelLight);
    t.rect(x0 + 9, y0 + 2, x0 + 10, y0 + 18, kSeam);
    t.rect(x0 + 22, y0 + 2, x0 + 23, y0 + 18, kSeam);
    carWindow(t, x0 + 12, y0 + 4, x0 + 20, y0 + 10);
    carWindow(t, x0 + 2, y0 + 5, x0 + 7, y0 + 10);
    carWindow(t, x0 + 25, y0 + 5, x0 + 30, y0 + 10);
    t.rect(x0 + 3, y0 + 14, x0 + 6, y0 + 15, kTaillight);
    t.rect(x0 + 26, y0 + 14, x0 + 29, y0 + 15, kTaillight);
    t.rect(x0, y0 + 18, x0 + 32, y0 + 20, kUnderDark);
    t.rect(x0 + 13, y0 + 18, x0 + 19, y0 + 20, kBogie);
    roundCorners(t, x0, y0, 32);
}

void roof(Indexed& t, Style s) {
    const int x0 = 64, y0 = 44;
    for (int y = y0; y < y0 + 20; ++y) {
        const int r = y - y0;
        const int c = r == 0 || r == 19 ? kRoofDark : (r == 1 || r == 18 ? kRoof : kRoofLight);
        t.rect(x0, y, 256, y + 1, c);
    }
    t.rect(x0, y0 + 9, 256, y0 + 11, kRoof); // the walkway
    if (s == Style::Painted) {
        // Round ventilators in two rows.
        for (int x = x0 + 10; x < 250; x += 18)
            for (int y : {y0 + 5, y0 + 14}) {
                t.rect(x, y, x + 4, y + 2, kSteel);
                t.rect(x, y + 1, x + 4, y + 2, kSteelDark);
            }
        return;
    }
    // An air-conditioning unit in the middle, ventilators fore and aft.
    t.rect(x0 + 72, y0 + 4, x0 + 120, y0 + 16, kSteelLight);
    for (int x = x0 + 74; x < x0 + 118; x += 3)
        t.rect(x, y0 + 6, x + 1, y0 + 14, kSteelDark);
    t.rect(x0 + 72, y0 + 15, x0 + 120, y0 + 16, kSteelDark);
    for (int x : {x0 + 20, x0 + 40, x0 + 150, x0 + 170})
        t.rect(x, y0 + 7, x + 8, y0 + 13, kSteel);
}

Indexed train(Style s, const uint32_t (&colours)[7]) {
    Indexed t(256, 64);
    fixedPalette(t);
    for (int i = 1; i < 7; ++i)
        t.palette[i] = colours[i];
    carSide(t, 0, true, s);
    carSide(t, 22, false, s);
    frontFace(t, s);
    endFace(t, s);
    roof(t, s);
    return t;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_textures OUTPUT-FOLDER\n");
        return 2;
    }
    const std::string dir = argv[1];
    auto at = [&dir](const char* name) { return dir + "/" + name; };
    bool ok = true;
    ok &= write24(at("road_h.bmp"), roadStraight());
    ok &= write24(at("road_l.bmp"), roadBend());
    ok &= write24(at("road_t.bmp"), roadJunction({0, 1, 2}, true, 13));
    ok &= write24(at("road_c.bmp"), roadJunction({0, 1, 2, 3}, false, 14));
    ok &= write24(at("house1.bmp"), house1());
    ok &= write24(at("house3.bmp"), house3());
    ok &= write24(at("office2.bmp"), office2());
    ok &= write24(at("office3.bmp"), office3());
    ok &= write24(at("tanbo.bmp"), tanbo());
    ok &= write24(at("platform.bmp"), platform());
    // Default colours of the replaceable entries (index 0 unused). The game keeps some of them
    // (t_205 entry 4 for type 2; t_E231 entries 1, 3 and 6 above type 3), so they must look
    // right on their own.
    const uint32_t c110[7] = {0, 0x8E2F2B, 0x8E2F2B, 0x7E2925, 0, 0, 0};
    const uint32_t c205[7] = {0, 0x2F8A4A, 0x80C241, 0x80C241, 0x1C1C1E, 0, 0};
    const uint32_t cE231[7] = {0, 0x9AA0A6, 0x3A9A52, 0xDADDE0, 0xC2C6CA, 0x202428, 0xC8CCD0};
    ok &= write8(at("t_110.bmp"), train(Style::Painted, c110));
    ok &= write8(at("t_205.bmp"), train(Style::Stripe205, c205));
    ok &= write8(at("t_E231.bmp"), train(Style::StripeE231, cE231));
    return ok ? 0 : 1;
}

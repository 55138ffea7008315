// The 2D surface under a busy frame: a cleared map, 2,000 lines (a fifth of them wide),
// 500 polygons and 200 strings of Japanese text in the three
// screen fonts, which grow with the client area.
#include "platform/FontFace.h"
#include "platform/Raster.h"
#include "runtime/J_String.h"
#include "ui/DJFont.h"
#include "ui/Frame.h"
#include "ui/Graphics.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

struct Lcg {
    uint32_t s = 20240401;
    int next(int lo, int hi) {
        s = s * 1664525u + 1013904223u;
        return lo + static_cast<int>((s >> 8) % static_cast<uint32_t>(hi - lo + 1));
    }
};

struct Line {
    int x1, y1, x2, y2, width, colour;
};
struct Polygon {
    int n, colour;
    int xs[8], ys[8];
};
struct Text {
    J_String s;
    int x, y, font, colour;
};

const char* const kWords[] = {"線都計画",       "東京駅",           "ｾﾝﾄｹｲｶｸ",  "1番線 快速",
                              "乗客 12,345人",  "資金 ¥98,765,432", "大宮行き", "時刻表 08:15",
                              "ABC線 各駅停車", "信号所",           "ﾎｰﾑ 2",    "地価上昇中"};

// One frame's content for a w x h client area, fixed from run to run.
struct Scene {
    std::vector<Line> lines;
    std::vector<Polygon> polygons;
    std::vector<Text> texts;
    DJFont fonts[3];

    Scene(int w, int h) {
        Frame::m_iSizeX = w;
        Frame::m_iSizeY = h;
        fonts[0] = DJFont::getFont(DJFont::STYLE_PLAIN | DJFont::SIZE_MEDIUM);
        fonts[1] = DJFont::getFont(DJFont::STYLE_PLAIN | DJFont::SIZE_SMALL);
        fonts[2] = DJFont::getFont(DJFont::STYLE_PLAIN | DJFont::SIZE_TINY);
        Lcg g;
        const int reach = std::max(w, h) / 8; // track and road pieces, a few up to an eighth
        for (int i = 0; i < 2000; ++i) {
            const int x = g.next(-20, w + 20), y = g.next(-20, h + 20);
            lines.push_back({x, y, x + g.next(-reach, reach), y + g.next(-reach, reach),
                             i % 5 == 0 ? g.next(2, 5) : 1, g.next(0, 0xFFFFFF)});
        }
        // Buildings, platforms and yards: simple shapes of 3 to 8 corners, not all convex.
        const int block = std::max(w, h) / 40;
        for (int i = 0; i < 500; ++i) {
            Polygon p{};
            p.n = g.next(3, 8);
            p.colour = g.next(0, 0xFFFFFF);
            const int cx = g.next(0, w), cy = g.next(0, h);
            for (int k = 0; k < p.n; ++k) {
                const double a = (k + g.next(0, 99) / 100.0) * 2 * 3.14159265358979 / p.n;
                const double radius = g.next(block / 3, block);
                p.xs[k] = cx + static_cast<int>(radius * std::cos(a));
                p.ys[k] = cy + static_cast<int>(radius * std::sin(a));
            }
            polygons.push_back(p);
        }
        // 30 window titles and menu entries (medium), 70 list and panel rows of two words
        // (small), 100 place and station labels on the map (tiny).
        for (int i = 0; i < 200; ++i) {
            const int font = i < 30 ? 0 : i < 100 ? 1 : 2;
            J_String s(kWords[g.next(0, 11)]);
            if (font == 1) {
                s += " ";
                s += kWords[g.next(0, 11)];
            }
            texts.push_back(
                {s, g.next(0, w - w / 4), g.next(0, h - h / 20), font, g.next(0, 0xFFFFFF)});
        }
    }

    void paint(Graphics& gr) const {
        gr.lock();
        gr.setColor(Graphics::getColorOfRGB(16, 40, 24));
        gr.fillRect(0, 0, gr.m_iSizeX, gr.m_iSizeY);
        for (const Line& l : lines) {
            gr.setColor(l.colour);
            gr.drawLine(l.x1, l.y1, l.x2, l.y2, l.width);
        }
        for (const Polygon& p : polygons) {
            gr.setColor(p.colour);
            gr.fillPolygon(p.xs, p.ys, p.n);
        }
        for (const Text& t : texts) {
            gr.setFont(fonts[t.font]);
            gr.setColor(t.colour);
            gr.drawString(t.s, t.x, t.y);
        }
        gr.unlock(true);
    }
};

void BM_PaintFrame(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const Scene scene(w, h);
    Graphics g;
    g._wm_size(h, w);
    scene.paint(g); // glyphs are rendered once, on first use
    for (auto _ : state) {
        scene.paint(g);
        benchmark::DoNotOptimize(g.backBuffer().pixels());
    }
    state.SetLabel(std::to_string(w) + "x" + std::to_string(h));
}
BENCHMARK(BM_PaintFrame)->Args({768, 432})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

// One cached character at each screen size (medium, small, tiny of a 1920 x 1080 client).
void BM_DrawChar(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const bool wide = state.range(1) != 0;
    auto face = FontFace::get(size, false);
    Raster r(1920, 1080);
    const std::string c = wide ? "\x89\x77" : "A";
    face->draw(r, 0, 0, c, 0xFFFFFF);
    int x = 0, y = 0;
    for (auto _ : state) {
        face->draw(r, x, y, c, 0xFFFFFF);
        x = (x + 97) % (1920 - size);
        y = (y + 31) % (1080 - size);
    }
    benchmark::DoNotOptimize(r.pixels());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawChar)->ArgsProduct({{20, 54, 72, 108}, {0, 1}});

// First use of characters: outline to cached bitmap, a row of 94 kanji on a fresh face.
void BM_RenderNewGlyphs(benchmark::State& state) {
    Raster r(128, 128);
    int size = 20;
    for (auto _ : state) {
        auto face = FontFace::get(size, false);
        for (int trail = 0x9F; trail <= 0xFC; ++trail) {
            const char s[2] = {static_cast<char>(0x88), static_cast<char>(trail)};
            face->draw(r, 0, 0, std::string(s, 2), 0xFFFFFF);
        }
        size = size == 60 ? 20 : size + 1;
    }
    state.SetItemsProcessed(state.iterations() * 94);
}
BENCHMARK(BM_RenderNewGlyphs)->Unit(benchmark::kMillisecond);

} // namespace

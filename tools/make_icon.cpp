// Draws the game's window icon (64 x 64, 24-bit BMP): two rails crossing a sleeper ladder on a
// green field, under a red sun. Run at build time; we ship no image files.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

void put16(std::FILE* f, uint16_t v) {
    std::fputc(v & 255, f);
    std::fputc(v >> 8, f);
}
void put32(std::FILE* f, uint32_t v) {
    put16(f, v & 0xFFFF);
    put16(f, v >> 16);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icon OUT.bmp\n");
        return 2;
    }
    const int n = 64;
    std::vector<uint32_t> px(n * n);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            uint32_t c = y < 28 ? 0x9CC8F0 : 0x4E9A3A; // sky, field
            double dx = x - 44.5, dy = y - 14.5;
            if (dx * dx + dy * dy < 64) c = 0xD83A2E; // sun
            // track running from the bottom left to the horizon
            double t = (63.0 - y) / 36.0;
            if (y >= 28) {
                double centre = 14 + t * 20;
                double half = 14 * (1 - t * 0.75);
                int sleeperRow = static_cast<int>(std::floor(std::pow(1 - t, 1.6) * 12));
                bool sleeper = (sleeperRow % 2 == 0) && std::fabs(x - centre) < half + 3;
                if (sleeper) c = 0x6B4A2B;
                if (std::fabs(x - (centre - half)) < 1.6 || std::fabs(x - (centre + half)) < 1.6)
                    c = 0xD8D8D8;
            }
            px[y * n + x] = c;
        }
    }
    std::FILE* f = std::fopen(argv[1], "wb");
    if (!f) {
        std::perror(argv[1]);
        return 1;
    }
    const uint32_t rowBytes = n * 3;
    const uint32_t size = 54 + rowBytes * n;
    std::fputc('B', f);
    std::fputc('M', f);
    put32(f, size);
    put32(f, 0);
    put32(f, 54);
    put32(f, 40);
    put32(f, n);
    put32(f, n);
    put16(f, 1);
    put16(f, 24);
    put32(f, 0);
    put32(f, rowBytes * n);
    put32(f, 2835);
    put32(f, 2835);
    put32(f, 0);
    put32(f, 0);
    for (int y = n - 1; y >= 0; --y)
        for (int x = 0; x < n; ++x) {
            uint32_t c = px[y * n + x];
            std::fputc(c & 255, f);
            std::fputc((c >> 8) & 255, f);
            std::fputc((c >> 16) & 255, f);
        }
    return std::fclose(f) == 0 ? 0 : 1;
}

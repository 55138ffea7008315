// The images the build draws into the resource folder, read the way the game reads them.
#include "runtime/BMP.h"
#include "runtime/Connector.h"
#include "runtime/InputStream.h"
#include "runtime/MainCanvasFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

namespace {

class BmpResourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The build puts them in app/resource; the test program lives in tests/ beside app/.
        const char* bin = std::getenv("SENTO_BINARY_DIR");
        const std::string root = bin ? std::string(bin) : MainCanvasFile::programDir() + "/..";
        Connector::setResourceDir(root + "/app/resource");
    }
    void TearDown() override { Connector::setResourceDir(""); }

    // The whole file through a resource stream; fails the test when it cannot be read.
    static BMP load(const std::string& name) {
        InputStream is = Connector::openInputStream(J_String(("resource:///" + name).c_str()));
        EXPECT_TRUE(is.isOpen()) << name << " is missing: build the sento_resources target";
        if (!is.isOpen()) return BMP();
        return BMP(is._getPtr());
    }
    static bool powerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }
};

TEST_F(BmpResourceTest, TexturesAreSoundPowerOfTwoBitmaps) {
    const char* names[] = {"road_h.bmp", "road_l.bmp",  "road_t.bmp",  "road_c.bmp",
                           "house1.bmp", "house3.bmp",  "office2.bmp", "office3.bmp",
                           "tanbo.bmp",  "platform.bmp"};
    for (const char* name : names) {
        const BMP bmp = load(name);
        J_String why;
        ASSERT_TRUE(bmp.check(&why)) << name;
        EXPECT_TRUE(powerOfTwo(bmp.getWidth()) && powerOfTwo(bmp.getHeight())) << name;
        EXPECT_EQ(bmp.getBitsPixel(), 24) << name;
        // Rows need no padding: the loader reads them packed.
        EXPECT_EQ(bmp.getRowBytes(), bmp.getWidth() * 3) << name;
    }
}

TEST_F(BmpResourceTest, RoadsAndPlatformLetTheGroundShowThrough) {
    struct Case {
        const char* name;
        bool clear;
    };
    const Case cases[] = {{"road_h.bmp", true},   {"road_l.bmp", true},   {"road_t.bmp", true},
                          {"road_c.bmp", true},   {"platform.bmp", true}, {"house1.bmp", false},
                          {"office3.bmp", false}, {"tanbo.bmp", false}};
    for (const Case& c : cases) {
        BMP::Picture p;
        ASSERT_TRUE(load(c.name).decode(p)) << c.name;
        size_t black = 0;
        for (uint32_t px : p.pixels)
            black += px == 0 ? 1 : 0;
        EXPECT_EQ(black > 0, c.clear) << c.name;
        EXPECT_LT(black, p.pixels.size() / 2) << c.name;
    }
    // Straight road: the verges at the north and south edges are clear, the centre is not.
    BMP::Picture p;
    ASSERT_TRUE(load("road_h.bmp").decode(p));
    EXPECT_EQ(p.pixels[0], 0u);
    EXPECT_EQ(p.pixels[63 * 64 + 10], 0u);
    EXPECT_NE(p.pixels[32 * 64 + 10], 0u);
}

TEST_F(BmpResourceTest, TrainBitmapsFitTheBufferAndUseTheColoursTheGameReplaces) {
    for (const char* name : {"t_110.bmp", "t_205.bmp", "t_E231.bmp"}) {
        BMP bmp = load(name);
        ASSERT_TRUE(bmp.check()) << name;
        EXPECT_LE(bmp.m_sba.size(), 32768u) << name;
        EXPECT_EQ(bmp.getBitsPixel(), 8);
        EXPECT_EQ(bmp.getClrUsed(), 256);
        EXPECT_TRUE(powerOfTwo(bmp.getWidth()) && powerOfTwo(bmp.getHeight()));

        std::set<int> used;
        const int8_t* bits = bmp.getBits();
        for (size_t i = 0; i < static_cast<size_t>(bmp.getRowBytes() * bmp.getHeight()); ++i)
            used.insert(static_cast<uint8_t>(bits[i]));
        // Every replaceable entry the game rewrites for this bitmap shows somewhere.
        const int last = std::string(name) == "t_110.bmp"   ? 3
                         : std::string(name) == "t_205.bmp" ? 4
                                                            : 6;
        for (int e = 1; e <= last; ++e)
            EXPECT_TRUE(used.count(e)) << name << " entry " << e;
        // Only entry 0 is the transparent black.
        for (int e : used) {
            const bool black =
                bmp.getPalette(e, 0) == 0 && bmp.getPalette(e, 1) == 0 && bmp.getPalette(e, 2) == 0;
            EXPECT_EQ(black, e == 0) << name << " entry " << e;
        }

        // The colour change reaches the pixels of those entries.
        bmp.setPalette(1, 0x123456);
        EXPECT_EQ(bmp.getPalette(1, 2), 0x12);
        BMP::Picture p;
        ASSERT_TRUE(bmp.decode(p));
        size_t painted = 0;
        for (uint32_t px : p.pixels)
            painted += px == 0x123456 ? 1 : 0;
        EXPECT_GT(painted, 100u) << name;
    }
}

} // namespace

/*
 * Checks the overview, which draws the whole terrain at one pixel a mesh in the middle of the
 * window. Tests change tiles, track or station values, call frame(), and read single pixels back.
 * The picture is cached between frames, so several tests paint once, change something and paint
 * again to see that the change arrives.
 */
#include "tests/views/MapFixture.h"

#include "rail/FoBuild.h"
#include "rail/Form.h"
#include "rail/Rail.h"
#include "rail/Station.h"

namespace {
constexpr uint32_t kWindow = 0x000066, kGround = 0x225511;
} // namespace

class OverviewTest : public MapTest {
protected:
    int left = 0, top = 0;
    // A 512 x 512 terrain in an 800 x 600 window.
    void SetUp() override {
        MapTest::SetUp();
        // The base fixture's window is only 432 high, too low for 512 rows. The size must be set
        // before view(), which works out the block size from it.
        setWindow(600, 800);
        makeMap(100, 512);
        view(0, 12, 25600, 25600);
        left = 800 / 2 - 256;
        top = 600 / 2 - 256;
    }
    // Row 0 is at the bottom: mesh (0,0) is pixel (144,555).
    uint32_t mesh(int my, int mx) const { return px(left + mx, top + 511 - my); }
};

TEST_F(OverviewTest, TerrainIsCentredOnePixelAMesh) {
    frame();
    EXPECT_EQ(left, 144);
    EXPECT_EQ(top, 44);
    EXPECT_EQ(px(144, 44), kGround);
    EXPECT_EQ(px(143, 44), kWindow);
    EXPECT_EQ(px(144, 43), kWindow);
    EXPECT_EQ(px(144 + 511, 44 + 511), kGround);
    EXPECT_EQ(px(144 + 512, 300), kWindow);
    EXPECT_EQ(px(300, 44 + 512), kWindow);
    // Mesh row 0 is the bottom row.
    W::setMapTyp(0, 0, Map::TYP_FOREST);
    W::setMapTyp(511, 511, Map::TYP_RIVER);
    frame();
    EXPECT_EQ(px(144, 44 + 511), 0x114422u);
    EXPECT_EQ(px(144 + 511, 44), 0x99FFFFu);
}

TEST_F(OverviewTest, TypeColours) {
    struct Case {
        int typ;
        uint32_t colour;
    };
    const Case cases[] = {{0, kGround},     {1, 0x99FFFF},  {2, 0xDDCC66},  {3, 0xAA9933},
                          {4, kGround},     {5, 0x114422},  {6, 0xC0B890},  {7, kGround},
                          {8 + 5, kGround}, {24, 0xFFFFFF}, {25, 0xBBBBFF}, {36, 0xBBBBFF},
                          {37, 0xFFBBBB},   {48, 0xFFBBBB}};
    // Types 25 to 36 share one colour here, as do 37 to 48, at both ends of each range; the plan
    // view shades them step by step.
    for (const Case& c : cases) {
        W::setMapTyp(100, 200, c.typ, -1);
        frame();
        EXPECT_EQ(mesh(100, 200), c.colour) << "type " << c.typ;
    }
}

TEST_F(OverviewTest, ChangesReachTheCachedPicture) {
    frame();
    W::setMapTyp(300, 300, Map::TYP_VACANT);
    frame();
    EXPECT_EQ(mesh(300, 300), 0xAA9933u);
    W::setMapTyp(300, 300, Map::TYP_FIELD);
    frame();
    EXPECT_EQ(mesh(300, 300), kGround);
    // A platform's colour follows its station without any tile changing.
    lay(0, 4, 0, 30000, 29000, 0, 30000, 31000);
    const int piece = platform(false, 0, 30000, 29500, 0, 30000, 30500);
    ASSERT_GE(piece, 0);
    const size_t st = static_cast<size_t>(Form::getSt(FoBuild::m_fo[static_cast<size_t>(piece)]));
    sba[kColourBySpeed] = 0;
    frame();
    EXPECT_EQ(mesh(300, 300), 0xFFFFFFu); // the track line over the platform
    // y 30000 is the border between rows 299 and 300, so the platform's land covers both. The line
    // is drawn in row 300 and leaves row 299 to show the platform.
    EXPECT_EQ(mesh(299, 300), 0xCCCCCCu);
    // One below zero gives 0xFFFF80 - 513 = 0xFFFD7F, with no tile touched.
    Station::m_PDO[st] = -1;
    frame();
    EXPECT_EQ(mesh(299, 300), 0xFFFD7Fu);
    // Another window size starts the picture afresh.
    setWindow(432, 768);
    frame();
    // mesh() cannot be used here, since left and top still belong to the 800 x 600 window. The top
    // is now 216 - 256 = -40, which puts row 299 at y 172.
    EXPECT_EQ(px(768 / 2 - 256 + 300, 432 / 2 - 256 + 511 - 299), 0xFFFD7Fu);
}

TEST_F(OverviewTest, TrackLinesAndTheViewRectangle) {
    lay(0, 8, 0, 20000, 10000, 0, 20000, 12000);
    lay(1, 12, 80, 22000, 10000, 80, 22000, 12000);
    sba[kColourBySpeed] = 0;
    frame();
    EXPECT_EQ(mesh(200, 110), 0xFFFFFFu);
    EXPECT_EQ(mesh(220, 110), 0xFFEEEEu);
    EXPECT_EQ(mesh(201, 110), kGround);
    sba[kColourBySpeed] = 1;
    frame();
    EXPECT_EQ(mesh(200, 110), static_cast<uint32_t>(M::getRailColor_spd(8)));
    EXPECT_EQ(mesh(220, 110), static_cast<uint32_t>(M::getRailColor_spd(12)));
    // The plan view would show 800 / bs x 600 / bs meshes round the mesh cursor.
    const int bs = W::m_iBlockSize; // 600 * 8 / 12 / 10 = 40
    ASSERT_EQ(bs, 40);
    swa[kCursorRow] = 100;
    swa[kCursorCol] = 400;
    frame();
    // 800 / 40 = 20 columns and 600 / 40 = 15 rows, so the rectangle starts 10 left of the cursor
    // mesh and 7 above it.
    const int x0 = left + 400 - 10, y0 = top + 511 - 100 - 7;
    EXPECT_EQ(px(x0, y0), 0xFFFFFFu);
    EXPECT_EQ(px(x0 + 19, y0 + 14), 0xFFFFFFu);
    // Only the outline is drawn: the middle keeps the ground colour, and x0 + 20 is the first
    // column outside.
    EXPECT_EQ(px(x0 + 10, y0 + 7), kGround);
    EXPECT_EQ(px(x0 + 20, y0 + 7), kGround);
}

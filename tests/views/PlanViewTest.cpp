#include "tests/views/MapFixture.h"

#include "rail/FoBuild.h"
#include "rail/Form.h"
#include "rail/Station.h"

#include <string>
#include <vector>

namespace {

constexpr uint32_t kWindow = 0x000066, kField = 0x66DD33, kGrid = 0xBBAA44;

// A 24-bit bitmap file of w x h pixels, bottom row first, from 0xRRGGBB rows top to bottom.
BMP bitmap(int w, int h, const std::vector<uint32_t>& topDown) {
    const int row = (w * 3 + 3) / 4 * 4;
    std::vector<int8_t> b(static_cast<size_t>(54 + row * h), 0);
    const auto put32 = [&](size_t at, uint32_t v) {
        for (int k = 0; k < 4; k++)
            b[at + k] = static_cast<int8_t>(v >> (8 * k));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, static_cast<uint32_t>(b.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(w));
    put32(22, static_cast<uint32_t>(h));
    b[26] = 1;
    b[28] = 24;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const uint32_t c = topDown[static_cast<size_t>(y) * w + x];
            const size_t at = 54 + static_cast<size_t>(h - 1 - y) * row + x * 3;
            b[at] = static_cast<int8_t>(c);
            b[at + 1] = static_cast<int8_t>(c >> 8);
            b[at + 2] = static_cast<int8_t>(c >> 16);
        }
    return BMP(std::move(b));
}

// Everything a paint hands to the surface as text.
struct Recorder : Graphics {
    std::vector<std::string> texts;
    void drawString(const char* s, int x, int y) override {
        texts.emplace_back(s);
        Graphics::drawString(s, x, y);
    }
    using Graphics::drawString;
};

} // namespace

class PlanViewTest : public MapTest {
protected:
    // A 32 x 32 terrain of 10 m meshes, 28 pixels a mesh (zoom 12 on 768 x 432).
    void SetUp() override {
        MapTest::SetUp();
        makeMap(100, 32);
        view(1, 12, 1600, 1600);
    }
};

TEST_F(PlanViewTest, TileTypesHaveTheirColours) {
    struct Case {
        int typ;
        uint32_t colour;
    };
    const Case cases[] = {
        {0, 0x000099},  {1, 0x99FFFF},  {2, 0xDDCC66},  {3, 0xAA9933},
        {4, kField},    {5, 0x449955},  {6, 0xC0B890},  {8, 0xAAAAAA},
        {23, 0xAAAAAA}, {24, 0xFFFFFF}, {25, 0xBBBBFF}, {26, 0xAAAAFF},
        {36, 0x0000FF}, {37, 0xFFBBBB}, {38, 0xFFAAAA}, {48, 0xFF0000},
    };
    for (const Case& c : cases) {
        W::setMapTyp(16, 16, c.typ, -1);
        for (int grid = 0; grid < 2; grid++) {
            sba[kShowGrid] = static_cast<int8_t>(grid);
            frame();
            EXPECT_EQ(meshPixel(16, 16), c.colour) << "type " << c.typ << " grid " << grid;
        }
    }
}

TEST_F(PlanViewTest, GridSeparatesMeshesAndDugTrackShowsTheGround) {
    W::setMapTyp(16, 16, Map::TYP_DUG);
    W::setMapTyp(16, 17, Map::TYP_SEA);
    const int x = W::getSXfromMX(17), y = W::getPYfromMY(16); // right edge, row below
    frame();
    EXPECT_EQ(meshPixel(16, 16), kGrid); // not drawn: the grid colour shows
    EXPECT_EQ(px(x + 5, y - 28), kGrid); // the sea mesh's top row is grid
    EXPECT_EQ(px(x + 5, y - 27), 0x000099u);
    EXPECT_EQ(px(x + 28, y - 5), kGrid); // and its right column
    EXPECT_EQ(px(x + 27, y - 5), 0x000099u);
    sba[kShowGrid] = 0;
    frame();
    EXPECT_EQ(meshPixel(16, 16), kField);
    EXPECT_EQ(px(x + 28, y - 5), 0x000099u); // meshes meet without a gap
    // A mesh of 6 pixels is too small for the grid.
    sba[kShowGrid] = 1;
    makeMap(100, 128);
    W::setMapTyp(64, 64, Map::TYP_DUG);
    view(1, 60, 6400, 6400);
    ASSERT_EQ(W::m_iBlockSize, 5);
    frame();
    EXPECT_EQ(meshPixel(64, 64), kField);
}

TEST_F(PlanViewTest, OutsideTheTerrainIsTheWindowColour) {
    view(1, 12, 0, 0); // the south-west corner in the middle of the window
    frame();
    const int x0 = W::getSXfromMX(0), y0 = W::getPYfromMY(0);
    EXPECT_EQ(px(x0, y0 - 5), kWindow);    // west of column 0
    EXPECT_EQ(px(x0 + 1, y0 - 5), kField); // column 0 starts one pixel right
    EXPECT_EQ(px(x0 + 5, y0), kWindow);    // south of row 0
    EXPECT_EQ(px(x0 + 5, y0 - 1), kField);
    EXPECT_EQ(px(0, 0), kWindow);
    EXPECT_NE(px(767, 0), kWindow);
    EXPECT_EQ(px(767, 431), kWindow);
}

TEST_F(PlanViewTest, PlatformsShowTheirStationsDevelopment) {
    const int y = 1600;
    lay(0, 4, 0, y, 800, 0, y, 2400);
    const int piece = platform(false, 0, y, 1200, 0, y, 2000);
    ASSERT_GE(piece, 0);
    const int st = Form::getSt(FoBuild::m_fo[static_cast<size_t>(piece)]);
    const int yardPiece = platform(true, 0, y, 2100, 0, y, 2300);
    ASSERT_GE(yardPiece, 0);
    sba[kShowGrid] = 0;
    struct Case {
        int pdh, pdo;
        uint32_t colour;
    };
    const Case cases[] = {
        {100, 0, 0xCCCCCC},  // a new station
        {0, -1, 0xFFFD7F},   // -1 * 513 + 0xFFFF80
        {-40, 5, 0xFFAF58},  // -40 * 513 + 0xFFFF80
        {-255, 0, 0xFE0081}, // ever darker as it falls
    };
    for (const Case& c : cases) {
        Station::m_PDH[static_cast<size_t>(st)] = c.pdh;
        Station::m_PDO[static_cast<size_t>(st)] = c.pdo;
        frame();
        EXPECT_EQ(meshPixel(16, 14), c.colour) << c.pdh << " " << c.pdo;
    }
    EXPECT_EQ(meshPixel(16, 22), 0xAACCCCu); // yard
    EXPECT_EQ(meshPixel(16, 9), 0xC0B890u);  // track land without a platform
    // Track land bought by the plain type change carries index 0, a platform piece of its
    // own: away from that piece it is still bare track land, in both flat views.
    ASSERT_TRUE(FoBuild::isValid(0));
    Station::m_PDH[static_cast<size_t>(st)] = Station::m_PDO[static_cast<size_t>(st)] = 0;
    W::setMapTyp(12, 5, Map::TYP_TRACK);
    W::setMapTyp(16, 10, Map::TYP_TRACK);
    ASSERT_EQ(W::getMapIdx(12, 5), 0);
    frame();
    EXPECT_EQ(meshPixel(12, 5), 0xC0B890u);
    EXPECT_EQ(meshPixel(16, 10), 0xC0B890u);
    EXPECT_EQ(M::getTrackLandColor(16, 14, -1), 0xCCCCCC);
    sba[kViewMode] = 0;
    frame();
    EXPECT_EQ(px(Frame::m_iSizeX / 2 - 16 + 5, Frame::m_iSizeY / 2 - 16 + 31 - 12), 0xC0B890u);
    EXPECT_EQ(M::getDevelopColor(-100000),
              static_cast<int>((-100000LL * 513 + 0xFFFF80) & 0xFFFFFF));
}

TEST_F(PlanViewTest, SketchDisplayOutlinesMeshesOverTheUnderlay) {
    // Four quarters of the terrain in four colours, two pixels a mesh.
    std::vector<uint32_t> pic(64 * 64);
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++)
            pic[static_cast<size_t>(y) * 64 + x] =
                y < 32 ? (x < 32 ? 0xFF0000 : 0x00FF00) : (x < 32 ? 0x0000FF : 0xFFFF00);
    ASSERT_TRUE(M::loadUnderlay(bitmap(64, 64, pic)));
    EXPECT_TRUE(M::m_bPutSketch);
    EXPECT_TRUE(M::m_bPutSBMP);
    EXPECT_EQ(W::m_iBMPWidth, 64);
    W::setMapTyp(16, 16, Map::TYP_SEA);
    sba[kShowGrid] = 0;
    frame();
    // Without the grid the meshes are not drawn at all: the underlay shows everywhere.
    EXPECT_EQ(meshPixel(16, 16), 0x00FF00u);
    EXPECT_EQ(meshPixel(10, 20), 0xFFFF00u); // south-east quarter
    EXPECT_EQ(meshPixel(20, 10), 0xFF0000u); // north-west
    EXPECT_EQ(meshPixel(20, 20), 0x00FF00u); // north-east
    EXPECT_EQ(meshPixel(10, 10), 0x0000FFu); // south-west
    // With the grid: two outlines, one pixel in from the mesh's edge (28 > 14).
    sba[kShowGrid] = 1;
    frame();
    const int x = W::getSXfromMX(16) + 1, y = W::getPYfromMY(16) - 28;
    EXPECT_EQ(px(x, y + 10), 0x00FF00u);     // the mesh's own edge: underlay
    EXPECT_EQ(px(x + 1, y + 10), 0x000099u); // first outline
    EXPECT_EQ(px(x + 2, y + 10), 0x000099u); // second outline
    EXPECT_EQ(px(x + 3, y + 10), 0x00FF00u); // inside: underlay
    // Track land without a platform is left out in sketch display.
    W::setMapTyp(16, 16, Map::TYP_TRACK, -1);
    frame();
    EXPECT_EQ(px(x + 1, y + 10), 0x00FF00u);
    // Clearing the sketch turns every layer off at once.
    M::m_iaSketchW = {0, 0, 100, 100};
    M::m_bPutSXMLW = M::m_bPutSXMLR = true;
    M::clearSketch();
    EXPECT_FALSE(M::m_bPutSketch || M::m_bPutSBMP || M::m_bPutSXMLW || M::m_bPutSXMLR);
    EXPECT_TRUE(M::m_iaSketchW.empty());
    frame();
    EXPECT_EQ(meshPixel(10, 10), kField);
}

TEST_F(PlanViewTest, UnreadableUnderlayKeepsTheOldOne) {
    ASSERT_TRUE(M::loadUnderlay(bitmap(2, 2, {1, 2, 3, 4})));
    J_String why;
    EXPECT_FALSE(M::loadUnderlay(BMP(std::vector<int8_t>{'B', 'M', 0, 0}), &why));
    EXPECT_GT(why.length(), 0);
    EXPECT_EQ(M::m_hBMP.width, 2);
}

TEST_F(PlanViewTest, SketchLinesAreCulled300PixelsBeyondTheWindow) {
    M::m_bPutSXMLR = true;
    sba[kShowGrid] = 0;
    M::m_bPutSketch = true;
    const int yR = 1600, row = py(yR);
    const int x0 = sx(0);
    // R columns at pixel offsets from the window's edges.
    const auto rAt = [&](int pixel) { return (pixel - x0) * 100 / 28; };
    struct Case {
        int left, right; // end points' pixel columns
        bool drawn;
    };
    const Case cases[] = {
        {-301 - 28, 768 + 301 + 28, false}, // both ends out of reach: left out
        {-299 + 28, 768 + 400, true},       // one end 299 pixels out: drawn across
        {-400, 768 + 299 - 28, true},
    };
    for (const Case& c : cases) {
        M::m_iaSketchR = {yR, rAt(c.left), yR, rAt(c.right)};
        frame();
        EXPECT_EQ(px(384, row) == 0xFFFF99u, c.drawn) << c.left << " " << c.right;
    }
    // Drawn 5 pixels wide, water first and track over it.
    M::m_bPutSXMLW = true;
    M::m_iaSketchW = {yR, rAt(100), yR, rAt(600)};
    M::m_iaSketchR = {yR + 1000, rAt(100), yR - 1000, rAt(600)};
    frame();
    EXPECT_EQ(px(200, row + 2), 0x00FFFFu);
    EXPECT_NE(px(200, row + 4), 0x00FFFFu);
}

TEST_F(PlanViewTest, StationLabelsCarryWaitingCountsAndDevelopmentColours) {
    const int y = 1600;
    lay(0, 4, 0, y, 800, 0, y, 2400);
    const int piece = platform(false, 0, y, 1200, 0, y, 2000);
    const int st = Form::getSt(FoBuild::m_fo[static_cast<size_t>(piece)]);
    Station::setName(st, J_String("駅名"));
    Recorder rec;
    rec._wm_size(432, 768);
    rec.lock();
    tug.m_g = &rec;
    const size_t i = static_cast<size_t>(st);
    const int d = W::m_iBlockSize - 1;
    const int lx = W::getSXfromMX(Station::m_x[i]) - d,
              ly = W::getPYfromMY(Station::m_y[i]) - d * 5 / 2;
    const auto labelHas = [&](uint32_t colour) {
        for (int yy = ly; yy < ly + small.getHeight() + 2; yy++)
            for (int xx = lx; xx < lx + small.getHeight() * 4; xx++)
                if (rec.backBuffer().getPixel(xx, yy) == colour) return true;
        return false;
    };
    ASSERT_TRUE(M::prePaintMap());
    M::putMap(tug, small);
    ASSERT_EQ(rec.texts.size(), 2u); // shadow, then text
    EXPECT_EQ(rec.texts[0], std::string("[0]駅名"));
    EXPECT_EQ(rec.texts[1], rec.texts[0]);
    EXPECT_TRUE(labelHas(0x003355));
    EXPECT_TRUE(labelHas(0xDDEEFF));
    EXPECT_EQ(tug.m_f.getHeight(), DJFont::getFont(DJFont::SIZE_MEDIUM).getHeight())
        << "the standard font comes back";

    Station::m_PDO[i] = -40;
    sba[kShowPassengerDetail] = 0;
    rec.texts.clear();
    M::putMap(tug, small);
    ASSERT_EQ(rec.texts.size(), 2u);
    EXPECT_EQ(rec.texts[0], std::string("駅名"));
    EXPECT_TRUE(labelHas(0xFFAF58));
    EXPECT_FALSE(labelHas(0xDDEEFF));

    sba[kShowStationNames] = 0;
    rec.texts.clear();
    M::putMap(tug, small);
    EXPECT_TRUE(rec.texts.empty());
    // A label whose corner is off the window is left out.
    sba[kShowStationNames] = 1;
    view(1, 12, 1600, 1600 + 5000);
    M::putMap(tug, small);
    EXPECT_TRUE(rec.texts.empty());
    tug.m_g = &g;
}

TEST_F(PlanViewTest, NothingIsDrawnWhileTheMapIsSuppressed) {
    frame();
    M::m_bNoPutMap = true;
    W::setMapTyp(16, 16, Map::TYP_SEA);
    M::putMap(tug, small);
    EXPECT_EQ(meshPixel(16, 16), kField);
    M::m_bNoPutMap = false;
    static int calls;
    calls = 0;
    M::m_pfnPutMap3D = [](PkGrph&) { calls++; };
    sba[kViewMode] = 2;
    M::putMap(tug, small);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(meshPixel(16, 16), kField) << "the 3D modes draw through their own view";
}

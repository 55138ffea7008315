/*
 * Checks the cursors, gesture previews and text readouts drawn over the map by reading back pixels
 * and window texts. A test sets the cursor words and, for a gesture, its start point in M's static
 * fields; it then calls frame() to repaint the map before drawing the cursor on top. That order
 * matters, because a later frame paints over the cursor. Mesh gestures keep their start as row and
 * column, while track gestures keep it in R units, 100 to a mesh here.
 */
#include "tests/views/MapFixture.h"

#include "ui/PkW_Text.h"
#include "ui/PkWnd.h"

#include <string>

namespace {
constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kRed = 0xFF0000;

std::string str(const J_String& s) {
    return s._toCP();
}
} // namespace

// The readout windows as the screen layout makes them.
class CursorTest : public MapTest {
protected:
    int wndM = -1, wndR = -1, wndH = -1, wndTyp = -1;
    void SetUp() override {
        MapTest::SetUp();
        // The terrain comes before the view, which divides by the mesh size to place the mesh
        // cursor. At zoom 12 in this window a mesh is 28 pixels wide.
        makeMap(100, 64);
        view(1, 12, 3200, 3200);
        sba[kShowGrid] = 0;
        wndM = PkWnd2::add(360, 264, 64, 240);
        PkWnd2::addText(wndM, 0, 0, 0xFFFFFF, 0x1000000, "(9999,9999)");
        wndR = PkWnd2::add(360, 264, 64, 240);
        PkWnd2::addText(wndR, 0, 0, 0xFFFFFF, 0x1000000, "99999 [999999,999999,99.9]");
        wndH = PkWnd2::add(0x2000 + 92, 0x2000 + 100, 0x2000 + 12, 0x2000 + 24);
        PkWnd2::addText(wndH, 0, 0, 0xFF9999, 0x1000000, "+999");
        wndTyp = PkWnd2::add(0x2000 + 12, 0x2000 + 2, 0x2000 + 12, 0x2000 + 56);
        // Texts are numbered in the order they are added: 2 is the price and 3 the class name,
        // whatever their position in the window.
        PkWnd2::addText(wndTyp, 0, 0x2000, 0x200FFFF, 0x1000000, "[*]");
        PkWnd2::addText(wndTyp, 0, 0x2000 + 18, 0x200FFFF, 0x1000000, "[#]");
        PkWnd2::addText(wndTyp, 0, 0x2000 + 84, 0x200FFFF, 0x1000000, " 99,999");
        PkWnd2::addText(wndTyp, 0, 0x2000 + 36, 0x200FFFF, 0x1000000, "超高速");
    }
    // getText gives an index into the text table shared by the windows, not the text itself.
    static std::string item(int wnd, int i) { return str(PkW_Text::m_sa[PkWnd::getText(wnd, i)]); }
};

TEST_F(CursorTest, MeshCursorOutlinesAndReadout) {
    swa[kCursorRow] = 30;
    swa[kCursorCol] = 33;
    frame();
    M::putCursorM(tug, wndM);
    // A mesh's pixels start one to the right of getSXfromMX and end one above getPYfromMY, so x
    // and y are its top left pixel and x + 27 its last column.
    const int x = W::getSXfromMX(33) + 1, y = W::getPYfromMY(30) - 28;
    EXPECT_EQ(px(x - 2, y + 5), kBlack); // 2 outside
    EXPECT_EQ(px(x - 1, y + 5), kWhite); // 1 outside
    EXPECT_EQ(px(x, y + 5), kBlack);     // on the mesh
    EXPECT_EQ(px(x + 27, y + 5), kBlack);
    EXPECT_EQ(px(x + 28, y + 5), kWhite);
    EXPECT_EQ(item(wndM, 0), "(33,30)");
    // Right-aligned above the bottom panel: font 42 (768 x 432, medium).
    const int fs = tug.getFontHeight();
    ASSERT_EQ(fs, 42);
    // Half a font height for each of the seven characters: 768 - 147 = 621.
    EXPECT_EQ(PkWnd::m_iaX[wndM], 768 - fs * 7 / 2);
    EXPECT_EQ(PkWnd::m_iaY[wndM], 432 - fs * 6 / 6);
    sba[kPanelLevel] = 4 | 2; // level 2, the cost bit does not count
    M::putCursorM(tug, wndM);
    // Each panel level lifts the window by 13/6 of the font height: 42 * 32 / 6 = 224, so y is
    // 208.
    EXPECT_EQ(PkWnd::m_iaY[wndM], 432 - fs * (2 * 13 + 6) / 6);
}

TEST_F(CursorTest, MeshGestureShowsItsStartAndItsMarks) {
    swa[kCursorRow] = 30;
    swa[kCursorCol] = 33;
    M::m_iFY = 28;
    M::m_iFX = 30;
    M::m_iFT = 100;
    // Marks are stored row by row, 64 to a row. This one lies between the start (28,30) and the
    // cursor (30,33), so it turns grey, while its unmarked neighbour (29,32) keeps the field
    // colour.
    W::m_sbaSelectRegion[static_cast<size_t>(29) * 64 + 31] = 1;
    W::m_sbaSelectRegion[static_cast<size_t>(10) * 64 + 10] = 1; // outside the rectangle
    frame();
    M::putCursorM(tug, wndM);
    const int x = W::getSXfromMX(30) + 1, y = W::getPYfromMY(28) - 28;
    EXPECT_EQ(px(x, y + 5), 0xFFFF00u);
    EXPECT_EQ(px(x - 1, y + 5), kBlack);
    EXPECT_EQ(meshPixel(29, 31), 0x666666u);
    EXPECT_EQ(meshPixel(29, 32), 0x66DD33u);
}

TEST_F(CursorTest, TrackCursorCrossAndOutlines) {
    sdwa[kTrackCursorY] = 3150;
    sdwa[kTrackCursorX] = 3270;
    frame();
    M::putCursorR(tug, wndR, wndH, 0);
    const int x = sx(3270), y = py(3150);
    EXPECT_EQ(px(0, y), kWhite);
    EXPECT_EQ(px(767, y), kWhite);
    EXPECT_EQ(px(x, 0), kWhite);
    EXPECT_EQ(px(x, 431), kWhite);
    // These samples stay off row y and column x, where the white cross would hide the outlines.
    EXPECT_EQ(px(x - 4, y - 3), kBlack);
    EXPECT_EQ(px(x - 3, y - 2), kWhite);
    EXPECT_EQ(px(x - 2, y - 1), kBlack);
    // Not in the overview.
    sba[kViewMode] = 0;
    frame();
    M::putCursorR(tug, wndR, wndH, 0);
    EXPECT_NE(px(0, 300), kWhite);
}

TEST_F(CursorTest, CoordinateReadoutTexts) {
    struct Case {
        int grid, x, y, z;
        const char* text;
    };
    const Case cases[] = {
        {100, 123, 4567, -5, "[12,456,-0.5]"}, {5, 123, 4567, -15, "[12.3,456.7,-1.5]"},
        {1, 0, 10, 3, "[0.0,1.0,0.3]"},        {10, 999, 5, 0, "[99,0,0.0]"},
        {50, 20, 30, -10, "[2,3,-1.0]"},
    };
    // The text gives x before y, in tenths of an R value. Grid units below 10 keep one decimal;
    // from 10 up it is cut, not rounded, so 999 becomes 99. Height keeps its decimal, and -5 must
    // keep its sign although its whole part is 0.
    for (const Case& c : cases) {
        swa[kGridUnit] = static_cast<int16_t>(c.grid);
        sdwa[kTrackCursorX] = c.x;
        sdwa[kTrackCursorY] = c.y;
        sdwa[kTrackCursorZ] = c.z;
        EXPECT_EQ(str(M::getCoordinateRText(26)), c.text);
    }
    // With a start point: the distance in front, unless the whole no longer fits.
    swa[kGridUnit] = 100;
    M::m_iFY = 1000;
    M::m_iFX = 2000;
    M::m_iFZ = 0;
    sdwa[kTrackCursorY] = 1300;
    sdwa[kTrackCursorX] = 2400;
    sdwa[kTrackCursorZ] = 0;
    // Differences of 300 and 400 give 500 R, shown as 50.0.
    EXPECT_EQ(str(M::getCoordinateRText(26)), "50.0 [240,130,0.0]");
    // The argument is the longest text allowed. The whole takes exactly 18 characters, so at 17
    // the distance is dropped.
    EXPECT_EQ(str(M::getCoordinateRText(18)), "50.0 [240,130,0.0]");
    EXPECT_EQ(str(M::getCoordinateRText(17)), "[240,130,0.0]");
    // Squares of long distances do not overflow.
    M::m_iFY = 0;
    M::m_iFX = 0;
    // 72000 squared is 5,184,000,000, beyond 32 bits; the root of the sum is 90000, shown as
    // 9000.0.
    sdwa[kTrackCursorY] = 54000;
    sdwa[kTrackCursorX] = 72000;
    EXPECT_EQ(str(M::getCoordinateRText(40)), "9000.0 [7200,5400,0.0]");
}

TEST_F(CursorTest, HeightAboveGroundReadout) {
    M::m_iFY = 3000;
    M::m_iFX = 3000;
    M::m_iFT = 50;
    sdwa[kTrackCursorY] = 3200;
    sdwa[kTrackCursorX] = 3200;
    const struct {
        int z;
        const char* text;
    } cases[] = {{85, "+5"}, {80, " 0"}, {70, "-10"}};
    // Zero lies at height 80 here, and the difference is not divided by ten as in the coordinate
    // text. Zero itself gets a space where the sign would be.
    for (const auto& c : cases) {
        sdwa[kTrackCursorZ] = c.z;
        EXPECT_EQ(str(M::getCoordinateHText()), c.text);
    }
    frame();
    M::putCursorR(tug, wndR, wndH, 0);
    const int fs = tug.getFontHeight();
    // The height is still 70 from the last case.
    EXPECT_EQ(item(wndH, 0), "-10");
    EXPECT_EQ(PkWnd::m_iaY[wndH], PkWnd::m_iaY[wndR] - fs);
    EXPECT_EQ(PkWnd::m_iaX[wndH], 768 - fs * 3 / 2);
    // 26 is the length of the placeholder text the window was made with.
    EXPECT_EQ(item(wndR, 0), str(M::getCoordinateRText(26)));
}

TEST_F(CursorTest, GesturePreviewsOfTheTrackCursor) {
    M::m_iFY = 3000;
    M::m_iFX = 2400;
    M::m_iFZ = 0;
    sdwa[kTrackCursorY] = 3000;
    sdwa[kTrackCursorX] = 3600;
    sdwa[kTrackCursorZ] = 0;
    struct Case {
        int kind;
        int64_t cost;
        uint32_t colour;
    };
    // Only kinds 300 and 301 turn red at cost -1; kind 60 stays blue.
    const Case cases[] = {{50, 0, 0x0000FF},   {60, -1, 0x0000FF},    {300, 100, 0xFFFF00},
                          {300, -1, 0xFF0000}, {301, 1000, 0x0000FF}, {301, -1, 0xFF0000}};
    for (const Case& c : cases) {
        M::m_iFT = c.kind;
        // Repainting first removes the preview of the previous case, which may have had the same
        // colour.
        frame();
        M::putCursorR(tug, wndR, wndH, c.cost);
        // The sample is halfway between start and cursor, 6 pixels above the middle of the track
        // and so clear of the cross.
        EXPECT_EQ(px(sx(3000), py(3000) - 6), c.colour) << c.kind << " " << c.cost;
    }
    // The start point's outlines: red 11 and 7, black 9.
    const int x = sx(2400), y = py(3000);
    EXPECT_EQ(px(x - 5, y - 10 + 5), kRed);
    EXPECT_EQ(px(x - 4, y - 8 + 4), kBlack);
    EXPECT_EQ(px(x - 3, y - 6 + 3), kRed);
    // Track extension is worked out on the tick and drawn from the store.
    M::m_iFT = 0;
    M::m_pfnGesturePreview = [](int) { M::putRail(0, 3000, 2400, 0, 3000, 2900, 0x00FF00, false); };
    frame();
    M::putCursorR(tug, wndR, wndH, 0);
    // The stored piece runs from x 2400 to 2900, so 2700 lies on it and 3200 beyond its end.
    EXPECT_EQ(px(sx(2700), py(3000) - 6), 0x00FF00u);
    EXPECT_NE(px(sx(3200), py(3000) - 6), 0x00FF00u);
    // In the 3D modes the preview is only remembered for the 3D view.
    M::m_iFT = 50;
    sba[kViewMode] = 4;
    M::putCursorR(tug, wndR, wndH, 0);
    EXPECT_TRUE(M::m_bPutRail3D);
    // The remembered end is the track cursor's x, not the 2900 of the hook above.
    EXPECT_EQ(M::m_iPutRailTX, 3600);
    EXPECT_EQ(M::m_iPutRailCol, 0x0000FF);
}

TEST_F(CursorTest, DirectionArrowPointsTheChosenWay) {
    frame();
    M::drawArrow(tug); // none chosen
    const int x = sx(3200), y = py(3200);
    EXPECT_NE(px(x + 10, y), kRed);
    // East: tip 2h to the right of the cursor, base a quarter h behind it.
    M::m_iArrowY = 0;
    M::m_iArrowX = 7;
    // The vector is y first, and the 7 comes back as 50: the component gives the direction, not
    // the length.
    EXPECT_EQ(M::getArrowVYX(), (std::vector<int32_t>{0, 50}));
    M::drawArrow(tug);
    EXPECT_EQ(px(x + 10, y), kRed);
    EXPECT_EQ(px(x - 2, y + 5), kRed);
    EXPECT_NE(px(x - 5, y), kRed);
    EXPECT_NE(px(x + 10, y + 6), kRed);
    // North: the tip is up the screen.
    frame();
    // The frame before this wiped the east arrow. Map y grows northwards but screen y downwards,
    // so the tip is at y - 10.
    M::m_iArrowY = 3;
    M::m_iArrowX = 0;
    M::drawArrow(tug);
    EXPECT_EQ(px(x, y - 10), kRed);
    EXPECT_NE(px(x, y + 10), kRed);
}

TEST_F(CursorTest, TrackTypeWindowNamesTheClassAndItsPrice) {
    const struct {
        int spd;
        const char* name;
        const char* price;
    } cases[] = {{4, "超低速", "\\16"}, {6, "低速", "\\36"},     {8, "中速", "\\64"},
                 {12, "高速", "\\144"}, {24, "超高速", "\\576"}, {11, "超高速", "\\121"}};
    for (const auto& c : cases) {
        // The price is the speed squared, as in 12 * 12 = 144. Speed 11 matches none of the slower
        // classes and gets the same name as 24.
        M::putRailTyp(wndTyp, c.spd);
        EXPECT_EQ(item(wndTyp, 3), str(J_String(c.name))) << c.spd;
        EXPECT_EQ(item(wndTyp, 2), c.price) << c.spd;
        EXPECT_EQ(item(wndTyp, 0), "[*]");
    }
}

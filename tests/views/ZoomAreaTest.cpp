#include "tests/views/MapFixture.h"

#include "rail/Rail.h"

#include <algorithm>
#include <cstdlib>

// ---------------------------------------------------------------- zoom

TEST_F(MapTest, BlockSizeFollowsTheZoomWordAndNeverFallsBelowTheWholeTerrain) {
    setWindow(1024, 768); // 768 wide: the shorter side
    makeMap(100, 256);
    view(1, 12, 12800, 12800);
    EXPECT_EQ(W::m_iBlockSize, 51); // 768 * 8 / 12 / 10
    EXPECT_EQ(M::m_iDiaSizeY, 768 / 80);
    EXPECT_EQ(M::m_iDiaSizeX, 768 / 80);
    // Zooming out as far as the keys go: the whole terrain still fills the shorter side.
    for (int k = 0; k < 200; k++)
        M::renewBlockSize(swa[kZoom] / 8 + 1);
    EXPECT_EQ(W::m_iBlockSize, 3); // 768 / 256
    EXPECT_GT(swa[kZoom], 0) << "the zoom word must not wrap round";
    // And all the way in: the word stops at 3.
    for (int k = 0; k < 400; k++)
        M::renewBlockSize(-(swa[kZoom] / 8 + 1));
    EXPECT_EQ(swa[kZoom], 3);
    EXPECT_EQ(W::m_iBlockSize, 768 * 8 / 3 / 10);
}

TEST_F(MapTest, ZoomResultSaysWhetherTheViewChanged) {
    makeMap(100, 256);
    view(1, 12, 12800, 12800);
    const int bs = W::m_iBlockSize; // 432 * 8 / 12 / 10 = 28
    EXPECT_EQ(bs, 28);
    EXPECT_TRUE(M::renewBlockSize(-1)); // 31
    EXPECT_FALSE(M::renewBlockSize(0)); // nothing moved
    EXPECT_TRUE(M::renewBlockSize(+1)); // back to 28
    // At the smallest mesh size a further zoom out still asks for a redraw, zooming in at
    // the same size does not.
    swa[kZoom] = 30000;
    M::renewBlockSize(0);
    EXPECT_EQ(W::m_iBlockSize, 2); // max(2, 432 / 256)
    EXPECT_TRUE(M::renewBlockSize(+1));
    EXPECT_FALSE(M::renewBlockSize(-1));
    // The 3D modes stop at 116, and report that they hit it.
    sba[kViewMode] = 4;
    swa[kZoom] = 110;
    M::renewBlockSize(0);
    EXPECT_TRUE(M::renewBlockSize(+20));
    EXPECT_EQ(swa[kZoom], 116);
}

TEST_F(MapTest, ZoomWithoutTerrainOrWindowDoesNothing) {
    view(1, 12, 0, 0);
    EXPECT_FALSE(M::renewBlockSize(-1));
    EXPECT_EQ(swa[kZoom], 12);
    makeMap(100, 64);
    setWindow(0, 768);
    EXPECT_FALSE(M::renewBlockSize(-1));
    EXPECT_EQ(swa[kZoom], 12);
}

TEST_F(MapTest, ZoomKeepsTheTrackCursorOnItsPixel) {
    makeMap(100, 512);
    view(1, 12, 25600, 25600);
    // A cursor well away from the centre, on the grid.
    sdwa[kTrackCursorY] = 25600 + 730;
    sdwa[kTrackCursorX] = 25600 - 1290;
    const int y0 = W::getSYfromRY(sdwa[kTrackCursorY]);
    const int x0 = W::getSXfromRX(sdwa[kTrackCursorX]);
    const int steps[] = {-1, -1, -3, +5, +10, -7, +1, -4, +20, -20};
    for (int a : steps) {
        M::renewBlockSize(a);
        const int y1 = W::getSYfromRY(sdwa[kTrackCursorY]);
        const int x1 = W::getSXfromRX(sdwa[kTrackCursorX]);
        EXPECT_LE(std::abs(y1 - y0), 2) << "zoom word " << swa[kZoom];
        EXPECT_LE(std::abs(x1 - x0), 2) << "zoom word " << swa[kZoom];
        EXPECT_EQ(la[kViewCentreFineY], int64_t{sdwa[kViewCentreY]} * 1000);
        EXPECT_EQ(la[kViewCentreFineX], int64_t{sdwa[kViewCentreX]} * 1000);
    }
}

TEST_F(MapTest, ZoomingOutDropsTheThreeDGroundCache) {
    makeMap(100, 64);
    view(1, 12, 3200, 3200);
    static int cleared;
    cleared = 0;
    W::m_pfnClearGroundID = [](int) { cleared++; };
    M::renewBlockSize(-1);
    EXPECT_EQ(cleared, 0);
    M::renewBlockSize(+1);
    EXPECT_GT(cleared, 0);
    W::m_pfnClearGroundID = nullptr;
}

// ---------------------------------------------------------------- visible area

TEST_F(MapTest, PatchRangeCoversTheViewAndTheVisibleRectangle) {
    makeMap(100, 1024);
    struct Case {
        int mode, zoom, cy, cx; // centre in R (the 3D modes read the fine words)
        int fy, fx, ty, tx;
    };
    // 768 x 432: e_x = zoom * 100 * 768 / 432; r = e_x / 100 + 1, then 3/4 flat, 3/2 in
    // mode 4, clamped to 2 ... 190.
    const Case cases[] = {
        {1, 12, 51200, 51200, 62, 62, 66, 66},   // r = 22 * 3 / 4 = 16
        {1, 12, 500, 51200, -1, 62, 2, 66},      // (5 - 16) / 8 truncates towards zero
        {1, 1000, 51200, 51200, 40, 40, 87, 87}, // r clamped to 190
        {4, 12, 51200, 51200, 59, 59, 68, 68},   // r = 22 * 3 / 2 = 33
        {2, 12, 51200, 30000, 61, 34, 66, 40},   // r = 22, centre from the fine words
    };
    for (const Case& c : cases) {
        sba[kViewMode] = static_cast<int8_t>(c.mode);
        swa[kZoom] = static_cast<int16_t>(c.zoom);
        sdwa[kViewCentreY] = c.cy;
        sdwa[kViewCentreX] = c.cx;
        la[kViewCentreFineY] = int64_t{c.cy} * 1000;
        la[kViewCentreFineX] = int64_t{c.cx} * 1000;
        if (c.mode >= 2) sdwa[kViewCentreY] = sdwa[kViewCentreX] = 0; // not read
        M::setPutArea();
        EXPECT_EQ(M::m_iPFY, c.fy) << c.mode << " " << c.zoom << " " << c.cy;
        EXPECT_EQ(M::m_iPFX, c.fx) << c.mode << " " << c.zoom << " " << c.cx;
        EXPECT_EQ(M::m_iPTY, c.ty) << c.mode << " " << c.zoom << " " << c.cy;
        EXPECT_EQ(M::m_iPTX, c.tx) << c.mode << " " << c.zoom << " " << c.cx;
        EXPECT_EQ(Map::m_rfy, 8 * c.fy * 100);
        EXPECT_EQ(Map::m_rfx, 8 * c.fx * 100);
        EXPECT_EQ(Map::m_rty, (8 * c.ty + 8) * 100 - 1);
        EXPECT_EQ(Map::m_rtx, (8 * c.tx + 8) * 100 - 1);
    }
}

TEST_F(MapTest, PatchRangeReportsOnlyChanges) {
    makeMap(100, 1024);
    view(1, 12, 51200, 51200);
    EXPECT_TRUE(M::setPutArea());
    EXPECT_FALSE(M::setPutArea());
    sdwa[kViewCentreX] += 300; // three meshes: still the same patches
    EXPECT_FALSE(M::setPutArea());
    sdwa[kViewCentreX] += 500;
    EXPECT_TRUE(M::setPutArea());
    setWindow(0, 768);
    EXPECT_FALSE(M::setPutArea());
}

// ---------------------------------------------------------------- draw-list gate

TEST_F(MapTest, DrawListIsRebuiltOnTheTickAndNeverUnderAPaint) {
    makeMap(100, 256);
    view(1, 12, 12800, 12800);
    ASSERT_TRUE(M::prePaintMap());
    EXPECT_TRUE(Rail::m_iaPutList.empty());

    // Track laid while a paint is pending: the paint still sees the list it was asked for.
    M::m_bWaitingPaint = true;
    lay(0, 4, 0, 12800, 12000, 0, 12800, 13600);
    EXPECT_TRUE(M::prePaintMap()); // the view did not move: nothing to refuse
    EXPECT_TRUE(Rail::m_iaPutList.empty());
    M::m_bWaitingPaint = false;
    ASSERT_TRUE(M::prePaintMap());
    EXPECT_EQ(Rail::m_iaPutList.size(), 12u);

    // Moving the view while a paint runs: the rebuild waits, and so does the repaint.
    M::m_bPaint = true;
    sdwa[kViewCentreX] += 2400;
    EXPECT_FALSE(M::prePaintMap());
    EXPECT_TRUE(M::m_bRenewPutArea);
    EXPECT_FALSE(M::renewPutArea());
    M::m_bPaint = false;
    EXPECT_TRUE(M::prePaintMap());
    EXPECT_FALSE(M::m_bRenewPutArea);
}

TEST_F(MapTest, GesturePreviewIsWorkedOutOnTheTick) {
    makeMap(100, 64);
    view(1, 12, 3200, 3200);
    static int kindSeen;
    kindSeen = -99;
    M::m_pfnGesturePreview = [](int kind) {
        kindSeen = kind;
        M::putRail(0, 3000, 3000, 0, 3000, 3500, 0xFF00FF, false);
    };
    ASSERT_TRUE(M::prePaintMap());
    EXPECT_EQ(kindSeen, -99); // no gesture
    EXPECT_FALSE(M::m_bPutRail3D);
    M::m_iFY = 3000;
    M::m_iFX = 3000;
    M::m_iFT = 1;
    ASSERT_TRUE(M::prePaintMap());
    EXPECT_EQ(kindSeen, 1);
    EXPECT_TRUE(M::m_bPutRail3D);
    EXPECT_EQ(M::m_iPutRailTX, 3500);
    EXPECT_EQ(M::m_iPutRailCol, 0xFF00FF);
}

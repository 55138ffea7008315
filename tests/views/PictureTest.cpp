#include "tests/views/TownFixture.h"

#include "rail/FoBuild.h"
#include "rail/Form.h"
#include "ui/PkWnd.h"

// The town in the overview and in the plan view at three zoom levels, written out to look at,
// and a close-up with the track cursor in the middle of a gesture.
TEST_F(TownTest, TownPictures) {
    buildTown();
    sba[kColourBySpeed] = 1;
    const struct {
        const char* name;
        int mode, zoom;
    } shots[] = {{"overview", 0, 12}, {"plan-z60", 1, 60}, {"plan-z24", 1, 24}, {"plan-z8", 1, 8}};
    for (const auto& s : shots) {
        view(s.mode, s.zoom, 6200, 6400);
        frame();
        save(s.name);
    }
    // Where the stores say: the stations' buildings, a platform, the line's centre.
    view(1, 24, 6200, 6400);
    frame();
    EXPECT_EQ(meshPixel(63, 38), 0xFFFFFFu);
    EXPECT_EQ(meshPixel(62, 40), 0xCCCCCCu);
    EXPECT_EQ(meshPixel(61, 40), 0xCCCCCCu);
    EXPECT_EQ(px(sx(7000), py(6200)), 0x000000u);
    EXPECT_EQ(px(sx(7000), py(6200) - 3), static_cast<uint32_t>(M::getRailColor_spd(12)));

    const int wndR = PkWnd2::add(360, 264, 64, 240);
    PkWnd2::addText(wndR, 0, 0, 0xFFFFFF, 0x1000000, "99999 [999999,999999,99.9]");
    const int wndH = PkWnd2::add(0x2000 + 92, 0x2000 + 100, 0x2000 + 12, 0x2000 + 24);
    PkWnd2::addText(wndH, 0, 0, 0xFF9999, 0x1000000, "+999");
    view(1, 8, 6200, 6400);
    M::m_bRailGrid = true;
    M::m_iFY = 6000;
    M::m_iFX = 6000;
    M::m_iFZ = 80;
    M::m_iFT = 60;
    sdwa[kTrackCursorY] = 6100;
    sdwa[kTrackCursorX] = 6700;
    sdwa[kTrackCursorZ] = 80;
    M::m_iArrowY = 1;
    M::m_iArrowX = 1;
    frame();
    M::putCursorR(tug, wndR, wndH, 0);
    M::drawArrow(tug);
    save("plan-cursor");
}

// The cursors of play and the function keys, fed with the host's key, button and wheel events.
#include "InputFixture.h"

#include "rail/Bunki.h"
#include "rail/Rail.h"
#include "views/MainCanvasMap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class CursorKeysTest : public InputFixture {};
class RealGameTest : public PlayFixture {};

std::string outPath(const std::string& name) {
    const char* dir = std::getenv("SENTO_BINARY_DIR");
    return std::string(dir ? dir : ".") + "/cursorkeys-" + name + ".png";
}

} // namespace

TEST_F(CursorKeysTest, HeldKeyStepsOnceThenGlidesAfter160msWithZoomAndCursorSpeed) {
    struct Case {
        int zoom, speed;
        std::vector<int> first; // steps in the first 14 frames of 16 ms
        int total;              // over 62 frames (a second, less 8 ms)
    };
    const Case cases[] = {
        // 12 x 16 / 384 is 0: only the repeats (every 32 ms of holding) step.
        {12, 0, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1}, 27},
        {48, 0, {1, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 2, 2, 2}, 107},
        {12, 1, {1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1}, 54}, // 高速 doubles the glide
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom * 10 + c.speed);
        view(1, c.zoom, 12800, 1000);
        mc->m_sba[kCursorSpeed] = static_cast<int8_t>(c.speed);
        host.keyDown(kRight);
        std::vector<int> steps;
        int total = 0;
        for (int f = 0; f < 62; f++) {
            const int before = mc->m_swa[kCursorCol];
            meshFrame();
            const int d = mc->m_swa[kCursorCol] - before;
            if (f < 14) steps.push_back(d);
            total += d;
        }
        host.keyUp(kRight);
        mc->m_scanKey(16);
        EXPECT_EQ(steps, c.first);
        EXPECT_EQ(total, c.total);
        EXPECT_EQ(mc->m_sdwa[kTrackCursorX], mc->m_swa[kCursorCol] * 100);
        EXPECT_EQ(mc->m_la[kCursorFineX], int64_t{mc->m_swa[kCursorCol]} * 100 * 1000);
    }
}

TEST_F(CursorKeysTest, RailCursorScrollsTheViewOnlyAtTheMarginsAndStopsAtTheFarEdges) {
    // 432 high, font 42, 28 pixels a mesh: the margins are 362 and up, below 42 (or 224 with
    // two panel rows), below 28 and beyond 712.
    struct Case {
        int key, panel;
    };
    for (const Case c :
         {Case{kUp, 0}, Case{kDown, 0}, Case{kDown, 2}, Case{kLeft, 0}, Case{kRight, 0}}) {
        SCOPED_TRACE(c.key * 10 + c.panel);
        view(1, 12, 12800, 12800);
        mc->m_sba[kPanelLevel] = static_cast<int8_t>(c.panel);
        const bool vertical = c.key == kUp || c.key == kDown;
        const int sign = c.key == kUp || c.key == kRight ? 1 : -1;
        int scrolled = 0;
        for (int k = 0; k < 30; k++) {
            int32_t& cursor = mc->m_sdwa[vertical ? kTrackCursorY : kTrackCursorX];
            int32_t& centre = mc->m_sdwa[vertical ? kViewCentreY : kViewCentreX];
            const int32_t c0 = cursor, v0 = centre;
            // Where the moved cursor lands on the view as it stands before the move.
            const int to = vertical ? MainCanvasWorld::getSYfromRY(c0 + sign * 100)
                                    : MainCanvasWorld::getSXfromRX(c0 + sign * 100);
            const bool margin = c.key == kUp     ? to >= 432 - 42 - 28
                                : c.key == kDown ? to < c.panel * 91 + 42
                                : c.key == kLeft ? to < 28
                                                 : to > 768 - 56;
            tapRail(c.key);
            ASSERT_EQ(cursor, c0 + sign * 100);
            ASSERT_EQ(centre, v0 + (margin ? sign * 100 : 0)) << "press " << k;
            scrolled += margin;
            // The cursor never leaves the screen.
            const int now = vertical ? MainCanvasWorld::getSYfromRY(cursor)
                                     : MainCanvasWorld::getSXfromRX(cursor);
            EXPECT_GE(now, 0);
            EXPECT_LT(now, vertical ? 432 : 768);
        }
        EXPECT_GT(scrolled, 10);
        EXPECT_EQ(mc->m_swa[kCursorRow], mc->m_sdwa[kTrackCursorY] / 100);
        EXPECT_EQ(mc->m_la[kCursorFineY], int64_t{mc->m_swa[kCursorRow]} * 100 * 1000);
    }

    // At the far edges a step is cut short, and the cursor mesh stays the last one.
    view(1, 12, 25550, 25550);
    tapRail(kUp);
    tapRail(kRight);
    EXPECT_EQ(mc->m_sdwa[kTrackCursorY], 25600);
    EXPECT_EQ(mc->m_sdwa[kTrackCursorX], 25600);
    EXPECT_EQ(mc->m_swa[kCursorRow], 255);
    EXPECT_EQ(mc->m_swa[kCursorCol], 255);
    tapRail(kUp);
    EXPECT_EQ(mc->m_sdwa[kTrackCursorY], 25600);
    view(1, 12, 50, 50);
    tapRail(kDown);
    tapRail(kLeft);
    tapRail(kDown);
    EXPECT_EQ(mc->m_sdwa[kTrackCursorY], 0);
    EXPECT_EQ(mc->m_sdwa[kTrackCursorX], 0);
}

TEST_F(CursorKeysTest, MouseTakesTheCursorsToTheNearestGridPointOrMeshOnTheMap) {
    struct Case {
        int32_t centre;
        int x, y, unit;
    };
    const Case cases[] = {
        {12800, 500, 100, 100}, {12800, 123, 321, 5}, {500, 2, 400, 100}, // off the map's corner
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        view(1, 12, c.centre, c.centre);
        mc->m_swa[kGridUnit] = static_cast<int16_t>(c.unit);
        host.mouseMove(c.x, c.y);
        EXPECT_EQ(railFrame(), 0);
        EXPECT_FALSE(mc->m_bMouseMove);
        auto grid = [&](int r) { return std::max((r + c.unit / 2) / c.unit * c.unit, 0); };
        const int32_t y = mc->m_sdwa[kTrackCursorY], x = mc->m_sdwa[kTrackCursorX];
        EXPECT_EQ(y, grid(MainCanvasWorld::getRYfromSY(432 - c.y - 1)));
        EXPECT_EQ(x, grid(MainCanvasWorld::getRXfromSX(c.x)));
        EXPECT_EQ(mc->m_swa[kCursorRow], y / 100);
        EXPECT_EQ(mc->m_sdwa[kTrackCursorZ], static_cast<int32_t>(Map::getZ_RYX(y, x)));
    }
    EXPECT_EQ(mc->m_sdwa[kTrackCursorY], 0);
    EXPECT_EQ(mc->m_sdwa[kTrackCursorX], 0);
    // The mesh cursor takes the mesh under the pointer, and stays on the map off its edge.
    view(1, 3, 100, 100);
    host.mouseMove(700, 20);
    meshFrame();
    EXPECT_EQ(mc->m_swa[kCursorRow], MainCanvasWorld::getMYfromSY(432 - 20 - 1));
    EXPECT_EQ(mc->m_swa[kCursorCol], MainCanvasWorld::getMXfromSX(700));
    host.mouseMove(2, 430);
    meshFrame();
    EXPECT_EQ(mc->m_swa[kCursorRow], 0);
    EXPECT_EQ(mc->m_swa[kCursorCol], 0);
    EXPECT_EQ(mc->m_la[kCursorFineY], 0);
}

TEST_F(CursorKeysTest, DraggingMovesTheMapWithThePointerFiveTimesWithShift) {
    for (const bool shift : {false, true}) {
        SCOPED_TRACE(shift);
        view(1, 12, 12800, 12800);
        if (shift) host.keyDown(kShift);
        host.mouseMove(400, 200);
        railFrame(); // the cursor follows the map once the button is up
        host.mouseButton(1, true);
        railFrame();
        host.mouseMove(430, 180);
        railFrame();
        const int f = shift ? 5 : 1;
        EXPECT_EQ(mc->m_sdwa[kViewCentreY], 12800 + (180 - 200) * f * 100 / 28);
        EXPECT_EQ(mc->m_sdwa[kViewCentreX], 12800 + (400 - 430) * f * 100 / 28);
        host.mouseButton(1, false);
        EXPECT_EQ(railFrame(), 0); // released away from the press: no click
        if (shift) host.keyUp(kShift);
        railFrame();
    }
}

TEST_F(CursorKeysTest, WheelZoomsPerNotchWithinItsLimitsAndSetsTheSpeedWithShift) {
    struct Case {
        int zoom, notches;
        bool shift;
        int zoomAfter, speedAfter;
    };
    const Case cases[] = {
        {12, 1, false, 10, 8}, // away from the player: in by 12 / 8 + 1
        {12, 3, false, 6, 8},  {12, -1, false, 14, 8}, {4, 2, false, 3, 8}, // never below 3
        {12, 1, true, 12, 7},  {12, -2, true, 12, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom * 100 + c.notches);
        view(1, c.zoom, 12800, 12800);
        mc->m_sba[kGameSpeed] = 8;
        if (c.shift) host.keyDown(kShift);
        host.wheel(c.notches);
        EXPECT_EQ(mc->m_iMouseWheel, c.notches);
        railFrame();
        if (c.shift) host.keyUp(kShift);
        EXPECT_EQ(mc->m_iMouseWheel, 0);
        EXPECT_EQ(mc->m_swa[kZoom], c.zoomAfter);
        EXPECT_EQ(mc->m_sba[kGameSpeed], c.speedAfter);
    }
    // Without a terrain no zoom changes the view: the keys give up instead of spinning.
    mc->m_swa[kMapRows] = 0;
    mc->zoomOut(false);
    mc->zoomIn(true);
    EXPECT_EQ(mc->m_swa[kZoom], 12);
}

TEST_F(CursorKeysTest, MiddleButtonPausesWithShiftAndTogglesTheViewWithout) {
    host.keyDown(kShift);
    host.mouseButton(3, true);
    railFrame();
    EXPECT_EQ(mc->m_sba[kPause], 1);
    EXPECT_TRUE(message() == J_String("停止"));
    EXPECT_EQ(mc->m_iMsgWait, 500);
    for (int k = 0; k < 5; k++)
        railFrame(); // held: once only
    EXPECT_EQ(mc->m_sba[kPause], 1);
    host.mouseButton(3, false);
    host.keyUp(kShift);
    railFrame();

    host.mouseButton(3, true);
    railFrame();
    host.mouseButton(3, false);
    EXPECT_EQ(mc->m_sba[kViewMode], 0);
    EXPECT_EQ(mc->m_sba[kPause], 1);
    // The overview's own reader, and back to the plan view on the cursor mesh.
    mc->m_swa[kCursorRow] = 40;
    mc->m_swa[kCursorCol] = 50;
    host.mouseButton(3, true);
    frame([&](int t) { return mc->checkCursorKeyS(t); });
    host.mouseButton(3, false);
    EXPECT_EQ(mc->m_sba[kViewMode], 1);
    EXPECT_EQ(mc->m_sdwa[kViewCentreY], 4000);
    EXPECT_EQ(mc->m_sdwa[kTrackCursorX], 5000);
}

TEST_F(CursorKeysTest, PauseAndGameSpeedKeys) {
    struct Case {
        int pause, key, speed;
        int pauseAfter, speedAfter;
        const char* msg; // nullptr: the message stays as it was
    };
    const Case cases[] = {
        {0, digitKey(1), 8, 1, 8, "停止"},    {1, digitKey(1), 8, 0, 8, "再開"},
        {2, digitKey(1), 8, 2, 8, nullptr}, // a menu's hold is not the player's to lift
        {3, digitKey(1), 8, 3, 8, nullptr},   {0, digitKey(3), 8, 0, 9, "ゲームスピード:9"},
        {0, digitKey(3), 16, 0, 16, nullptr}, {0, digitKey(2), 2, 0, 1, "ゲームスピード:1"},
        {0, digitKey(2), 1, 0, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pause * 1000 + c.key * 10 + c.speed);
        mc->putMsg("-", 0);
        mc->m_sba[kPause] = static_cast<int8_t>(c.pause);
        mc->m_sba[kGameSpeed] = static_cast<int8_t>(c.speed);
        EXPECT_EQ(tapRail(c.key), 0);
        EXPECT_EQ(mc->m_sba[kPause], c.pauseAfter);
        EXPECT_EQ(mc->m_sba[kGameSpeed], c.speedAfter);
        EXPECT_TRUE(message() == J_String(c.msg ? c.msg : "-"));
        EXPECT_EQ(mc->m_iMsgWait, c.msg ? 500 : 0);
    }
}

TEST_F(CursorKeysTest, TrackTypeWindowTakesItsKeysAndClicksWithoutSelecting) {
    const int w = mc->m_iWndRailTyp;
    auto itemPoint = [&](int i, int& x, int& y) {
        const int t = PkWnd::getText(w, i);
        x = PkWnd::m_iaX[w] + PkW_Text::m_iaX[t] + 4;
        y = PkWnd::m_iaY[w] + PkW_Text::m_iaY[t] + 4;
    };
    mc->m_bRailTyp = true;
    mc->m_iVA = 8000;
    struct Case {
        int from, key, item, to;
    };
    const Case cases[] = {
        {24, kPound, -1, 4}, {4, kAsterisk, -1, 24}, {12, kPound, -1, 24},
        {4, 0, 0, 24},       {24, 0, 1, 4}, // the "[*]" and "[#]" labels
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from * 100 + c.key + c.item);
        MainCanvas::m_iRailSpd = c.from;
        if (c.key != 0) {
            EXPECT_EQ(tapRail(c.key), 0);
        } else {
            int x = 0, y = 0;
            itemPoint(c.item, x, y);
            EXPECT_EQ(click(x, y, [&](int t) { return mc->checkCursorKeyR(t); }), 0);
        }
        EXPECT_EQ(MainCanvas::m_iRailSpd, c.to);
        EXPECT_EQ(mc->m_iVA, 8000); // the keys are the window's while it shows
    }
    // A click elsewhere selects.
    EXPECT_EQ(click(400, 300, [&](int t) { return mc->checkCursorKeyR(t); }), 1);
    mc->m_bRailTyp = false;
    tapRail(kAsterisk);
    EXPECT_EQ(mc->m_iVA, 8100);
    tapRail(kPound);
    tapRail(kPound);
    EXPECT_EQ(mc->m_iVA, 7900);
}

TEST_F(CursorKeysTest, SelectCancelAndEscape) {
    EXPECT_EQ(tapRail(kEnter), 1);
    EXPECT_EQ(tapRail(kCancel), -1);
    EXPECT_EQ(tapRail(kEscape), -1); // keyboards without a numeric pad
    host.mouseButton(2, true);
    EXPECT_EQ(railFrame(), -1);
    host.mouseButton(2, false);
    railFrame();
    mc->putMsg("-", -1);
    EXPECT_EQ(tap(kEnter, [&](int t) { return mc->checkCursorKeyM(t); }), 1);
    EXPECT_EQ(mc->m_iMsgWait, 0);
}

TEST_F(RealGameTest, EscapeCancelsTheModeMenu) {
    press(kEnter);
    ASSERT_EQ(mc->m_iState, 3);
    press(kEscape);
    EXPECT_EQ(mc->m_iState, 2);
}

TEST_F(CursorKeysTest, ArrowTurnsThroughTheDirectionsAtAJunction) {
    ASSERT_GE(Rail::add(0, 4, 0, 12800, 12800, 0, 12800, 13800), 0); // east
    ASSERT_GE(Rail::add(0, 4, 0, 12800, 12800, 0, 13800, 12800), 0); // north
    ASSERT_GE(Rail::add(0, 4, 0, 12800, 12800, 0, 12100, 12100), 0); // south-west
    const std::vector<int32_t> d = Rail::getAllDVYX(0, 12800, 12800);
    ASSERT_EQ(d.size(), 6u);
    mc->m_sdwa[kTrackCursorZ] = 0;
    MainCanvasMap::m_iArrowY = MainCanvasMap::kNoArrow; // not among them: the first comes
    MainCanvasMap::m_iArrowX = 0;
    MainCanvasMap::m_iArrowR = -1;
    auto arrow = [&](int k) {
        return MainCanvasMap::m_iArrowY == d[2 * k] && MainCanvasMap::m_iArrowX == d[2 * k + 1];
    };
    auto read = [&](int) { return mc->checkArrowKey(); };
    for (int k : {0, 1, 2, 0, 1}) {
        EXPECT_EQ(tap(kLeft, read), 0);
        EXPECT_TRUE(arrow(k)) << k;
    }
    // Each frame takes one notch.
    host.wheel(2);
    frame(read);
    EXPECT_TRUE(arrow(2));
    EXPECT_EQ(mc->m_iMouseWheel, 1);
    frame(read);
    EXPECT_TRUE(arrow(0));
    EXPECT_EQ(mc->m_iMouseWheel, 0);
    // Along a track the candidates are its two directions.
    MainCanvasMap::m_iArrowR = Rail::getAll_StartEnd(0, 12800, 12800)[0];
    const std::vector<int32_t> two = Rail::getAllDVYX(MainCanvasMap::m_iArrowR);
    ASSERT_EQ(two.size(), 4u);
    tap(kUp, read);
    EXPECT_EQ(MainCanvasMap::m_iArrowY, two[0]);
    tap(kUp, read);
    EXPECT_EQ(MainCanvasMap::m_iArrowY, two[2]);
    EXPECT_EQ(tap(kEnter, read), 1);
    EXPECT_EQ(tap(kEscape, read), -1);
}

TEST_F(CursorKeysTest, OverviewPagesByHalfAScreenWithinTheMap) {
    // 768 x 432 at 28 pixels a mesh: half a screen is 7 rows and 13 columns.
    view(0, 12, 12800, 12800);
    tap(kUp, [&](int t) { return mc->checkCursorKeyS(t); });
    EXPECT_EQ(mc->m_swa[kCursorRow], 128 + 8);
    tap(kLeft, [&](int t) { return mc->checkCursorKeyS(t); });
    EXPECT_EQ(mc->m_swa[kCursorCol], 128 - 14);
    EXPECT_EQ(mc->m_sdwa[kTrackCursorX], 11400);
    EXPECT_EQ(mc->m_la[kViewCentreFineY], 13600LL * 1000);
    mc->m_swa[kCursorRow] = 250;
    tap(kUp, [&](int t) { return mc->checkCursorKeyS(t); });
    EXPECT_EQ(mc->m_swa[kCursorRow], 256 - 7);
    mc->m_swa[kCursorCol] = 3;
    tap(kLeft, [&](int t) { return mc->checkCursorKeyS(t); });
    EXPECT_EQ(mc->m_swa[kCursorCol], 13);
    // Digit 7: the panel's rows 0 ... 3 round, the cost window's bit kept.
    for (int want : {1, 2, 3, 0}) {
        tap(digitKey(7), [&](int t) { return mc->checkCursorKeyS(t); });
        EXPECT_EQ(mc->m_sba[kPanelLevel], want);
    }
    mc->m_sba[kPanelLevel] = 4 | 3;
    tap(digitKey(7), [&](int t) { return mc->checkCursorKeyS(t); });
    EXPECT_EQ(mc->m_sba[kPanelLevel], 4);
    EXPECT_EQ(tap(kEnter, [&](int t) { return mc->checkCursorKeyS(t); }), 1);
    EXPECT_EQ(tap(kCancel, [&](int t) { return mc->checkCursorKeyS(t); }), -1);
}

TEST_F(CursorKeysTest, ThreeDModesStepAlongTheHeading) {
    struct Case {
        int mode, heading, key;
        bool rail;
        int64_t dy, dx; // of the fine cursor position, R x 1000
    };
    const Case cases[] = {
        {2, 0, kUp, false, 0, -100000}, // one mesh against the heading's vector
        {2, 90, kUp, false, -100000, 0},
        {2, 90, kLeft, false, 0, 100000},
        {2, 180, kRight, false, -100000, 0},
        {2, 45, kUp, false, -50000, -50000}, // half meshes on the diagonals
        {4, 0, kRight, false, 38400, 0},     // 12 x 16 ms x 200 a frame the key is held
        {2, 0, kDown, true, 0, 100000},      // the rail cursor steps by its grid unit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode * 10000 + c.heading * 10 + c.rail);
        view(c.mode, 12, 12800, 12800);
        mc->m_swa[kHeading] = static_cast<int16_t>(c.heading);
        const int64_t y0 = mc->m_la[kCursorFineY], x0 = mc->m_la[kCursorFineX];
        if (c.rail)
            tapRail(c.key);
        else
            tap(c.key, [&](int t) { return mc->checkCursorKeyM(t); });
        const int64_t dy = c.dy, dx = c.dx;
        EXPECT_EQ(mc->m_la[kCursorFineY] - y0, dy);
        EXPECT_EQ(mc->m_la[kCursorFineX] - x0, dx);
        EXPECT_EQ(mc->m_la[kViewCentreFineY], mc->m_la[kCursorFineY]);
        EXPECT_EQ(mc->m_sdwa[kViewCentreX], mc->m_la[kCursorFineX] / 1000);
        EXPECT_EQ(mc->m_swa[kCursorCol], mc->m_la[kCursorFineX] / 100 / 1000);
        EXPECT_EQ(mc->m_sdwa[kTrackCursorX] % 100, 0);
    }
    // A quarter view at a right angle keeps the rail cursor's fine position on its grid.
    view(2, 12, 12800, 12800);
    mc->m_swa[kHeading] = 0;
    mc->m_la[kCursorFineY] = 12850000;
    tapRail(kRight);
    EXPECT_EQ(mc->m_la[kCursorFineY], 12900000);
    // The view distance: the cursor's own keys, then the function keys.
    mc->m_iVA = 8000;
    tapRail(kAsterisk);
    EXPECT_EQ(mc->m_iVA, 8200);
}

TEST_F(CursorKeysTest, RotationRideAndDrivingKeys) {
    auto fn = [&](int t) {
        mc->checkFunctionKey(t);
        return 0;
    };
    struct Turn {
        int mode, heading, key, after;
    };
    for (const Turn c : {Turn{1, 359, digitKey(8), 0}, Turn{1, 0, digitKey(9), 359},
                         Turn{2, 315, digitKey(8), 0}, Turn{2, 0, digitKey(9), 315}}) {
        mc->m_sba[kViewMode] = static_cast<int8_t>(c.mode);
        mc->m_swa[kHeading] = static_cast<int16_t>(c.heading);
        tap(c.key, fn);
        EXPECT_EQ(mc->m_swa[kHeading], c.after) << c.mode << " " << c.heading;
    }

    // Riding a train: the camera's offsets.
    mc->m_iTrainView = 1;
    mc->m_iVV = 2;
    mc->m_iVR = 0;
    tap(kDown, fn);
    EXPECT_EQ(mc->m_iVV, 2);
    tap(kUp, fn);
    tap(kLeft, fn);
    tap(digitKey(9), fn);
    EXPECT_EQ(mc->m_iVV, 3);
    EXPECT_EQ(mc->m_iVH, -1);
    EXPECT_EQ(mc->m_iVR, 359);
    mc->m_iTrainView = 0;

    // Driving at 1/1 and game speed 1: t = 16 a frame, full lock at 2000.
    mc->m_bDrive = true;
    mc->m_sba[kTimeScale] = 1;
    mc->m_sba[kGameSpeed] = 1;
    mc->m_iDriveSpeed = 500;
    mc->m_iDriveMaxSpeed = 4000;
    mc->m_iDriveHandle = 0;
    const int heading = mc->m_swa[kHeading];
    host.keyDown(kLeft);
    for (int k = 0; k < 62; k++)
        frame(fn);
    EXPECT_EQ(mc->m_iDriveHandle, 1984);
    frame(fn);
    EXPECT_EQ(mc->m_iDriveHandle, 2000);
    EXPECT_EQ(mc->m_iDriveSpeed, 500 - 16); // at full lock above 100 it slows
    for (int k = 0; k < 40; k++)
        frame(fn);
    EXPECT_EQ(mc->m_iDriveSpeed, 100);
    host.keyUp(kLeft);
    frame(fn);
    EXPECT_EQ(mc->m_iDriveHandle, 2000 - 16); // let go: back towards straight
    host.keyDown(kEnter);
    frame(fn);
    frame(fn);
    EXPECT_EQ(mc->m_iDriveSpeed, 0); // the brake, 64 a frame
    host.keyUp(kEnter);
    tap(kUp, fn);
    EXPECT_EQ(mc->m_iDriveMaxSpeed, 4016);
    tap(digitKey(8), fn);
    EXPECT_EQ(mc->m_swa[kHeading], heading); // turns the rider's view, not the heading
    EXPECT_EQ(mc->m_iVR, 0);
    mc->m_bDrive = false;
}

// The rail cursor as the player sees it in a free game: moved by keys, then by the mouse, the
// plan view draws its cross and its three boxes where the stores put it.
TEST_F(RealGameTest, RailCursorIsDrawnWhereTheStoresSay) {
    startFreeGame();
    mc->m_sba[kPause] = 1;
    while (mc->m_sba[kViewMode] != 1)
        mc->change3D(); // from the quarter view of a new game: overview, then plan view
    mc->m_swa[kZoom] = 12;
    mc->renewBlockSize(0);
    auto frameR = [&] {
        mc->m_scanKey(16);
        mc->checkCursorKeyR(16);
    };
    auto tapKey = [&](int key) {
        host.keyDown(key);
        frameR();
        host.keyUp(key);
        mc->m_scanKey(16);
    };
    auto paint = [&] {
        const int painted = host.framesPainted();
        mc->m_bRepaint = true;
        host.runFrames(1);
        ASSERT_GT(host.framesPainted(), painted);
    };
    auto drawnAt = [&](int32_t ry, int32_t rx) {
        const int x = MainCanvasWorld::getSXfromRX(rx), y = MainCanvasWorld::getPYfromRY(ry);
        const uint32_t white = 0xFFFFFF, black = 0x000000;
        EXPECT_EQ(host.pixel(x + 3, y - 2), white); // the middle box
        EXPECT_EQ(host.pixel(x + 4, y - 2), black); // the outer box
        EXPECT_EQ(host.pixel(x + 2, y - 2), black); // the inner box
        EXPECT_EQ(host.pixel(x - 3, y + 1), white);
        EXPECT_EQ(host.pixel(x + 40, y), white); // the cross over the map
        EXPECT_EQ(host.pixel(x, y - 40), white);
    };
    const int32_t y0 = mc->m_sdwa[kTrackCursorY], x0 = mc->m_sdwa[kTrackCursorX];
    for (int key : {kRight, kRight, kRight, kUp, kUp})
        tapKey(key);
    EXPECT_EQ(mc->m_sdwa[kTrackCursorY], y0 + 200);
    EXPECT_EQ(mc->m_sdwa[kTrackCursorX], x0 + 300);
    paint();
    drawnAt(mc->m_sdwa[kTrackCursorY], mc->m_sdwa[kTrackCursorX]);
    host.screenshot(outPath("keys"));

    host.mouseMove(520, 150);
    frameR();
    paint();
    drawnAt(mc->m_sdwa[kTrackCursorY], mc->m_sdwa[kTrackCursorX]);
    // The grid point nearest to the pointer: within half a grid step of it.
    EXPECT_LE(std::abs(MainCanvasWorld::getSXfromRX(mc->m_sdwa[kTrackCursorX]) - 520), 14);
    EXPECT_LE(std::abs(MainCanvasWorld::getPYfromRY(mc->m_sdwa[kTrackCursorY]) - 150), 14);
    host.screenshot(outPath("mouse"));
}

TEST_F(CursorKeysTest, PointArrowShowsTheConnectionThePaletteChooses) {
    // A line from the west through P with a branch to the north-east from P.
    ASSERT_GE(mc->addRail(0, 4, 0, 12800, 12000, 0, 12800, 12800), 0);
    ASSERT_GE(mc->addRail(0, 4, 0, 12800, 12800, 0, 12800, 13600), 0);
    ASSERT_GE(mc->addRail(0, 4, 0, 12800, 12800, 0, 13200, 13600), 0);
    int point = -1;
    for (int n = 0; n < Bunki::size(); n++)
        if (Bunki::isValid(n) && Bunki::m_y[n] == 12800 && Bunki::m_x[n] == 12800) point = n;
    ASSERT_GE(point, 0);
    mc->m_iIdx = point;
    const int palette = mc->m_iWndPointDia;
    MainCanvasMap::m_iArrowR = 5;
    for (int slot : {0, 1, 0}) {
        PkWnd2::m_ia2Pos[palette] = slot;
        mc->setArrowPoint();
        // Coming from the west: straight on to the east, or the curve to the north-east.
        EXPECT_EQ(MainCanvasMap::m_iArrowY, slot == 0 ? 0 : 400);
        EXPECT_EQ(MainCanvasMap::m_iArrowX, 800);
        EXPECT_EQ(MainCanvasMap::m_iArrowR, -1);
    }
}

/*
 * Drives the whole program through a headless host and checks what the player would see: menu
 * states, clock, cash, messages and save files. The fixture tests press keys or buttons, let
 * simulated time run so that frames read the input, then look at the canvas and the static window
 * and text tables. Others call a canvas method directly to pin down one frame or one month. The
 * plain TESTs build their own host inside a TempDir and reach its canvas through the global g_mcp,
 * so there one host must be gone before the next starts.
 */
#include "app/Checksum.h"
#include "app/HeadlessHost.h"
#include "app/Host.h"
#include "app/MainCanvas.h"
#include "platform/Clock.h"
#include "runtime/Sub.h"
#include "ui/PkWnd2.h"
#include "world/Crossing.h"
#include "world/Map.h"

#include "PlayFixture.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace {

class ControllerTest : public PlayFixture {
protected:
    // Both the press and the release are followed by 30 ms, longer than one 16 ms frame, so a
    // frame sees the button down and a later one sees it up.
    void rightClick() {
        host.mouseButton(2, true);
        host.runMs(30);
        host.mouseButton(2, false);
        host.runMs(30);
    }
    // Counts the used slots over the whole window table, so a difference between two calls shows
    // windows that were opened and not released.
    int windowsInUse() {
        int n = 0;
        for (int k = 0; k < PkWnd::MAX; ++k)
            n += PkWnd::isUsed(k);
        return n;
    }
    // The window holds only the index of its text, so the string itself comes from the shared text
    // table.
    J_String message() { return PkW_Text::m_sa[PkWnd::getText(mc->m_iWndMsg, 0)]; }
};

} // namespace

// Calls m_scanKey directly, so the steps are exactly 16 ms. In slot 4 a result of 1 is the fresh
// press, 2 a repeat and 0 nothing to act on. The first repeat is in the 12th scan, as 12 × 16 =
// 192, and the next two come in the 14th and 16th.
TEST_F(ControllerTest, HeldKeyGivesOnePressThenRepeatsEvery32ms) {
    mc->m_btaKey[kEnter] = 1;
    std::vector<int> seen;
    for (int k = 0; k < 16; ++k) {
        mc->m_scanKey(16);
        seen.push_back(MainCanvas::m_sbaKey[4]);
    }
    // pressed at 16 ms; quiet until 192 ms held; then a repeat every 32 ms
    const std::vector<int> want{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 2};
    EXPECT_EQ(seen, want);
    mc->m_btaKey[kEnter] = 0;
    // The scan that notices the release sets the counter to 0 and does not yet add its own 16 ms;
    // only the following scan counts downwards.
    mc->m_scanKey(16);
    EXPECT_EQ(MainCanvas::m_sbaKey[4], 0);
    EXPECT_EQ(MainCanvas::m_swaKey[4], 0);
    mc->m_scanKey(40);
    EXPECT_EQ(MainCanvas::m_swaKey[4], -40); // time since release
    // 2000 × 1000 ms is far beyond 16 bits. The counter has to stop at -32768, since wrapping to a
    // positive value would read as a key being held.
    for (int k = 0; k < 2000; ++k)
        mc->m_scanKey(1000);
    EXPECT_EQ(MainCanvas::m_swaKey[4], -32768);
}

// 1600 ms hold 100 frames of 16 ms. The lower bound of 1584 is 99 frames, because the last one may
// not have fallen due yet.
TEST_F(ControllerTest, FramesAdvanceBySixteenAndLongStallsAreCapped) {
    uint32_t start = mc->m_dwCount;
    host.runMs(1600);
    int32_t advanced = static_cast<int32_t>(mc->m_dwCount - start);
    EXPECT_GE(advanced, 1584);
    EXPECT_LE(advanced, 1600);
    EXPECT_EQ(advanced % 16, 0); // 62.5 frames a second
    mc->putMsg("テスト", 3000);
    // Without the cap a stall of 5000 ms would use up the whole 3000 ms message in one frame; with
    // it 3000 - 1000 = 2000 remain.
    Clock::advance(5000);
    host.runMs(1);
    EXPECT_EQ(mc->m_iMsgWait, 2000); // one frame of at most 1000 ms
}

// The states are 2 for the title, 3 for the mode menu, then 11, 12 and 13 for mesh size, map size
// and time scale, and 15 for play. Cancelling in 11, 12 or 13 returns to 3, not to the menu before
// it, and the right button cancels just as the key does.
TEST_F(ControllerTest, SetupWalkWithKeysAndCancelsAtEveryLevel) {
    press(kEnter); // 始めから
    ASSERT_EQ(mc->m_iState, 3);
    EXPECT_EQ(mc->m_sba[kTimeScale], 6);
    press(kDown);
    press(kEnter); // フリーモード
    ASSERT_EQ(mc->m_iState, 11);
    EXPECT_EQ(PkWnd2::m_ia2Pos[mc->m_iWndTitleChoMeshSize], 2); // 10 m offered first
    press(kCancel);
    ASSERT_EQ(mc->m_iState, 3);
    press(kEnter); // still on フリーモード
    press(kEnter); // 10 m
    ASSERT_EQ(mc->m_iState, 12);
    // The mesh size is stored in tenths of a metre: 10 m is 100 and 20 m is 200.
    EXPECT_EQ(mc->m_swa[kMeshSize], 100);
    rightClick();
    ASSERT_EQ(mc->m_iState, 3);
    press(kEnter);
    press(kUp);
    press(kEnter); // 20 m
    EXPECT_EQ(mc->m_swa[kMeshSize], 200);
    press(kDown);
    press(kEnter); // 512 × 512
    ASSERT_EQ(mc->m_iState, 13);
    EXPECT_EQ(mc->m_swa[kMapRows], 512);
    press(kCancel);
    ASSERT_EQ(mc->m_iState, 3);
    press(kCancel);
    ASSERT_EQ(mc->m_iState, 2);
    // Four presses go from the title through mode, mesh size and map size without moving a cursor,
    // so they take what the menus still have selected.
    press(kEnter);
    press(kEnter);
    press(kEnter);
    press(kEnter);
    press(kDown);
    press(kEnter); // 1/16
    host.runMs(100);
    // A stored scale s stands for 1/2^(s-1): 5 gives 1/16, one step down from the 6 set on
    // entering the mode menu.
    EXPECT_EQ(mc->m_sba[kTimeScale], 5);
    EXPECT_EQ(mc->m_iState, 15);
    EXPECT_GE(mc->m_la[kClock], 7808400000LL);                // play has begun: the clock runs
    // The starting money grows with the map's area: 512 × 512 / 65536 = 4, so 400000. A 256 × 256
    // map would give only 100000.
    EXPECT_EQ(mc->m_la[kCash], 512LL * 512 / 65536 * 100000); // the map menu kept 512²
}

TEST_F(ControllerTest, FirstClickOnAnItemMovesTheCursorTheNextChooses) {
    const int w = mc->m_iWndTitleMenu;
    const int item = PkWnd::getText(w, 1);
    // Text positions are relative to their window, so both offsets are added; the extra 2 pixels
    // put the point inside the item.
    const int y = PkWnd::m_iaY[w] + PkW_Text::m_iaY[item] + 2;
    const int x = PkWnd::m_iaX[w] + PkW_Text::m_iaX[item] + 2;
    // the pointer is already there (no move message): the first click only moves the cursor
    mc->m_iMouseY = y;
    mc->m_iMouseX = x;
    host.mouseButton(1, true);
    host.runMs(20);
    host.mouseButton(1, false);
    host.runMs(20);
    EXPECT_EQ(PkWnd2::m_ia2Pos[w], 1);
    EXPECT_EQ(mc->m_iState, 2);
    host.mouseButton(1, true);
    host.runMs(20);
    host.mouseButton(1, false);
    host.runMs(20);
    // 続きから without a saved game
    host.runMs(50);
    EXPECT_EQ(mc->m_iState, 2);
    EXPECT_TRUE(message() == J_String("データがありません"));
    // A wait of -1 keeps the message up until it is dismissed, while 0 means that none is waiting.
    EXPECT_EQ(mc->m_iMsgWait, -1);
    press(kEnter); // dismissed: back on the title with 続きから still chosen
    EXPECT_EQ(mc->m_iMsgWait, 0);
    EXPECT_EQ(PkWnd2::m_ia2Pos[w], 1);
}

TEST_F(ControllerTest, StageListCanBeLeftHundredsOfTimes) {
    // With no stage cleared the scenario mode starts stage 1 at once and shows no list, so some
    // progress is set first. Three cleared stages list four, the next one included.
    mc->m_sba[kStageCleared] = 3;
    press(kEnter);
    ASSERT_EQ(mc->m_iState, 3);
    const int before = windowsInUse();
    for (int k = 0; k < 300; ++k) {
        press(kEnter);
        // ASSERT ends the test at the first bad round, so a failure is not reported hundreds of
        // times.
        ASSERT_EQ(mc->m_iState, 10);
        ASSERT_EQ(PkWnd2::getTextCount(mc->m_iWndChoice), 4); // STAGE 1 … 4
        press(kCancel);
        ASSERT_EQ(mc->m_iState, 3);
        ASSERT_EQ(mc->m_iWndChoice, 0);
    }
    EXPECT_EQ(windowsInUse(), before);
}

TEST_F(ControllerTest, StageRunsItsLeadInAndStartsWithItsMoney) {
    press(kEnter);
    press(kEnter); // シナリオモード, no stage cleared yet: stage 1 at once
    host.runMs(100);
    ASSERT_EQ(mc->m_iState, 15);
    EXPECT_EQ(mc->m_sba[kStage], 1);
    EXPECT_EQ(mc->m_swa[kMeshSize], 100);
    EXPECT_EQ(mc->m_swa[kMapRows], 256);
    EXPECT_GE(mc->m_la[kClock], 7808400000LL); // play has begun: the clock runs
    EXPECT_EQ(mc->m_la[kCash], 100000);
}

TEST_F(ControllerTest, ClosingOutsidePlayEndsAtOnceInPlayAsksFirst) {
    mc->m_btaKey[78] = 1; // game key 9 on the title does nothing
    host.runMs(40);
    mc->m_btaKey[78] = 0;
    EXPECT_FALSE(host.closed());
    EXPECT_EQ(mc->m_iState, 2);

    press(kEnter);
    press(kEnter);
    host.runMs(100);
    ASSERT_EQ(mc->m_iState, 15);
    // In play the request only raises the yes/no question; the host stays open until it is
    // answered.
    host.close();
    EXPECT_FALSE(host.closed());
    EXPECT_TRUE(mc->m_bYesNo);
    EXPECT_TRUE(message() == J_String(" 保存しますか？"));
    // Cancelling also withdraws the question, so the next close request asks again from the
    // beginning.
    press(kCancel); // keep playing
    EXPECT_FALSE(mc->m_bYesNo);
    EXPECT_FALSE(host.closed());
    const int64_t clock = mc->m_la[kClock];
    host.close();
    press(kEnter); // はい: saved, then the program ends
    EXPECT_TRUE(host.closed());
    EXPECT_TRUE(std::filesystem::exists("savedata_256.bin"));
    (void)clock;
}

TEST_F(ControllerTest, LoginFailsWithoutASite) {
    press(kDown);
    press(kDown);
    press(kEnter); // その他
    ASSERT_EQ(mc->m_iState, 4);
    press(kEnter); // ログイン
    ASSERT_EQ(mc->m_iState, 5);
    ASSERT_TRUE(mc->m_bYesNo);
    // Agreeing starts the attempt. Its failure leaves the program in state 5, and the next press
    // clears only the message.
    press(kEnter); // はい
    host.runMs(100);
    EXPECT_EQ(mc->m_iState, 5);
    EXPECT_TRUE(message() == J_String("ID又はPASSが違います"));
    press(kEnter);
    EXPECT_EQ(mc->m_iMsgWait, 0);
    EXPECT_EQ(mc->m_iState, 5);
}

TEST_F(ControllerTest, OutOfMemoryEndsTheProgramInsteadOfHanging) {
    // The call has to return for the checks below to run at all.
    mc->outOfMemory();
    EXPECT_TRUE(host.closed());
    EXPECT_TRUE(mc->m_bWM_TIMER);
}

TEST_F(ControllerTest, PlayRunsTheClockAtTheGameSpeed) {
    startFreeGame();
    EXPECT_TRUE(PkW_Text::m_sa[PkWnd::getText(mc->m_iWndDate, 0)] == J_String(" 1年 4月 1日"));
    // speed 8: a 16 ms frame asks for 2 × 128 units = 2048 game ms
    const int64_t t0 = mc->m_la[kClock];
    // Cleared so that no count left by the fixture's own frames is added to the one measured: 16
    // real ms × 128 = 2048 game ms.
    mc->m_iNextCount = 0;
    mc->callNextFrame(16);
    EXPECT_EQ(mc->m_la[kClock] - t0, 2048);
    // a 7 ms forced frame owes nothing
    mc->callNextFrame(7);
    EXPECT_EQ(mc->m_la[kClock] - t0, 2048);
    // paused: nothing moves
    mc->m_sba[kPause] = 1;
    mc->callNextFrame(16);
    EXPECT_EQ(mc->m_la[kClock] - t0, 2048);
    // Paused frames leave no backlog, so the clock does not jump when play resumes.
    EXPECT_EQ(mc->m_iNextCount, 0);
}

TEST_F(ControllerTest, MonthEndChargesInterestOnDebt) {
    // This is 90 days and 9 hours in milliseconds. January to March take 31 + 28 + 31 = 90 days,
    // so the date is 1 April.
    mc->m_la[kClock] = 7808400000LL;
    // Month 0 stands for no earlier month, so the first putDT only notes April and the second one
    // sees the month change.
    mc->m_iBeforeMonth = 0;
    mc->putDT(); // the first update closes nothing
    // The debt is set after the first update, so only the change to May can charge it. The
    // interest of 2 is taken from the cash and added to the deductible loss.
    mc->m_la[kCash] = -250;
    mc->m_la[kDeductibleLoss] = 0;
    mc->m_la[kClock] = 7808400000LL + 30LL * 86400000; // 1 May
    mc->putDT();
    EXPECT_EQ(mc->m_la[kCash], -252);
    EXPECT_EQ(mc->m_la[kDeductibleLoss], 2);
    EXPECT_EQ(mc->m_iBeforeMonth, 5);
}

TEST_F(ControllerTest, StageLeadInPaintsItsProgress) {
    // The hook is a lambda without captures, so what it needs lives in statics. They outlive the
    // test body and are therefore set afresh on entry.
    static HeadlessHost* s_host;
    static std::vector<std::string> s_texts;
    s_host = &host;
    s_texts.clear();
    MainCanvas::ProgressPaint old = MainCanvas::s_progressPaint;
    MainCanvas::s_progressPaint = [] {
        // The hook may also be called in other states; only the texts shown in state 14 are
        // collected.
        if (g_mcp->m_iState == 14) {
            const auto& b = PkW_Text::m_sa[PkWnd::getText(g_mcp->m_iWndMsg, 0)].getBytes();
            s_texts.emplace_back(b.begin(), b.end());
        }
        WndProc(s_host, Msg::Paint, 0, 0);
        // Tested after the paint, so the picture already shows the 16th text. It is written only
        // when the environment names a directory.
        if (s_texts.size() == 16) {
            if (const char* dir = std::getenv("SENTO_SHOTS"))
                s_host->screenshot(std::string(dir) + "/state14.png");
        }
    };
    press(kEnter);
    press(kEnter);
    host.runMs(50);
    // Put back before the first ASSERT, which could leave the test early with the hook still
    // installed.
    MainCanvas::s_progressPaint = old;
    ASSERT_EQ(mc->m_iState, 15);
    // a step declines while the request for a repaint is pending, so a day may be shown twice
    ASSERT_GE(s_texts.size(), 32u);
    EXPECT_EQ(s_texts.front(), std::string("MAP生成中 0/4")); // the first day counts as 0
    // Searched for and not looked up by index, because repeated texts shift the positions.
    EXPECT_NE(std::find(s_texts.begin(), s_texts.end(), std::string("ｼﾅﾘｵ生成中 1/32")),
              s_texts.end());
    EXPECT_EQ(s_texts.back(), std::string("ｼﾅﾘｵ生成中 31/32"));
}

TEST_F(ControllerTest, DrivingMovesTheViewAlongTheHeadingAndStaysOnTheMap) {
    startFreeGame();
    const int k = 1 << (mc->m_sba[kTimeScale] - 1);
    mc->m_bDrive = true;
    mc->m_iDriveMaxSpeed = k * 4000;
    // At 90° the cosine is 0, so the column may drift only by rounding, which the tolerance of 2
    // fine units allows.
    mc->m_swa[kHeading] = 90; // sin 90° = 1: the view moves south (row decreases)
    const int64_t y0 = mc->m_la[kViewCentreFineY], x0 = mc->m_la[kViewCentreFineX];
    mc->drive(100);
    EXPECT_EQ(mc->m_iDriveSpeed, 100);
    EXPECT_LT(mc->m_la[kViewCentreFineY], y0);
    EXPECT_NEAR(static_cast<double>(mc->m_la[kViewCentreFineX]), static_cast<double>(x0), 2.0);
    // The fine position is the plain one × 1000, and drive() must keep the two in step.
    EXPECT_EQ(mc->m_sdwa[kViewCentreY], mc->m_la[kViewCentreFineY] / 1000);
    // The bound on n ends the loop even if the view never reaches the edge.
    for (int n = 0; n < 100000 && mc->m_la[kViewCentreFineY] > 0; ++n)
        mc->drive(100000);
    EXPECT_EQ(mc->m_la[kViewCentreFineY], 0); // held at the map's edge
    EXPECT_EQ(mc->m_iDriveSpeed, mc->m_iDriveMaxSpeed);
}

// Runs the same three days twice and compares clock and state checksum. The generator and the Sub
// state are static and outlive a host, so both are reset before each run, and a new directory
// keeps one run's files from the other.
TEST(Simulation, DaysAreDeterministic) {
    auto run = [] {
        // both runs start from the program's first state
        Sub::reset();
        MainCanvasMath::RND_reset();
        TempDir dir;
        HeadlessHost host;
        host.start(768, 432);
        host.runDays(3);
        return std::make_pair(g_mcp->m_la[kClock], stateChecksum(*g_mcp));
    };
    const auto a = run();
    const auto b = run();
    // Shows that three days really passed; two runs that did nothing would also be equal.
    EXPECT_GE(a.first, 7808400000LL + 3 * 86400000LL);
    EXPECT_EQ(a, b);
}

// At 128 game ms a real ms, one second should give about 128000. Half of that is demanded, which
// leaves room for frames lost to painting.
TEST_F(ControllerTest, TheClockRunsWhilePlaying) {
    startFreeGame();
    const int64_t t0 = mc->m_la[kClock];
    host.runMs(1000);
    // speed 8 runs 128 game ms a real ms
    EXPECT_GT(mc->m_la[kClock] - t0, 64 * 1000)
        << "paint " << mc->m_bPaint << " waiting " << mc->m_bWaitingPaint << " count "
        << mc->m_iNextCount << " pause " << int(mc->m_sba[kPause]) << " speed "
        << int(mc->m_sba[kGameSpeed]) << " cap " << mc->m_iCapitalState;
}

TEST(SavedGame, ContinueResumesTheSavedGame) {
    // Declared outside the inner block, so the save file outlives the first host and the second
    // one finds it.
    TempDir dir;
    int64_t savedClock = 0, savedCash = 0;
    {
        HeadlessHost host;
        host.start(768, 432);
        host.runDays(2);
        savedCash = g_mcp->m_la[kCash];
        host.close(); // the save question
        host.keyDown(kEnter);
        host.runMs(30);
        host.keyUp(kEnter);
        host.runMs(30);
        ASSERT_TRUE(host.closed());
        // Read only after the program has closed, since the clock may still move while the
        // question is being answered.
        savedClock = g_mcp->m_la[kClock];
    }
    HeadlessHost host;
    host.start(768, 432);
    host.runMs(50);
    MainCanvas* mc = g_mcp;
    ASSERT_EQ(mc->m_sba[kSaved], 2);
    host.keyDown(kDown);
    host.runMs(30);
    host.keyUp(kDown);
    host.runMs(30);
    host.keyDown(kEnter); // 続きから
    host.runMs(30);
    host.keyUp(kEnter);
    // Kept short because play starts at once. At speed 8 the 100000 game ms allowed below are
    // about 780 real ms.
    host.runMs(5);
    ASSERT_EQ(mc->m_iState, 15);
    EXPECT_GE(mc->m_la[kClock], savedClock);
    EXPECT_LT(mc->m_la[kClock], savedClock + 100000);
    EXPECT_EQ(mc->m_la[kCash], savedCash);
}

TEST(SavedGame, LoadingGivesBackTheSameState) {
    TempDir dir;
    uint64_t before = 0;
    // The names are plain pointers used after the first host is gone, so they must not point into
    // it.
    std::vector<std::pair<const char*, uint64_t>> parts;
    {
        HeadlessHost host;
        host.start(768, 432);
        host.runDays(5);
        ASSERT_TRUE(g_mcp->saveGame(0));
        before = stateChecksum(*g_mcp);
        parts = stateChecksumParts(*g_mcp);
    }
    HeadlessHost host;
    host.start(768, 432);
    host.runMs(50);
    ASSERT_TRUE(g_mcp->loadGame(1, 0));
    const auto after = stateChecksumParts(*g_mcp);
    // Checked before the loop, which indexes both lists by the same k. Comparing part by part
    // names the piece of state that differs.
    ASSERT_EQ(after.size(), parts.size());
    for (size_t k = 0; k < parts.size(); ++k)
        EXPECT_EQ(after[k].second, parts[k].second) << parts[k].first;
    EXPECT_EQ(stateChecksum(*g_mcp), before);
}

TEST(SavedGame, HeadlessShowsASavedGamesMap) {
    TempDir dir;
    {
        HeadlessHost host;
        host.start(768, 432);
        host.runDays(1);
        ASSERT_TRUE(g_mcp->saveGame(0));
    }
    HeadlessHost host;
    host.start(320, 240);
    std::string why;
    ASSERT_TRUE(host.showSave("savedata_256.bin", 1, 20, 100, 100, &why)) << why;
    EXPECT_EQ(g_mcp->m_iState, 15);
    EXPECT_EQ(g_mcp->m_swa[kZoom], 20);
    // The view is asked for in meshes and stored in units of 100 a mesh, so row 100 becomes 10000.
    EXPECT_EQ(g_mcp->m_sdwa[kViewCentreY], 100 * 100);
    EXPECT_EQ(host.frameWidth(), 320);
    EXPECT_FALSE(host.showSave("nothing-here.bin", 1, 20, 0, 0, &why));
    // A failed call has to name the file in its explanation.
    EXPECT_NE(why.find("nothing-here.bin"), std::string::npos);
}

// A new town's roads lead to their crossings from the first day, as they do after a load.
TEST(NewGame, RoadsKnowTheirCrossingsFromTheStart) {
    TempDir dir;
    HeadlessHost host;
    host.start(768, 432);
    // Zero days: the game is set up, but no day passes that could alter the roads.
    host.runDays(0);
    // A copy, because the rebuild below writes to the same array.
    const std::vector<int16_t> started = Map::m_aPrm;
    int referenced = 0;
    for (size_t i = 0; i < Map::m_aTyp.size(); i++)
        if (Map::isRoad(Map::m_aTyp[i]) && Map::m_aPrm[i * 2] >= 0) referenced++;
    // Each cell has two parameters, and a road's first is negative when it leads to no crossing.
    // Without this minimum the comparison could succeed on a map where no road refers to one.
    EXPECT_GT(referenced, 100);
    Crossing::setRoadCrossingAll();
    EXPECT_TRUE(Map::m_aPrm == started);
}

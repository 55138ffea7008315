#include "app/Checksum.h"
#include "app/HeadlessHost.h"
#include "app/Host.h"
#include "app/MainCanvas.h"
#include "passengers/Destination.h"
#include "passengers/Route.h"
#include "passengers/Transfer.h"
#include "passengers/Traveler.h"
#include "rail/Form.h"
#include "rail/MainCanvasRail.h"
#include "rail/StBuild.h"
#include "rail/Station.h"
#include "runtime/MainCanvasMath.h"
#include "runtime/Sub.h"
#include "trains/Train.h"
#include "trains/Train_rs.h"
#include "ui/PkW_Text.h"
#include "ui/PkWnd2.h"
#include "world/MainCanvasWorld.h"

#include "PlayFixture.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

void pressOn(HeadlessHost& host, int key) {
    host.keyDown(key);
    host.runMs(30);
    host.keyUp(key);
    host.runMs(30);
}

std::string messageOf(const MainCanvas& mc) {
    const std::vector<int8_t>& b = PkW_Text::m_sa[PkWnd::getText(mc.m_iWndMsg, 0)].getBytes();
    return std::string(b.begin(), b.end());
}

// The stores as a program finds them when it starts: empty.
void freshProgram() {
    Sub::reset();
    MainCanvasMath::RND_reset();
    MainCanvasWorld::reset();
    MainCanvasRail::resetRail();
    Train::reset();
    Train_rs::reset();
    Traveler::reset();
    Destination::reset();
    Transfer::reset();
    Route::reset();
}

// What a played stage holds, to find it again after a restart.
struct Played {
    uint64_t checksum = 0;
    std::vector<std::pair<const char*, uint64_t>> parts;
    int64_t cash = 0, clock = 0;
    int stations = 0, platforms = 0, buildings = 0, trains = 0;
    int64_t waiting = 0, riding = 0;
};

Played look(const MainCanvas& mc) {
    Played p;
    p.checksum = stateChecksum(mc);
    p.parts = stateChecksumParts(mc);
    p.cash = mc.m_la[kCash];
    p.clock = mc.m_la[kClock];
    p.stations = Station::count();
    p.platforms = Form::count();
    p.buildings = StBuild::count();
    p.trains = Train::count();
    for (int32_t st = 0; st < Station::size(); st++)
        p.waiting += Station::getWaitingNum(st);
    for (int32_t ti = 0; ti < Train::size(); ti++)
        if (Train::isValid(ti))
            p.riding += static_cast<int64_t>(Traveler::getTakeTrainList(ti).size());
    return p;
}

} // namespace

// A stage played for some days, kept through the close question and taken up again from the
// title in a new program: the same game, down to its money, and it plays on.
TEST(Continue, APlayedStageSavedOnClosingContinuesWhereItWasLeft) {
    TempDir dir;
    Played saved;
    {
        HeadlessHost host;
        host.start(768, 432);
        host.runMs(50);
        MainCanvas* mc = g_mcp;
        ASSERT_EQ(mc->m_iState, 2);
        pressOn(host, kEnter); // 始めから
        pressOn(host, kEnter); // シナリオモード: stage 1, its lead-in
        host.runMs(50);
        ASSERT_EQ(mc->m_iState, 15);
        ASSERT_EQ(mc->m_sba[kStage], 1);
        const int64_t startingCash = mc->m_la[kCash];
        // A few more days, stopping at a moment with travelers both waiting and aboard.
        host.runDays(2);
        Played now = look(*mc);
        for (int k = 0; k < 400 && (now.waiting == 0 || now.riding == 0); k++) {
            mc->nextFrame(433000 / 8, true);
            now = look(*mc);
        }
        ASSERT_GT(now.waiting, 0);
        ASSERT_GT(now.riding, 0);
        ASSERT_NE(mc->m_la[kCash], startingCash) << "the fares have moved the money";

        host.close();
        ASSERT_FALSE(host.closed());
        ASSERT_TRUE(mc->m_bYesNo);
        ASSERT_EQ(messageOf(*mc), " 保存しますか？");
        pressOn(host, kEnter); // はい
        ASSERT_TRUE(host.closed());
        saved = look(*mc);
        EXPECT_EQ(saved.clock, now.clock) << "nothing ran while the question was open";
    }

    freshProgram();
    HeadlessHost host;
    host.start(768, 432);
    host.runMs(50);
    MainCanvas* mc = g_mcp;
    ASSERT_EQ(mc->m_iState, 2);
    ASSERT_EQ(mc->m_sba[kSaved], 2);
    pressOn(host, kDown);
    host.keyDown(kEnter); // 続きから
    host.runMs(30);
    ASSERT_EQ(mc->m_iState, 15);
    const Played back = look(*mc);
    EXPECT_EQ(back.checksum, saved.checksum);
    for (size_t k = 0; k < back.parts.size(); k++)
        EXPECT_EQ(back.parts[k].second, saved.parts[k].second) << back.parts[k].first;
    EXPECT_EQ(back.cash, saved.cash);
    EXPECT_EQ(back.clock, saved.clock);
    EXPECT_EQ(back.stations, saved.stations);
    EXPECT_EQ(back.platforms, saved.platforms);
    EXPECT_EQ(back.buildings, saved.buildings);
    EXPECT_EQ(back.trains, saved.trains);
    EXPECT_EQ(back.waiting, saved.waiting);
    EXPECT_EQ(back.riding, saved.riding);
    EXPECT_TRUE(Traveler::isBookkeepingSound());
    host.keyUp(kEnter);
    host.runDays(1);
    EXPECT_GE(mc->m_la[kClock], saved.clock + 86400000LL);
    EXPECT_TRUE(Train::isService(0));
    EXPECT_TRUE(Traveler::isBookkeepingSound());
}

// A stage whose clock was set back before the hand-over (the viewer's time can do that) is
// continued as it was saved: no second lead-in, no starting money.
TEST(Continue, AStageSavedBeforeItsHandOverTimeRunsNoLeadIn) {
    TempDir dir;
    int64_t cash = 0;
    {
        HeadlessHost host;
        host.start(768, 432);
        host.runDays(1, 1);
        MainCanvas* mc = g_mcp;
        ASSERT_EQ(mc->m_iState, 15);
        mc->m_la[kClock] = 0;
        mc->m_la[kCash] = 2000000;
        ASSERT_TRUE(mc->saveGame(0));
        cash = mc->m_la[kCash];
    }
    freshProgram();
    HeadlessHost host;
    host.start(768, 432);
    host.runMs(50);
    MainCanvas* mc = g_mcp;
    pressOn(host, kDown);
    host.keyDown(kEnter); // 続きから
    host.runMs(30);
    ASSERT_EQ(mc->m_iState, 15);
    EXPECT_LT(mc->m_la[kClock], 86400000);
    EXPECT_EQ(mc->m_la[kCash], cash);
}

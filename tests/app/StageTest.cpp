/*
 * Plays whole stages without a display and checks the railway, the town and the books that result.
 * startStage() takes a host from the title into play, after which a test advances game time with
 * runDays() or nextFrame() and reads the static stores and the controller's arrays. Most
 * expectations compare totals taken before and after, because the lead-in has already left traffic
 * and money in the counters.
 */
#include "app/Checksum.h"
#include "app/HeadlessHost.h"
#include "app/Host.h"
#include "app/MainCanvas.h"
#include "passengers/Destination.h"
#include "passengers/Route.h"
#include "passengers/Transfer.h"
#include "passengers/Traveler.h"
#include "platform/Clock.h"
#include "rail/FoBuild.h"
#include "rail/Form.h"
#include "rail/Rail.h"
#include "rail/StBuild.h"
#include "rail/Station.h"
#include "runtime/MainCanvasMath.h"
#include "runtime/Sub.h"
#include "trains/Train.h"
#include "world/MainCanvasWorld.h"
#include "world/Map.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A stage straight from the title: its map, starter railway and 32-day lead-in.
void startStage(HeadlessHost& host, int stage) {
    // The title must be up before a scenario can be started, hence the frames run and the state
    // check first. ASSERT_EQ needs a void function and leaves only this helper when it fails.
    host.start(768, 432);
    host.runMs(50);
    ASSERT_EQ(g_mcp->m_iState, 2);
    g_mcp->startScenario(stage);
    host.runMs(50);
    ASSERT_EQ(g_mcp->m_iState, 15);
}

} // namespace

// Building levels and land value within reach of the station buildings.
struct Town {
    int64_t levels = 0, land = 0;
};
// Adds up a square of 25 by 25 cells around each valid station building. Where squares overlap, a
// cell counts once for each building, so the totals serve for comparison and not as a census.
Town townAroundStations() {
    Town t;
    for (int32_t b = 0; b < StBuild::size(); b++) {
        if (!StBuild::isValid(b)) continue;
        const int cy = StBuild::m_my[size_t(b)], cx = StBuild::m_mx[size_t(b)];
        for (int y = cy - 12; y <= cy + 12; y++)
            for (int x = cx - 12; x <= cx + 12; x++) {
                const int typ = MainCanvasWorld::getMapTyp(y, x);
                // The first house type counts as level 1, the next as 2, and offices likewise from
                // their own first type.
                if (Map::isHouse(typ)) t.levels += typ - Map::TYP_HOUSE1 + 1;
                if (Map::isOffice(typ)) t.levels += typ - Map::TYP_OFFICE1 + 1;
                // A cell with a negative type adds nothing, and its land value is not asked for.
                if (typ >= 0) t.land += MainCanvasWorld::getLandValue_myx(y, x);
            }
    }
    return t;
}

TEST(Stage, StartsWithItsRailwayInServiceAfterTheLeadIn) {
    // Declared before the host so that it is destroyed after it: the folder stays in place until
    // the host is gone.
    TempDir dir;
    HeadlessHost host;
    startStage(host, 1);
    MainCanvas* mc = g_mcp;
    EXPECT_LT(mc->m_la[kClock] - 7808400000LL, 86400000LL); // handed over on April 1st

    int platforms = 0, yards = 0, throughStops = 0, terminals = 0;
    for (int32_t fo = 0; fo < Form::size(); fo++) {
        if (!Form::isValid(fo)) continue;
        const bool yard = Station::isYard(Form::getSt(fo));
        (yard ? yards : platforms)++;
        if (yard) continue;
        // Both flags start true and one differing slot clears them. A form with 2 in each slot is
        // a through stop; one that alternates 0, 8, 0, 8 is a terminal.
        bool allStops = true, every20 = true;
        for (int s = 0; s < Form::SLOTS; s++) {
            allStops = allStops && Form::getDD(fo, s) == 2;
            every20 = every20 && Form::getDD(fo, s) == (s % 2 ? 8 : 0);
        }
        throughStops += allStops;
        terminals += every20;
    }
    EXPECT_EQ(platforms, 5);
    EXPECT_EQ(yards, 1);
    EXPECT_EQ(throughStops, 4);
    EXPECT_EQ(terminals, 1);
    EXPECT_EQ(StBuild::count(), 2);
    // A month of service behind it: the record closed into a daily cycle, travelers rode.
    ASSERT_TRUE(Train::isArrange(0));
    EXPECT_TRUE(Train::isService(0));
    EXPECT_EQ(mc->m_sba[kPause], 0);
    int64_t riders = 0;
    for (int st = 0; st < Station::size(); st++)
        if (Station::isValid(st) && !Station::isYard(st))
            riders += Station::m_PTM[size_t(st)] + Station::m_PLM[size_t(st)];
    EXPECT_GT(riders, 0);
}

TEST(Stage, TheTownGrowsAroundItsStationsOverAYear) {
    TempDir dir;
    HeadlessHost host;
    startStage(host, 1);
    const Town before = townAroundStations();
    host.runDays(365); // a year: land values follow each month's traffic
    const Town after = townAroundStations();
    EXPECT_GT(after.levels, before.levels);
    EXPECT_GT(after.land, before.land);
    EXPECT_TRUE(Train::isService(0));
}

TEST(Stage, RunsAreDeterministic) {
    auto run = [] {
        // Both resets are needed for the second run to start from the same shared state and random
        // sequence as the first.
        Sub::reset();
        MainCanvasMath::RND_reset();
        TempDir dir;
        HeadlessHost host;
        host.start(768, 432);
        host.runDays(3, 2); // stage 2
        // The result is built while the host is still alive, so nothing is read from the
        // controller after its destruction.
        return std::make_pair(g_mcp->m_la[kClock], stateChecksumParts(*g_mcp));
    };
    const auto a = run();
    const auto b = run();
    // Comparing part by part lets a failure name the part of the state that diverged.
    for (size_t k = 0; k < a.second.size(); k++)
        EXPECT_EQ(a.second[k].second, b.second[k].second) << a.second[k].first;
    EXPECT_GE(a.first, 7808400000LL + 3 * 86400000LL);
    EXPECT_EQ(a.first, b.first);
}

TEST(Stage, TravelersRideTheStarterLineAndPayTheirFares) {
    TempDir dir;
    HeadlessHost host;
    startStage(host, 1);
    MainCanvas* mc = g_mcp;
    auto boardings = [] {
        int64_t n = 0;
        for (int st = 0; st < Station::size(); st++)
            if (Station::isValid(st) && !Station::isYard(st)) n += Station::m_PTM[size_t(st)];
        return n;
    };
    // Starting values, since the lead-in has already moved these totals.
    const int64_t cash0 = mc->m_la[kCash], fares0 = mc->m_la[kTaxableIncome];
    const int64_t in0 = mc->m_sdwa[kIncomeYear], out0 = mc->m_sdwa[kExpenseYear];
    const int64_t counted0 = boardings();
    int sawWaiting = 0, sawRiding = 0;
    // Three days in steps of a little over seven minutes (not in step with the timetable),
    // looking at the line as it runs.
    const int64_t end = mc->m_la[kClock] + 3 * 86400000LL;
    while (mc->m_la[kClock] < end) {
        const int64_t before = mc->m_la[kClock];
        // A full step passes 433000 / 8 = 54125, and the last one is cut to the time that remains,
        // so the loop does not aim past the end.
        mc->nextFrame(std::min<int64_t>(433000, end - before) / 8, true);
        // Stops the test if the clock stands still, which would otherwise keep the loop running
        // forever.
        ASSERT_GT(mc->m_la[kClock], before);
        // Counts sightings, not people: one look can add one for each station with someone
        // waiting, but at most one for the train.
        for (int st = 0; st < Station::size(); st++)
            if (Station::isValid(st) && Station::getWaitingNum(st) > 0) sawWaiting++;
        if (Train::m_iPassenger[0] > 0) sawRiding++;
    }
    EXPECT_GT(sawWaiting, 10);
    EXPECT_GT(sawRiding, 10);
    EXPECT_GT(boardings(), counted0);
    // Fares are the only income; the cash moved by exactly what came in and went out.
    const int64_t fares = mc->m_la[kTaxableIncome] - fares0;
    EXPECT_GT(fares, 0);
    EXPECT_EQ(mc->m_sdwa[kIncomeYear] - in0, fares);
    // For example, 500 in fares and 200 in expenses must raise the cash by exactly 300.
    EXPECT_EQ(mc->m_la[kCash] - cash0, fares - (mc->m_sdwa[kExpenseYear] - out0));
}

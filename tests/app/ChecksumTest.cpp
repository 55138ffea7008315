// The state checksum is a function of the game as a save keeps it: bookkeeping the running game
// does for speed cannot move it, and neither can saving, then or later on.
#include "app/Checksum.h"
#include "app/HeadlessHost.h"
#include "app/Host.h"
#include "app/MainCanvas.h"
#include "passengers/Traveler.h"
#include "runtime/MainCanvasMath.h"
#include "runtime/Sub.h"
#include "trains/Train.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Parts = std::vector<std::pair<const char*, uint64_t>>;

// Stage 1 from the program's first state, run some days: its train runs, travelers walk,
// wait and ride.
void playStage(HeadlessHost& host, int days) {
    Sub::reset();
    MainCanvasMath::RND_reset();
    ASSERT_TRUE(host.start(768, 432));
    host.runDays(days, 1);
    ASSERT_EQ(g_mcp->m_iState, 15);
}

int walkers() {
    int n = 0;
    for (int32_t i = 0; i < Traveler::size(); i++)
        n += Traveler::isValid(i) && Traveler::getTrain(i) < 0 && !Traveler::isWaiting(i);
    return n;
}

void expectSameParts(const Parts& a, const Parts& b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t k = 0; k < a.size(); k++)
        EXPECT_EQ(a[k].second, b[k].second) << a[k].first;
}

} // namespace

TEST(Checksum, BookkeepingAndSavingDoNotMoveIt) {
    TempDir dir;
    HeadlessHost host;
    playStage(host, 3);
    ASSERT_GT(walkers(), 0);
    ASSERT_TRUE(Train::isService(0));
    const Parts before = stateChecksumParts(*g_mcp);
    EXPECT_EQ(stateChecksumParts(*g_mcp), before); // taking it changes nothing either
    Traveler::flush(); // walking times brought up to date: the same state
    expectSameParts(stateChecksumParts(*g_mcp), before);
    ASSERT_TRUE(g_mcp->saveGame(0));
    expectSameParts(stateChecksumParts(*g_mcp), before);
    EXPECT_EQ(before.size(), 111u);
}

TEST(Checksum, ARunSavedOnTheWayEndsAsOneThatWasNot) {
    auto run = [](bool save) {
        TempDir dir;
        HeadlessHost host;
        playStage(host, 3);
        if (save) {
            EXPECT_GT(walkers(), 0);
            EXPECT_TRUE(g_mcp->saveGame(0));
        }
        host.runDays(7);
        return std::make_pair(g_mcp->m_la[kClock], stateChecksumParts(*g_mcp));
    };
    const auto plain = run(false);
    const auto saved = run(true);
    EXPECT_EQ(saved.first, plain.first);
    expectSameParts(saved.second, plain.second);
}

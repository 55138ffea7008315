#include "app/Checksum.h"
#include "app/HeadlessHost.h"
#include "app/Host.h"
#include "app/MainCanvas.h"
#include "persist/SaveImage.h"
#include "rail/MainCanvasRail.h"
#include "rail/Station.h"
#include "runtime/Calendar.h"
#include "runtime/Words.h"
#include "trains/Train.h"
#include "world/Map.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr int64_t kDay = 86400000;
constexpr int64_t kI64Max = std::numeric_limits<int64_t>::max();
constexpr int64_t kI64Min = std::numeric_limits<int64_t>::min();
constexpr int32_t kI32Max = std::numeric_limits<int32_t>::max();

using Edit = std::function<void(SaveImage&)>;

std::vector<int8_t> readFile(const std::string& name) {
    std::ifstream f(name, std::ios::binary);
    std::vector<char> c((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    return std::vector<int8_t>(c.begin(), c.end());
}

void writeFile(const std::string& name, const std::vector<int8_t>& b) {
    std::ofstream f(name, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// A sound saved game with some of its records changed, written as the game's save.
void writeEdited(const std::vector<int8_t>& good, const Edit& edit) {
    SaveImage img;
    ASSERT_EQ(img.parse(good, SaveImage::RECORDS), SaveImage::LOADED) << img.why();
    edit(img);
    std::vector<int8_t> out;
    for (const MTP& r : img.m_rec)
        SaveImage::encode(r, out);
    writeFile("savedata_256.bin", out);
}

int8_t& sba(SaveImage& i, int k) {
    return (*i.m_rec[SaveImage::SBA].sb)[static_cast<size_t>(k)];
}
int32_t& sdwa(SaveImage& i, int k) {
    return (*i.m_rec[SaveImage::SDWA].sdw)[static_cast<size_t>(k)];
}
int64_t& la(SaveImage& i, int k) {
    return (*i.m_rec[SaveImage::LA].sqw)[static_cast<size_t>(k)];
}
Edit clock(int64_t t) {
    return [t](SaveImage& i) { la(i, kClock) = t; };
}
// Every train's record of one kind (the incomes, the last arrival).
Edit allTrains(int no, int64_t v) {
    return [no, v](SaveImage& i) {
        for (int64_t& x : *i.m_rec[static_cast<size_t>(no)].sqw)
            x = v;
    };
}

// The first element in use of a store's record of points moved to (y, x); false if none is.
bool movePoint(SaveImage& i, int used, int yNo, int xNo, int32_t y, int32_t x) {
    const auto rec = [&](int no) -> std::vector<int32_t>& {
        return *i.m_rec[static_cast<size_t>(no)].sdw;
    };
    for (size_t k = 0; k < rec(yNo).size(); k++) {
        const MTP& u = i.m_rec[static_cast<size_t>(used)];
        const bool inUse = u.sb ? (*u.sb)[k] >= 0 : u.sw ? (*u.sw)[k] >= 0 : rec(used)[k] != -1;
        if (!inUse) continue;
        rec(yNo)[k] = y;
        rec(xNo)[k] = x;
        return true;
    }
    return false;
}
Edit track(int32_t y, int32_t x) {
    return [y, x](SaveImage& i) {
        ASSERT_TRUE(movePoint(i, SaveImage::RAIL_TY, SaveImage::RAIL_TY, SaveImage::RAIL_TX, y, x));
    };
}

// The clock an hour before the day y-m-d of the calendar begins.
int64_t hourBefore(int64_t y, int m, int d) {
    return Calendar::daysFromCivil(y, m, d) * kDay - 3600000;
}

// Stage 1 after its lead-in and a day of play: trains in service, travelers waiting and
// riding. Its save is in the working directory.
class LoadRangesTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.start(768, 432);
        host.runMs(50);
        mc = g_mcp;
        ASSERT_EQ(mc->m_iState, 2);
        mc->m_sba[kTimeScale] = 6; // as "始めから" sets it
        mc->startScenario(1);
        host.runMs(50);
        ASSERT_EQ(mc->m_iState, 15);
        host.runDays(1);
        ASSERT_TRUE(Train::isService(0));
        ASSERT_TRUE(mc->saveGame(0));
        saved = readFile("savedata_256.bin");
    }
    // A game day of the step as a headless run takes it (a held repaint is painted); the
    // game ms the clock moved.
    int64_t stepADay() {
        const int64_t t0 = mc->m_la[kClock];
        int64_t left = kDay / 8;
        for (int calls = 0; left > 0 && calls < 100; calls++) {
            int64_t done = mc->nextFrame(left, true);
            if (done == 0) {
                WndProc(&host, Msg::Paint, 0, 0);
                done = mc->nextFrame(left, true);
                if (done == 0) break;
            }
            left -= done;
        }
        return mc->m_la[kClock] - t0;
    }
    TempDir dir;
    HeadlessHost host;
    MainCanvas* mc = nullptr;
    std::vector<int8_t> saved;
};

} // namespace

// Words at the ends of what a game can reach load, and the step runs a day on them and ends
// (the sanitizers stop it on any overflow or stray index).
TEST_F(LoadRangesTest, WordsAtTheirBoundsLoadAndTheStepRunsADayOnThem) {
    const auto money = [](int64_t v) {
        return [v](SaveImage& i) {
            for (int k : {kCash, kTrainBookLast, kStationBook, kStationBookLast, kLandValue,
                          kLandValueLast, kStructureBook, kStructureBookLast, kTaxableIncome,
                          kDeductibleLoss, kTax, kBestResultSent})
                la(i, k) = v;
        };
    };
    const int64_t yearEnd = hourBefore(1971, 4, 1), mayEnd = hourBefore(1971, 6, 1);
    struct Case {
        const char* what;
        std::vector<Edit> edits;
        int64_t moves; // game ms the day moves the clock; -1: up to a day (it may go bankrupt)
    };
    const Case cases[] = {
        {"the clock's origin", {clock(0)}, kDay},
        {"a clock off the 8 ms grid", {clock(1)}, kDay},
        {"off the grid just before a period", {clock(7807999999)}, kDay},
        {"a day before the clock's end", {clock(words::kClockMax - kDay)}, kDay},
        {"the clock's end: the world stands", {clock(words::kClockMax)}, 0},
        {"less than a tick before the end", {clock(words::kClockMax - 7)}, 0},
        {"the greatest money into a year's end", {clock(yearEnd), money(kI64Max)}, kDay},
        {"the least money into a year's end", {clock(yearEnd), money(kI64Min)}, -1},
        {"the least money into the tax's month", {clock(mayEnd), money(kI64Min)}, kDay},
        {"counters at their top",
         {clock(yearEnd),
          [](SaveImage& i) {
              for (int k = kIncomeDay; k <= kExpensePrevYear; k++)
                  sdwa(i, k) = kI32Max;
          }},
         kDay},
        {"costs owed just below a unit",
         {[](SaveImage& i) { la(i, kRunningCostOwed) = 299999; }},
         kDay},
        {"incomes at their least",
         {allTrains(SaveImage::TRAIN_INCOME_D, kI64Min),
          allTrains(SaveImage::TRAIN_INCOME_M, kI64Min),
          allTrains(SaveImage::TRAIN_INCOME_Y, kI64Min)},
         kDay},
        {"incomes at their greatest",
         {clock(yearEnd), allTrains(SaveImage::TRAIN_INCOME_D, kI64Max),
          allTrains(SaveImage::TRAIN_INCOME_M, kI64Max),
          allTrains(SaveImage::TRAIN_INCOME_Y, kI64Max)},
         kDay},
        {"last arrivals at the clock's end",
         {allTrains(SaveImage::TRAIN_LAST_MS, words::kClockMax)},
         kDay},
        {"the top speed and the finest time scale",
         {[](SaveImage& i) {
             sba(i, kGameSpeed) = 16;
             sba(i, kTimeScale) = 1;
         }},
         kDay},
        {"track ending on the terrain's far corner", {track(256 * 100, 256 * 100)}, kDay},
        {"a time scale never chosen", {[](SaveImage& i) { sba(i, kTimeScale) = 0; }}, kDay},
        {"the least speed and the coarsest time scale",
         {[](SaveImage& i) {
             sba(i, kGameSpeed) = 1;
             sba(i, kTimeScale) = 6;
         }},
         kDay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeEdited(saved, [&](SaveImage& i) {
            for (const Edit& e : c.edits)
                e(i);
        });
        ASSERT_TRUE(mc->loadGame(1, 0));
        // as the game's continue does
        mc->initTimeScale();
        mc->initEconomy();
        const int64_t moved = stepADay();
        if (c.moves >= 0) {
            EXPECT_EQ(moved, c.moves);
        } else {
            EXPECT_LE(moved, kDay);
        }
        EXPECT_LE(mc->m_la[kClock], words::kClockMax);
    }
}

// A car driven from a view centre off the map, as a file or the viewer may leave it, starts
// from the map's edge.
TEST_F(LoadRangesTest, DrivingFromAViewCentreOffTheMapStaysOnIt) {
    for (int64_t v : {kI64Min, kI64Max}) {
        SCOPED_TRACE(v);
        writeEdited(saved, [v](SaveImage& i) {
            la(i, kViewCentreFineY) = v;
            la(i, kViewCentreFineX) = v;
        });
        ASSERT_TRUE(mc->loadGame(1, 0));
        mc->m_iDriveSpeed = mc->m_iDriveMaxSpeed = 4000;
        mc->drive(100000);
        const int64_t r = int64_t{mc->m_swa[kMeshSize]} * 1000;
        EXPECT_GE(mc->m_la[kViewCentreFineY], 0);
        EXPECT_LE(mc->m_la[kViewCentreFineY], (Map::m_my - 1) * r);
        EXPECT_GE(mc->m_la[kViewCentreFineX], 0);
        EXPECT_LE(mc->m_la[kViewCentreFineX], (Map::m_mx - 1) * r);
    }
}

// A played game loads into a program that has not played yet: the stations' waiting lists,
// which the file does not hold, are made for every station it brings.
TEST_F(LoadRangesTest, APlayedGameLoadsIntoAProgramThatHasNotPlayed) {
    const auto waiting = [] {
        int n = 0;
        for (int st = 0; st < Station::size(); st++)
            n += Station::getWaitingNum(st);
        return n;
    };
    for (int k = 0; k < 200 && waiting() == 0; k++)
        mc->nextFrame(433000 / 8, true);
    const int before = waiting();
    ASSERT_GT(before, 0);
    ASSERT_TRUE(mc->saveGame(0));
    MainCanvasRail::resetRail(); // the track and station stores of a fresh program
    ASSERT_TRUE(mc->loadGame(1, 0));
    EXPECT_EQ(waiting(), before);
}

// A refused file changes nothing of the game being played, whatever part of it is wrong.
TEST_F(LoadRangesTest, ARefusedFileLeavesThePlayedGameAsItWas) {
    host.runDays(1); // the game on screen is not the one in the file
    const uint64_t sum = stateChecksum(*mc);
    const int64_t cash = mc->m_la[kCash], clockNow = mc->m_la[kClock];
    struct Case {
        const char* what;
        Edit edit;
    };
    const Case cases[] = {
        {"a clock of -1", clock(-1)},
        {"a clock far before 1970", clock(-7808400000 * 1000)},
        {"the least clock", clock(kI64Min)},
        {"the greatest clock", clock(kI64Max)},
        {"just past the clock's end", clock(words::kClockMax + 1)},
        {"game speed 0", [](SaveImage& i) { sba(i, kGameSpeed) = 0; }},
        {"game speed 17", [](SaveImage& i) { sba(i, kGameSpeed) = 17; }},
        {"time scale -1", [](SaveImage& i) { sba(i, kTimeScale) = -1; }},
        {"time scale 7", [](SaveImage& i) { sba(i, kTimeScale) = 7; }},
        {"time scale -128", [](SaveImage& i) { sba(i, kTimeScale) = -128; }},
        {"costs owed of -1", [](SaveImage& i) { la(i, kRunningCostOwed) = -1; }},
        {"costs owed of a whole unit", [](SaveImage& i) { la(i, kRunningCostOwed) = 300000; }},
        {"the greatest costs owed", [](SaveImage& i) { la(i, kRunningCostOwed) = kI64Max; }},
        {"a negative income counter", [](SaveImage& i) { sdwa(i, kIncomeDay) = -1; }},
        {"a negative expense counter",
         [](SaveImage& i) { sdwa(i, kExpensePrevYear) = std::numeric_limits<int32_t>::min(); }},
        {"a last arrival before 1970", allTrains(SaveImage::TRAIN_LAST_MS, -1)},
        {"a last arrival past the clock's end",
         allTrains(SaveImage::TRAIN_LAST_MS, words::kClockMax + 1)},
        {"track far off the terrain", track(2000000000, 100)},
        {"track just past the terrain's far edge", track(256 * 100 + 1, 100)},
        {"track before the terrain", track(100, -1)},
        {"a platform piece off the terrain",
         [](SaveImage& i) {
             ASSERT_TRUE(movePoint(i, SaveImage::FOBUILD_FO, SaveImage::FOBUILD_FY,
                                   SaveImage::FOBUILD_FX, -400, 500));
         }},
        {"a track node off the terrain",
         [](SaveImage& i) {
             ASSERT_TRUE(movePoint(i, SaveImage::ANTENNA_T, SaveImage::ANTENNA_Y,
                                   SaveImage::ANTENNA_X, 500, 1 << 30));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeEdited(saved, c.edit);
        EXPECT_FALSE(mc->loadGame(1, 0));
        EXPECT_EQ(stateChecksum(*mc), sum);
        EXPECT_EQ(mc->m_la[kCash], cash);
        EXPECT_EQ(mc->m_la[kClock], clockNow);
    }
    // The same file as saved still loads.
    writeFile("savedata_256.bin", saved);
    EXPECT_TRUE(mc->loadGame(1, 0));
    EXPECT_NE(stateChecksum(*mc), sum);
}

// The viewer sets any time a game can reach, and only such; the step then runs and ends.
TEST_F(LoadRangesTest, ViewerTimesOnlyWithinTheClocksRangeAndTheStepRunsOnThem) {
    const int64_t start = mc->m_la[kClock];
    const std::vector<std::string> refused = {"-1", "-9223372036854775808", "9223372036854775807",
                                              std::to_string(words::kClockMax + 1)};
    for (const std::string& t : refused) {
        SCOPED_TRACE(t);
        host.copyData("t=" + t);
        EXPECT_EQ(mc->m_la[kClock], start) << "ignored";
    }
    struct Case {
        int64_t t, moves;
    };
    for (const Case c : {Case{0, kDay}, Case{3, kDay}, Case{7808400005, kDay},
                         Case{words::kClockMax - kDay - 5, kDay}, Case{words::kClockMax, 0}}) {
        SCOPED_TRACE(c.t);
        host.copyData("t=" + std::to_string(c.t));
        ASSERT_EQ(mc->m_la[kClock], c.t);
        EXPECT_EQ(stepADay(), c.moves);
    }
}

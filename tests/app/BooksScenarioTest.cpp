// The company's books through the controller: a loop with two trains following each other
// through signals and a junction, a shuttle, two stations, built with the construction
// commands on a generated town; a week of service, the first month's end, the fiscal year's
// end with its tax, the tax payment after May, and a bankruptcy.
#include "app/HeadlessHost.h"
#include "app/Host.h"
#include "app/MainCanvas.h"
#include "rail/Bunki.h"
#include "rail/FoBuild.h"
#include "rail/Form.h"
#include "rail/Heisoku.h"
#include "rail/Rail.h"
#include "rail/StBuild.h"
#include "rail/Station.h"
#include "runtime/MainCanvasMath.h"
#include "runtime/Sub.h"
#include "trains/Train.h"
#include "trains/Train_rs.h"
#include "ui/PkW_Text.h"
#include "ui/PkWnd.h"
#include "world/Map.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

constexpr int kEnter = 28, kDown = 256 + 0x50;
constexpr int32_t kDayMs = 86400000;
constexpr int64_t kHourMs = 3600000, kSlotMs = 600000;
constexpr int64_t kCostUnit = 300000;        // running costs and train incomes per money unit
constexpr int64_t kStationBuilding = 300000; // price of a station building
constexpr int kBoughtYM = 15;                // April of year 1, when everything was bought

// Game clock at 00:00 of a Gregorian date.
int64_t midnight(int y, int m, int d) {
    y -= m <= 2;
    const int64_t era = y / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return (era * 146097 + doe - 719468) * 86400000;
}

// Straight-line book value after `months`, over `years`, in 32-bit arithmetic.
int64_t bookValue(int64_t cost, int years, int months) {
    const int32_t c = static_cast<int32_t>(cost);
    return months <= years * 12 ? c - c * months / (years * 12) : 0;
}

size_t at(int n) {
    return static_cast<size_t>(n);
}

class BooksScenarioTest : public ::testing::Test {
protected:
    TempDir dir;
    HeadlessHost host;
    MainCanvas* mc = nullptr;

    int32_t gz = 0; // the ground height: the generated town is flat
    int32_t s1 = -1, s2 = -1;
    int32_t foMain = -1, foSiding = -1, foFar = -1, foShuttleA = -1, foShuttleB = -1;
    int32_t junction = -1;
    int l1 = -1, l2 = -1, sh = -1;
    std::vector<int64_t> carPrices;    // one per car of every train
    std::vector<int64_t> stationItems; // cost of every platform piece and station building
    int64_t upkeep = 0;                // per day

    void SetUp() override {
        MainCanvas::m_b2IME = 0;
        // The same town whatever ran before.
        Sub::reset();
        MainCanvasMath::RND_reset();
        host.start(768, 432);
        host.runMs(50);
        mc = g_mcp;
        ASSERT_NE(mc, nullptr);
        // 始めから → フリーモード → 10 m → 256² → 1/32
        for (int key : {kEnter, kDown, kEnter, kEnter, kEnter, kEnter}) {
            host.keyDown(key);
            host.runMs(30);
            host.keyUp(key);
            host.runMs(30);
        }
        host.runMs(50);
        ASSERT_EQ(mc->m_iState, 15);
        ASSERT_EQ(mc->getYM(), kBoughtYM);
    }

    int64_t& clock() { return mc->m_la[kClock]; }
    int64_t cash() { return mc->m_la[kCash]; }

    // Runs the world up to instant t the way the headless day runner does: long steps without
    // waiting for the screen, each cut at the two-hour boundaries.
    void runTo(int64_t t) {
        while (clock() < t) {
            ASSERT_EQ(mc->m_sba[kPause], 0) << "paused at " << clock();
            if (mc->nextFrame((t - clock()) / 8, true) > 0) continue;
            WndProc(&host, Msg::Paint, 0, 0); // a pending repaint holds the step
            ASSERT_GT(mc->nextFrame((t - clock()) / 8, true), 0) << "stuck at " << clock();
        }
        ASSERT_EQ(clock(), t);
    }

    void lay(int32_t y0, int32_t x0, int32_t y1, int32_t x1) {
        ASSERT_GE(mc->addRail(0, 24, gz, y0, x0, gz, y1, x1), 0)
            << y0 << "," << x0 << " - " << y1 << "," << x1;
    }
    void signal(int32_t y, int32_t x) {
        const int64_t before = cash();
        mc->setSignal({gz, y, x}, CmdMode::Execute);
        ASSERT_EQ(before - cash(), MainCanvasBuild::kSignalCost) << y << "," << x;
    }
    // A platform piece between two points; its platform.
    int32_t platform(int32_t y0, int32_t x0, int32_t y1, int32_t x1) {
        const int64_t before = cash(), book = mc->m_la[kStationBook];
        const PieceFound r = mc->buildPiece({false, gz, y0, x0, y1, x1}, CmdMode::Execute);
        if (!r.ok) return -1;
        const int32_t k = r.made;
        EXPECT_EQ(before - cash(), mc->m_la[kStationBook] - book);
        stationItems.push_back(before - cash());
        return FoBuild::m_fo[at(k)];
    }
    // A station building on a cell, joining station st.
    void building(int my, int mx, int32_t st) {
        const int64_t before = cash(), land = mc->m_la[kLandValue];
        ASSERT_TRUE(mc->buildStation({my, mx}, CmdMode::Execute).ok) << my << "," << mx;
        EXPECT_EQ(StBuild::searchStIndex(my, mx), st);
        EXPECT_EQ(before - cash(), kStationBuilding + mc->m_la[kLandValue] - land);
        stationItems.push_back(kStationBuilding);
    }
    int buy(int type, int cars, int position) {
        static const int64_t kPrice[5] = {35000, 40000, 50000, 70000, 200000};
        const int64_t before = cash(), assets = mc->m_lAssetsT;
        EXPECT_TRUE(mc->buyTrain_main({type, cars, position}, CmdMode::Execute).ok);
        EXPECT_EQ(before - cash(), kPrice[type] * cars);
        EXPECT_EQ(mc->m_lAssetsT - assets, kPrice[type] * cars);
        for (int c = 0; c < cars; c++)
            carPrices.push_back(kPrice[type]);
        return Train::toIndex(position);
    }
    static void slots(int32_t fo, int (*kind)(int)) {
        for (int s = 0; s < Form::SLOTS; s++)
            Form::m_DD[at(fo) * Form::SLOTS + at(s)] = static_cast<int8_t>(kind(s));
    }

    int64_t trainsValue(int ym) const {
        int64_t v = 0;
        for (int64_t p : carPrices)
            v += bookValue(p, 13, ym - kBoughtYM);
        return v;
    }
    int64_t stationsValue(int ym) const {
        int64_t v = 0;
        for (int64_t c : stationItems)
            v += bookValue(c, 40, ym - kBoughtYM);
        return v;
    }

    // The loop, run anticlockwise: east along y 5000 with a passing track at station 1, west
    // along y 13000 through station 2; a shuttle between the two stations inside it.
    void build() {
        gz = static_cast<int32_t>(Map::getZ_RYX(5000, 4000));
        for (auto [y, x] : std::vector<std::pair<int32_t, int32_t>>{
                 {5000, 20000}, {13000, 2000}, {9000, 10500}, {4800, 10000}})
            ASSERT_EQ(static_cast<int32_t>(Map::getZ_RYX(y, x)), gz);
        // Enough for the trains; the platforms and buildings are then paid on credit.
        mc->setFund(2000000);
        l1 = buy(3, 2, 0);
        l2 = buy(3, 2, 1);
        sh = buy(1, 2, 2);

        const std::vector<std::pair<int32_t, int32_t>> ring = {
            {5000, 4000},   {5000, 18000}, {7000, 20000}, {11000, 20000},
            {13000, 18000}, {13000, 4000}, {11000, 2000}, {7000, 2000}};
        for (size_t k = 0; k < ring.size(); k++)
            lay(ring[k].first, ring[k].second, ring[(k + 1) % ring.size()].first,
                ring[(k + 1) % ring.size()].second);
        lay(5000, 6000, 4800, 6200);
        lay(4800, 6200, 4800, 15800);
        lay(4800, 15800, 5000, 16000);
        lay(5200, 10500, 12800, 10500); // the shuttle, buffer stop to buffer stop
        if (HasFatalFailure()) return;
        for (auto [y, x] : std::vector<std::pair<int32_t, int32_t>>{
                 {5000, 18000}, {11000, 20000}, {13000, 4000}, {7000, 2000}, {4800, 8000}})
            signal(y, x);
        if (HasFatalFailure()) return;

        foMain = platform(5000, 9000, 5000, 12000);
        foSiding = platform(4800, 9000, 4800, 12000);
        foFar = platform(13000, 12000, 13000, 9000);
        foShuttleA = platform(5200, 10500, 6700, 10500);
        foShuttleB = platform(11300, 10500, 12800, 10500);
        for (int32_t fo : {foMain, foSiding, foFar, foShuttleA, foShuttleB})
            ASSERT_GE(fo, 0);
        s1 = Form::getSt(foMain);
        s2 = Form::getSt(foFar);
        ASSERT_NE(s1, s2);
        // Pieces beside each other make one station.
        EXPECT_EQ(Form::getSt(foSiding), s1);
        EXPECT_EQ(Form::getSt(foShuttleA), s1);
        EXPECT_EQ(Form::getSt(foShuttleB), s2);
        ASSERT_TRUE(Rail::isStopForm(foShuttleA));
        ASSERT_TRUE(Rail::isStopForm(foShuttleB));
        building(46, 100, s1);
        building(131, 100, s2);
        if (HasFatalFailure()) return;
        ASSERT_EQ(Station::countNoYard(), 2);
        ASSERT_EQ(Station::countYard(), 0);
        ASSERT_EQ(StBuild::count(), 2);
        upkeep = 20 * 2 + 30 * 2;

        slots(foMain, [](int) { return 8; });                 // leave at the end of the slot
        slots(foSiding, [](int) { return 3; });               // five minutes
        slots(foFar, [](int) { return 2; });                  // fifteen seconds
        auto half = [](int s) { return s % 3 == 2 ? 8 : 0; }; // every half hour
        slots(foShuttleA, half);
        slots(foShuttleB, half);
        junction = Bunki::searchIndex(gz, 5000, 6000);
        ASSERT_GE(junction, 0);
        for (int s = 0; s < Form::SLOTS; s++)
            Bunki::setDia(junction, s, s, (s / 3) % 2); // half an hour each way

        ASSERT_TRUE(Train::setRail(l1, gz, 13000, 15000, 0, -1));
        ASSERT_TRUE(Train::setRail(l2, gz, 9000, 2000, -1, 0));
        ASSERT_TRUE(Train::setRail(sh, gz, 9000, 10500, 1, 0));
        ASSERT_LT(cash(), 0) << "the month's end is to charge interest";
    }

    // Centre of the train against the centre of its platform, in R.
    static void expectCentred(int ti) {
        const int32_t fo = Train::m_NF[at(ti)];
        const std::vector<int32_t> e = Form::getRZYX(fo);
        ASSERT_EQ(e.size(), 6u);
        Train_rs::renewRZYX(Train::m_rs[at(ti)]);
        const int last = Train::m_rc[at(ti)] * 2 - 1;
        const int32_t cy = (Train::getRY(ti, 0) + Train::getRY(ti, last)) / 2;
        const int32_t cx = (Train::getRX(ti, 0) + Train::getRX(ti, last)) / 2;
        EXPECT_NEAR(cy, (e[1] + e[4]) / 2, 1) << "train " << ti;
        EXPECT_NEAR(cx, (e[2] + e[5]) / 2, 1) << "train " << ti;
    }

    int64_t trainIncomeYear() const {
        int64_t s = 0;
        for (int ti : {l1, l2, sh})
            s += Train::m_IncomeY[at(ti)];
        return s;
    }
};

} // namespace

TEST_F(BooksScenarioTest, AWeekAMonthAndAFiscalYear) {
    build();
    if (HasFatalFailure()) return;
    const std::vector<int> trains = {l1, l2, sh};

    // What the books hold once the railway stands.
    const int64_t track0 = mc->m_la[kStructureBook];
    const int64_t losses0 = mc->m_la[kDeductibleLoss], revenue0 = mc->m_la[kTaxableIncome];
    const int64_t costs0 = mc->getAccount(kExpenseYear), income0 = mc->getAccount(kIncomeYear);
    const int64_t cash0 = cash(), owed0 = mc->m_la[kRunningCostOwed];
    const int64_t trainIncome0 = trainIncomeYear();
    EXPECT_EQ(mc->m_la[kStationBook], stationsValue(kBoughtYM));
    EXPECT_EQ(mc->m_lAssetsT, trainsValue(kBoughtYM));

    // ---- a week of service, looked at every ten game seconds ----
    const int64_t start = clock(), weekEnd = start + Train::WEEK_MS;
    std::set<int32_t> stoppedAt;
    std::vector<bool> wasStopped(3, false);
    int stops = 0;
    while (clock() < weekEnd) {
        const int64_t units = std::min<int64_t>(1250, (weekEnd - clock()) / 8);
        ASSERT_EQ(mc->nextFrame(units, true), units);
        for (size_t k = 0; k < trains.size(); k++) {
            const int ti = trains[k];
            ASSERT_TRUE(Train::isArrange(ti));
            // Every point's section is held by its own train: no section is shared.
            for (int32_t c : Train_rs::getAllRS(Train::m_rs[at(ti)]))
                for (size_t p = at(c) * 2; p < at(c) * 2 + 2; p++)
                    ASSERT_EQ(Heisoku::getTI(Rail::getHS(Train_rs::m_ari[p])), ti)
                        << "train " << ti << " at " << clock();
            const bool stopped = Train::isStopStation(ti);
            if (stopped && !wasStopped[k]) {
                expectCentred(ti);
                stoppedAt.insert(Train::m_NF[at(ti)]);
                stops++;
            }
            wasStopped[k] = stopped;
        }
    }
    EXPECT_GT(stops, 100);
    EXPECT_EQ(stoppedAt, (std::set<int32_t>{foMain, foSiding, foFar, foShuttleA, foShuttleB}))
        << "both ways through the junction";

    // The records: arrivals, and departures by the slots.
    int onSlot = 0;
    int64_t standing = 0;
    for (int ti : trains) {
        const int n = Train::getDiaSize(ti);
        EXPECT_GT(n, 3) << "train " << ti;
        for (int i = 0; i < n; i++) {
            const int32_t fo = Train::getDiaFo(ti, i);
            const int32_t ar = Train::getDiaAr(ti, i), le = Train::getDiaLe(ti, i);
            if (ar < 0 || le < 0) continue;
            // The first stop of a closed record keeps the arrival that closed it, days after
            // the departure it repeats: only the time of day counts.
            const int32_t dwell = ((le - ar) % kDayMs + kDayMs) % kDayMs;
            standing += dwell;
            EXPECT_GE(dwell, 15000) << "train " << ti << " stop " << i;
            // A train that reaches a platform in a later slot than the one it found it in is
            // already late and leaves after the shortest stop.
            if (fo == foMain) {
                EXPECT_TRUE(le % kSlotMs == 0 || dwell == 15000) << le << " " << dwell;
                onSlot += le % kSlotMs == 0;
            } else if (fo == foFar) {
                EXPECT_EQ(dwell, 15000)
                    << "train " << ti << " stop " << i << " of " << n << " ar " << ar << " le "
                    << le << " idx " << Train::getDiaIdx(ti) << " service " << Train::isService(ti);
            } else if (fo == foSiding) {
                EXPECT_EQ(dwell, 300000);
            } else {
                EXPECT_TRUE(le % (3 * kSlotMs) == 0 || dwell == 15000) << le << " " << dwell;
                onSlot += le % (3 * kSlotMs) == 0;
            }
        }
    }
    EXPECT_GT(onSlot, 10);
    for (int ti : trains)
        EXPECT_TRUE(Train::isService(ti)) << "train " << ti << " repeats its week";

    // The week's books: seven days' upkeep and the running costs, nothing else.
    const int64_t costs = mc->getAccount(kExpenseYear) - costs0;
    const int64_t fares = mc->m_la[kTaxableIncome] - revenue0;
    const int64_t running = costs - 7 * upkeep;
    EXPECT_EQ(mc->getAccount(kIncomeYear) - income0, fares);
    EXPECT_EQ(cash() - cash0, fares - costs);
    EXPECT_EQ(mc->m_la[kDeductibleLoss] - losses0, costs);
    // The trains' own ledgers carry the fares less the running costs, in the finer unit.
    const int64_t accrued = fares * kCostUnit - (trainIncomeYear() - trainIncome0);
    EXPECT_EQ(running * kCostUnit, owed0 + accrued - mc->m_la[kRunningCostOwed]);
    EXPECT_LT(mc->m_la[kRunningCostOwed], kCostUnit);
    // Standing costs one unit a game millisecond, and the trains also ran.
    EXPECT_GT(accrued, standing);

    // ---- the first month's end ----
    runTo(midnight(1970, 5, 1));
    const int64_t depreciation =
        trainsValue(15) - trainsValue(16) + stationsValue(15) - stationsValue(16);
    EXPECT_EQ(mc->m_lAssetsT, trainsValue(16));
    EXPECT_EQ(mc->m_la[kStationBook], stationsValue(16));
    EXPECT_EQ(mc->m_la[kTrainBookLast], trainsValue(16));
    EXPECT_EQ(mc->m_la[kStationBookLast], stationsValue(16));
    // Company land follows the land values of its blocks: the closing takes it as it stands.
    EXPECT_EQ(mc->m_la[kLandValueLast], mc->m_la[kLandValue]);
    EXPECT_EQ(mc->m_la[kStructureBookLast], track0);
    // The new month has paid only the interest, the new day the upkeep and the interest.
    const int64_t interest = mc->getAccount(kExpenseMonth);
    const int64_t debt = cash() + interest; // the cash the interest was taken on
    ASSERT_LT(debt, 0);
    EXPECT_EQ(interest, -(debt / 100));
    EXPECT_GT(interest, 0);
    EXPECT_EQ(mc->getAccount(kExpenseDay), upkeep + interest);
    EXPECT_EQ(mc->m_la[kDeductibleLoss] - losses0,
              mc->getAccount(kExpenseYear) - costs0 + depreciation);

    // ---- the fiscal year's end, crossed at speed 16 ----
    const int64_t yearEnd = midnight(1971, 4, 1);
    runTo(yearEnd - kHourMs);
    EXPECT_LT(mc->m_iCapitalState, 4);
    mc->m_sba[kGameSpeed] = 16;
    mc->m_iNextCount = 0;
    for (int ms = 0; ms < 1000 && clock() < yearEnd; ms++)
        host.runMs(1);
    // One frame asks for 65536 units, 524 s: the one that reaches midnight stops there.
    ASSERT_EQ(clock(), yearEnd);
    EXPECT_TRUE(mc->m_bCStatus);
    EXPECT_EQ(mc->m_iAccountWait, 20000);
    EXPECT_EQ(mc->m_iBeforeMonth, 4);
    EXPECT_EQ(mc->m_iBeforeDay, 1);

    const int64_t land = mc->m_la[kLandValue];
    EXPECT_EQ(mc->m_la[kLandValueLast], land);
    const int64_t assets = trainsValue(27) + stationsValue(27) + land + track0;
    EXPECT_EQ(MainCanvasEconomy::getAssets(), assets);
    EXPECT_EQ(mc->m_la[kTrainBookLast], trainsValue(27));
    EXPECT_EQ(mc->m_la[kStationBookLast], stationsValue(27));
    const int64_t yearRevenue = revenue0 + mc->getAccount(kIncomePrevYear) - income0;
    const int64_t yearLosses = losses0 + mc->getAccount(kExpensePrevYear) - costs0 +
                               trainsValue(15) - trainsValue(27) + stationsValue(15) -
                               stationsValue(27);
    const int64_t tax =
        assets * 14 / 1000 + std::max<int64_t>(0, yearRevenue - yearLosses) * 4 / 10;
    EXPECT_EQ(mc->m_la[kTax], tax);
    EXPECT_EQ(mc->m_la[kTaxableIncome], 0);
    EXPECT_EQ(mc->m_la[kDeductibleLoss], 0);
    EXPECT_EQ(mc->getAccount(kIncomeYear), 0);
    EXPECT_EQ(mc->getAccount(kExpenseYear), 0);
    EXPECT_NE(mc->m_iCapitalState, 5);
    // At speed 16 the year-end panels go at once.
    host.runMs(40);
    EXPECT_FALSE(mc->m_bCStatus);
    EXPECT_FALSE(mc->m_bAccount);
    mc->m_sba[kGameSpeed] = 8;

    // ---- May's end: the tax is paid, once ----
    runTo(midnight(1971, 6, 1));
    const int64_t paid = mc->getAccount(kExpenseMonth); // the tax and the interest
    const int64_t before = cash() + paid;
    EXPECT_EQ(paid - tax, before < 0 ? -(before / 100) : 0);
    EXPECT_EQ(mc->getAccount(kExpenseDay), upkeep + paid);
    runTo(midnight(1971, 7, 1));
    const int64_t june = mc->getAccount(kExpenseMonth);
    EXPECT_EQ(june, cash() + june < 0 ? -((cash() + june) / 100) : 0);
    EXPECT_EQ(mc->m_la[kTax], tax);
}

TEST_F(BooksScenarioTest, InsolventWithALossAtTheYearsEndTheWorldStops) {
    // The first year passes in one jump: only its end matters here.
    const int64_t yearEnd = midnight(1971, 4, 1);
    clock() = yearEnd - 2 * kHourMs;
    mc->putDT();
    mc->setFund(-5000000); // no assets at all
    ASSERT_EQ(mc->m_iCapitalState, 4);
    EXPECT_TRUE(PkW_Text::m_sa[PkWnd::getText(mc->m_iWndMsg, 0)] == J_String("債務超過！！！"));
    mc->m_sba[kGameSpeed] = 16;
    mc->m_iNextCount = 0;
    for (int ms = 0; ms < 1000 && clock() < yearEnd; ms++)
        host.runMs(1);
    ASSERT_EQ(clock(), yearEnd);
    EXPECT_EQ(mc->m_la[kTax], 0); // nothing to tax: no assets, a loss
    EXPECT_EQ(mc->m_iCapitalState, 5);

    // The next step announces it, and from then on nothing moves.
    host.runMs(20);
    EXPECT_EQ(mc->m_iCapitalState, 6);
    EXPECT_TRUE(PkW_Text::m_sa[PkWnd::getText(mc->m_iWndMsg, 0)] == J_String("倒産しました"));
    EXPECT_EQ(mc->m_iMsgWait, -1);
    const int64_t stopped = clock(), money = cash();
    host.runMs(2000);
    EXPECT_EQ(clock(), stopped);
    EXPECT_EQ(mc->nextFrame(900000, true), 0);
    mc->MainCanvasEconomy::addFund(10000000); // even money does not bring it back
    EXPECT_EQ(mc->m_iCapitalState, 6);
    EXPECT_EQ(mc->nextFrame(900000, true), 0);
    EXPECT_EQ(clock(), stopped);
    EXPECT_EQ(cash(), money + 10000000);

    // Once the message is read, the game ends on the title.
    EXPECT_EQ(mc->m_iState, 15);
    host.keyDown(kEnter);
    host.runMs(30);
    host.keyUp(kEnter);
    host.runMs(30);
    EXPECT_EQ(mc->m_iState, 2);
    EXPECT_EQ(mc->m_iMsgWait, 0);
}

// After a stall the frames owe time back: their steps move nothing, but the clock panels and
// closings still follow the clock, and a bankruptcy is still announced.
TEST_F(BooksScenarioTest, AFrameInArrearsOnlyUpdatesTheClock) {
    WndProc(&host, Msg::Paint, 0, 0);
    const int64_t t = midnight(1970, 4, 2) + 5 * kHourMs;
    clock() = t; // a step has just passed midnight without its clock update
    mc->m_iNextCount = -1000;
    mc->callNextFrame(16);
    EXPECT_EQ(clock(), t);
    EXPECT_EQ(mc->m_iNextCount, -998);
    EXPECT_TRUE(PkW_Text::m_sa[PkWnd::getText(mc->m_iWndDate, 0)] == J_String(" 1年 4月 2日"));
    EXPECT_EQ(mc->m_iBeforeDay, 2);
    mc->m_iCapitalState = 5;
    mc->callNextFrame(16);
    EXPECT_EQ(mc->m_iCapitalState, 6);
    EXPECT_EQ(clock(), t);
}

// What a frame owes the simulation, by game speed and frame length, and how a stall is paid
// back.
TEST_F(BooksScenarioTest, FramesTurnRealTimeIntoGameTime) {
    struct Case {
        int speed, ms;
        int64_t gameMs;
        int countAfter;
    };
    const Case cases[] = {
        {8, 16, 2048, 0},        // 2 units × 128
        {8, 7, 0, 0},            // a forced frame: its milliseconds are not owed
        {1, 16, 16, 0},          // 2 units × 1
        {16, 16, 524288, 0},     // 2 units × 32768
        {8, 1100, 131072, -128}, // 137 units capped at 128; the step is owed back
    };
    for (const Case& c : cases) {
        WndProc(&host, Msg::Paint, 0, 0);
        mc->m_sba[kGameSpeed] = static_cast<int8_t>(c.speed);
        mc->m_iNextCount = 0;
        const int64_t t0 = clock();
        mc->callNextFrame(c.ms);
        EXPECT_EQ(clock() - t0, c.gameMs) << "speed " << c.speed << ", " << c.ms << " ms";
        EXPECT_EQ(mc->m_iNextCount, c.countAfter) << "speed " << c.speed << ", " << c.ms << " ms";
    }
    // The 1024 ms beyond the cap: the next 64 frames stand still, then the game runs again.
    const int64_t t0 = clock();
    for (int k = 0; k < 64; k++)
        mc->callNextFrame(16);
    EXPECT_EQ(clock(), t0);
    mc->callNextFrame(16);
    EXPECT_EQ(clock() - t0, 2048);
}

// The two-hourly work is given the hour at which the last piece of the step began: 9 for the
// first period of a game, the even hour when one step covers the period, the odd hour before
// the boundary when play frames cut it into small pieces.
TEST_F(BooksScenarioTest, ThePeriodHourFollowsHowTheStepWasCut) {
    const int64_t day = midnight(1970, 4, 1);
    ASSERT_LT(clock(), day + 10 * kHourMs);
    mc->m_iLastPeriodHour = -1;
    WndProc(&host, Msg::Paint, 0, 0);
    mc->nextFrame((day + 10 * kHourMs - clock()) / 8, true);
    ASSERT_EQ(clock(), day + 10 * kHourMs);
    EXPECT_EQ(mc->m_iLastPeriodHour, 9);
    WndProc(&host, Msg::Paint, 0, 0);
    mc->nextFrame(2 * kHourMs / 8, true);
    ASSERT_EQ(clock(), day + 12 * kHourMs);
    EXPECT_EQ(mc->m_iLastPeriodHour, 10);
    mc->m_sba[kGameSpeed] = 16; // 32768 units a frame: about 36 seconds of play to 14:00
    for (int f = 0; f < 4000 && clock() < day + 14 * kHourMs; f++) {
        WndProc(&host, Msg::Paint, 0, 0);
        mc->m_iNextCount = 0;
        mc->callNextFrame(16);
    }
    ASSERT_GE(clock(), day + 14 * kHourMs);
    EXPECT_EQ(mc->m_iLastPeriodHour, 13);
}

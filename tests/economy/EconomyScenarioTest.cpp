#include "tests/economy/EconomyFixture.h"

namespace {

using EconomyScenarioTest = EconomyTest;

constexpr int32_t kHour = 3600000, kDay = 86400000;

// A company on the rail fixture's line with two stations buys three trains, places and names
// them, runs one between the stations until its record closes, sells another, trades land and
// closes a month; every figure is worked out by hand.
TEST_F(EconomyScenarioTest, ThreeTrainsALandDealAndAMonthEnd) {
    layLine();
    const int32_t stA = platform(6000, 7000), stB = platform(14000, 15000);
    ASSERT_GE(stA, 0);
    ASSERT_GE(stB, 0);
    ASSERT_NE(stA, stB);
    const int32_t foA = Form::searchIndex(0, kLineY, 6500),
                  foB = Form::searchIndex(0, kLineY, 14500);
    ASSERT_GE(foA, 0);
    ASSERT_GE(foB, 0);
    la[kStationBook] = 2 * 100000; // two platforms of 100 m, as their construction booked them
    e.setFund(1000000);

    // Three types, three lengths: 2 x 35,000 + 3 x 50,000 + 1 x 200,000.
    ASSERT_TRUE(e.buyTrain_main({0, 2, 0}, CmdMode::Execute).ok);
    ASSERT_TRUE(e.buyTrain_main({2, 3, 1}, CmdMode::Execute).ok);
    ASSERT_TRUE(e.buyTrain_main({4, 1, 2}, CmdMode::Execute).ok);
    const int t0 = Train::toIndex(0), t1 = Train::toIndex(1), t2 = Train::toIndex(2);
    EXPECT_EQ(la[kCash], 580000);
    EXPECT_EQ(e.m_lAssetsT, 420000);

    // Placed one per section, 500 each; a train may not join another in its section.
    ASSERT_TRUE(e.placeTrain({t0, 0, kLineY, 4000, 0, 1}, CmdMode::Execute).ok);
    ASSERT_TRUE(e.placeTrain({t1, 0, kLineY, 10000, 0, 1}, CmdMode::Execute).ok);
    const CommandResult joined = e.placeTrain({t2, 0, kLineY, 12000, 0, -1}, CmdMode::Execute);
    EXPECT_FALSE(joined.ok);
    EXPECT_EQ(J_String(joined.msg), J_String("配置できません"));
    ASSERT_TRUE(e.placeTrain({t2, 0, kLineY, 17500, 0, -1}, CmdMode::Execute).ok);
    EXPECT_EQ(la[kCash], 578500);

    Train::setName(t0, "こだま");
    Train::setName(t1, "ひかり");
    Train::setName(t2, "のぞみ");
    EXPECT_EQ(Train::getNameFromNo(2, 8), J_String("のぞみ  "));

    // Train 0 shuttles A - B at the same times two days running: in service after that.
    auto stop = [&](int64_t arrive, int fo) {
        la[kClock] = arrive;
        Train::arrive(t0, static_cast<int32_t>(arrive % Train::WEEK_MS), fo);
        Train::leave(t0, static_cast<int32_t>((arrive + 600000) % Train::WEEK_MS));
    };
    for (int day = 0; day < 2; day++) {
        stop(day * int64_t{kDay} + 10 * kHour, foA);
        stop(day * int64_t{kDay} + 11 * kHour, foB);
    }
    EXPECT_TRUE(Train::isService(t0));
    EXPECT_EQ(Train::getDiaSize(t0), 2);
    EXPECT_TRUE(Train::isConnect(stA, stB));
    EXPECT_EQ(Train::searchRoute(stA, stB), (std::vector<int32_t>{stA | 16384, stB | 16384}));

    // Sold within its month: 80 % of 150,000 back, 30,000 written off; its cars are free.
    e.sellTrain({t1}, CmdMode::Execute);
    EXPECT_EQ(la[kCash], 698500);
    EXPECT_EQ(e.m_lAssetsT, 270000);
    EXPECT_EQ(la[kDeductibleLoss], 30000);
    EXPECT_EQ(Train_rs::count(), 3);
    EXPECT_EQ(Heisoku::getTI_ri(Rail::getRB_rzyxwv(0, kLineY, 10000, 0, 1)), -1);

    // Four vacant meshes at land value 0 (64 each) bought, one sold again (60 back).
    for (int my : {100, 101})
        for (int mx : {100, 101})
            W::setMapTyp(my, mx, Map::TYP_VACANT);
    e.buyLand({100, 100, 101, 101}, CmdMode::Execute);
    e.sellLand({100, 100, 100, 100}, CmdMode::Execute);
    EXPECT_EQ(la[kCash], 698500 - 256 + 60);
    EXPECT_EQ(la[kLandValue], 192);
    EXPECT_EQ(la[kDeductibleLoss], 30004);

    // The month's end: trains 448 + 1,282, platforms 2 x 208.
    e.closeMonth(15);
    EXPECT_EQ(e.m_lAssetsT, 270000 - 448 - 1282);
    EXPECT_EQ(la[kTrainBookLast], 268270);
    EXPECT_EQ(la[kStationBookLast], 199584);
    EXPECT_EQ(la[kLandValueLast], 192);
    EXPECT_EQ(la[kStructureBookLast], 0);
    EXPECT_EQ(MainCanvasEconomy::getAssets(), 468046);
    EXPECT_EQ(la[kDeductibleLoss], 30004 + 448 + 1282 + 416);
    EXPECT_EQ(sdwa[kIncomePrevMonth], 120060);
    EXPECT_EQ(sdwa[kExpensePrevMonth], 420000 + 1500 + 256);
    EXPECT_EQ(sdwa[kIncomeMonth], 0);
    EXPECT_EQ(la[kCash], 698304);
    EXPECT_EQ(MainCanvasEconomy::getEquityRatio(), 100);
    EXPECT_EQ(e.m_iCapitalState, 0);

    // Spending into debt: (468,046 - 201,696) x 100 / 468,046 = 56 %, then 14 %.
    e.addFund(-900000);
    EXPECT_EQ(MainCanvasEconomy::getEquityRatio(), 56);
    EXPECT_EQ(e.m_iCapitalState, 0);
    e.addFund(-200000);
    EXPECT_EQ(la[kCash], -401696);
    EXPECT_EQ(MainCanvasEconomy::getEquityRatio(), 14);
    EXPECT_EQ(e.m_iCapitalState, 2);
    EXPECT_EQ(e.lastMsg(), J_String("自己資本比率20%未満"));
    EXPECT_EQ(e.fundItem(1), fundText(-401696));
    EXPECT_EQ(e.fundItem(3), fundText(468046));
    EXPECT_EQ(sdwa[kExpenseMonth], 1100000);
    EXPECT_EQ(sdwa[kExpenseDay], 420000 + 1500 + 256 + 1100000);
    EXPECT_EQ(sdwa[kIncomeYear], 120060);
}

} // namespace

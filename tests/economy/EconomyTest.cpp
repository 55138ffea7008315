/*
 * Checks the money model's arithmetic: bookings and their counters, spending limits, capital
 * states, taxes, stage goals, and the trade in land, trains and buildings. Tests put starting
 * values straight into the shared arrays la, sdwa and sba, call the model, then compare cash, book
 * values, counters and the messages Ledger kept. Many tests continue from the state their earlier
 * steps left, so the order of calls within a test matters. Expected amounts are written as sums
 * where that shows their origin, and divisions truncate as the model's do.
 */
#include "tests/economy/EconomyFixture.h"

#include "runtime/MsgText.h"

#include <limits>

namespace {

constexpr int32_t kI32Max = std::numeric_limits<int32_t>::max();

// A positive amount goes to the income counters and a negative one, without its sign, to the
// expense counters, for day, month and year at once.
TEST_F(EconomyTest, BookingsFeedTheCountersAndTheFundReadout) {
    e.addFund(500);
    e.addFund(-200);
    EXPECT_EQ(la[kCash], 300);
    for (int i : {kIncomeDay, kIncomeMonth, kIncomeYear})
        EXPECT_EQ(sdwa[i], 500) << i;
    for (int i : {kExpenseDay, kExpenseMonth, kExpenseYear})
        EXPECT_EQ(sdwa[i], 200) << i;
    EXPECT_EQ(e.fundItem(1), fundText(300));
    EXPECT_EQ(e.fundItem(7), fundText(300)) << "today's profit";
    EXPECT_EQ(e.fundItem(9), fundText(500));
    EXPECT_EQ(e.fundItem(11), fundText(200));
    EXPECT_EQ(e.fundColour(1), 0x2FFFFFF);
    e.addFund(-1000);
    EXPECT_EQ(e.fundItem(1), fundText(-700));
    // The colour follows the sign: cash is 300 - 1000 = -700, and the day's profit is 500 - 1200 =
    // -700 as well.
    EXPECT_EQ(e.fundColour(1), 0x2FF3333);
    EXPECT_EQ(e.fundColour(7), 0x2FF3333);
    // The month's figures when the month is chosen.
    sba[kBalancePeriod] = 1;
    sdwa[kIncomePrevMonth] = 40;
    sdwa[kExpensePrevMonth] = 90;
    // Called without an amount, setFund serves here to refresh the readout; item 5 then shows the
    // previous month's profit, 40 - 90 = -50.
    e.setFund();
    EXPECT_EQ(e.fundItem(5), fundText(-50));
    EXPECT_EQ(e.fundItem(3), fundText(0)) << "assets";
}

// The sdwa words hold 32 bits and stop at 2,147,483,647, while getAccount and the readout give the
// full value: two bookings of 2,000,000,000 make 4,000,000,000.
TEST_F(EconomyTest, CountersKeep64BitValuesAndSaturateTheirWords) {
    e.addFund(2000000000);
    e.addFund(2000000000);
    e.addFund(-3000000000LL);
    EXPECT_EQ(sdwa[kIncomeDay], kI32Max);
    EXPECT_EQ(sdwa[kExpenseYear], kI32Max);
    EXPECT_EQ(e.getAccount(kIncomeMonth), 4000000000LL);
    EXPECT_EQ(e.getAccount(kExpenseDay), 3000000000LL);
    EXPECT_EQ(e.fundItem(9), fundText(4000000000LL));
    EXPECT_EQ(e.fundItem(7), fundText(1000000000LL));
    // The day's end moves the true values.
    e.closeDay();
    EXPECT_EQ(e.getAccount(kIncomePrevDay), 4000000000LL);
    EXPECT_EQ(sdwa[kIncomePrevDay], kI32Max);
    EXPECT_EQ(sdwa[kIncomeDay], 0);
    // Closing the day leaves the month's counter running.
    EXPECT_EQ(e.getAccount(kIncomeMonth), 4000000000LL);
    // A word written from outside (a new game, a load) is the value from then on.
    sdwa[kIncomeMonth] = 0;
    sdwa[kExpenseMonth] = 77;
    e.addFund(1);
    EXPECT_EQ(e.getAccount(kIncomeMonth), 1);
    EXPECT_EQ(e.getAccount(kExpenseMonth), 77);
    // The year's word was not overwritten, so its full value survives and grows by the 1 just
    // booked.
    EXPECT_EQ(e.getAccount(kIncomeYear), 4000000001LL);
    // And the cash itself never wraps.
    la[kCash] = std::numeric_limits<int64_t>::max() - 5;
    // Five below the 64-bit maximum, a booking of 100 stops at the maximum instead of turning
    // negative.
    e.addFund(100);
    EXPECT_EQ(la[kCash], std::numeric_limits<int64_t>::max());
}

TEST_F(EconomyTest, SpendingIsLimitedByCashPlusAssetsAndDebtCostsInterest) {
    la[kCash] = 100;
    // The running land book is set along with the month-end word because closeMonth copies the
    // first over the second.
    la[kLandValue] = 1000;
    assets(0, 0, 1000, 0);
    // Cash 100 plus assets 1000 allow a cost of exactly 1100; one more is refused with a message.
    EXPECT_TRUE(e.checkCost(1100));
    EXPECT_TRUE(e.msgs.empty());
    EXPECT_FALSE(e.checkCost(1101));
    EXPECT_EQ(e.lastMsg(), J_String("資金が足りません"));
    EXPECT_EQ(e.msgs.back().second, 2000);
    e.addFund(-1100);
    EXPECT_EQ(la[kCash], -1000);
    e.closeMonth(15);
    // A month in debt costs one percent: 1000 / 100 = 10, booked as an expense and as a deductible
    // loss.
    EXPECT_EQ(la[kCash], -1010);
    EXPECT_EQ(la[kDeductibleLoss], 10);
    EXPECT_EQ(sdwa[kExpenseDay], 1110);
    EXPECT_EQ(sdwa[kExpensePrevMonth], 1100) << "the month closed before the interest";
    // The interest falls into the new month but still into the same day, hence 10 here and 1100 +
    // 10 = 1110 in the day's counter.
    EXPECT_EQ(sdwa[kExpenseMonth], 10);
    // -250 is charged 2 (truncated toward zero).
    la[kCash] = -250;
    e.closeMonth(16);
    EXPECT_EQ(la[kCash], -252);
}

// Debt reduces the ratio: (1000 - 701) x 100 / 1000 = 29 after truncation. States 1, 2 and 3 begin
// below 30, 20 and 10 percent, and state 4 begins once debt exceeds assets.
TEST_F(EconomyTest, CapitalStatesChangeAtTheirBoundaries) {
    assets(0, 0, 1000, 0);
    const struct {
        int64_t cash;
        int ratio, state;
    } rows[] = {{0, 100, 0},   {-500, 50, 0}, {-700, 30, 0}, {-701, 29, 1},
                {-800, 20, 1}, {-801, 19, 2}, {-850, 15, 2}, {-900, 10, 2},
                {-901, 9, 3},  {-1000, 0, 3}, {-1001, 0, 4}, {-1500, -50, 4}};
    for (const auto& r : rows) {
        la[kCash] = r.cash;
        EXPECT_EQ(MainCanvasEconomy::getEquityRatio(), r.ratio) << r.cash;
        // At -1001 the ratio still truncates to 0, as it does at -1000, yet the state is 4 and not
        // 3, so the state cannot be taken from the truncated ratio alone.
        EXPECT_EQ(MainCanvasEconomy::getCapitalState(), r.state) << r.cash;
    }
    // Without assets there is nothing to divide by: the ratio is given as 0, and a debt of 1
    // already means state 4.
    assets(0, 0, 0, 0);
    la[kCash] = -1;
    EXPECT_EQ(MainCanvasEconomy::getEquityRatio(), 0);
    EXPECT_EQ(MainCanvasEconomy::getCapitalState(), 4);

    // Entering a state shows its message once.
    assets(0, 0, 1000, 0);
    const struct {
        int64_t cash;
        const char* msg;
    } steps[] = {{-701, "自己資本比率30%未満"},
                 {-850, "自己資本比率20%未満"},
                 {-950, "自己資本比率10%未満"},
                 {-1500, "債務超過！！！"},
                 {-500, "自己資本比率30%以上"}};
    // Each amount lands in a different state from the one before, ending with a recovery from
    // state 4 to state 0, which has a message too.
    for (const auto& s : steps) {
        e.setFund(s.cash);
        EXPECT_EQ(e.lastMsg(), J_String(s.msg)) << s.cash;
        EXPECT_EQ(e.msgs.back().second, 3000);
    }
    // At -400 the ratio is 60 percent, still state 0, so no further message may appear.
    const size_t shown = e.msgs.size();
    e.setFund(-400);
    EXPECT_EQ(e.msgs.size(), shown);
}

TEST_F(EconomyTest, ALossWhileInsolventAtTheYearsEndIsBankruptcyAndStaysSo) {
    assets(0, 0, 1000, 0);
    // Debt of 1500 against assets of 1000 gives state 4, the precondition for bankruptcy at the
    // year's end.
    e.setFund(-1500);
    ASSERT_EQ(e.m_iCapitalState, 4);
    la[kTaxableIncome] = 100;
    la[kDeductibleLoss] = 50;
    // The result is taxable income less deductible loss, 100 - 50 = 50.
    EXPECT_EQ(e.closeFiscalYear(), 50);
    EXPECT_EQ(e.m_iCapitalState, 4) << "a profit saves the company";
    // The first closing zeroed both yearly figures, so a loss of 1 alone makes the second result
    // -1 and leads to state 5.
    la[kDeductibleLoss] = 1;
    EXPECT_EQ(e.closeFiscalYear(), -1);
    EXPECT_EQ(e.m_iCapitalState, 5);
    // Later bookings (a paused game still takes commands) do not lift it.
    e.addFund(1000000);
    EXPECT_EQ(e.m_iCapitalState, 5);
    // State 5 holds even with a million booked; initEconomy is what returns the model to state 0.
    e.initEconomy();
    EXPECT_EQ(e.m_iCapitalState, 0);
}

TEST_F(EconomyTest, TheYearsTaxesAndTheirPayment) {
    assets(0, 0, 100000, 0);
    la[kTaxableIncome] = 1000;
    la[kDeductibleLoss] = 1500;
    // The year's result is 1000 - 1500 = -500, so the 1400 comes from the assets of 100,000 alone,
    // 1.4 percent of them.
    EXPECT_EQ(MainCanvasEconomy::getTax(), 1400) << "no corporation tax on a loss";
    e.addFund(300);
    EXPECT_EQ(e.closeFiscalYear(), -500);
    // Closing the year stores the tax before zeroing the figures it was computed from; the cash is
    // charged later, by payTax.
    EXPECT_EQ(la[kTax], 1400);
    EXPECT_EQ(la[kTaxableIncome], 0);
    EXPECT_EQ(la[kDeductibleLoss], 0);
    EXPECT_EQ(sdwa[kIncomePrevYear], 300);
    EXPECT_EQ(sdwa[kIncomeYear], 0);
    e.payTax();
    EXPECT_EQ(la[kCash], 300 - 1400);
    // Because the year's counters have already moved on, the payment counts as an expense of the
    // new year.
    EXPECT_EQ(sdwa[kExpenseYear], 1400);
    assets(0, 0, 0, 0);
    la[kTaxableIncome] = 10001;
    // Without assets, the profit is taxed at 40 percent: 10001 x 40 / 100 = 4000.4, truncated to
    // 4000.
    EXPECT_EQ(MainCanvasEconomy::getTax(), 4000);
}

TEST_F(EconomyTest, AStageIsClearedAtExactlyTheGoal) {
    sba[kStage] = 2;
    // This gives -200,000 in cash, and with no assets any debt is insolvency.
    e.setFund(400000 - 2 * 300000);
    EXPECT_EQ(e.m_iCapitalState, 4) << "a stage 2 company without assets starts insolvent";
    EXPECT_EQ(e.lastMsg(), J_String("債務超過！！！"));
    // With the assets fixed at 600,000, cash of 399,999 misses the goal and 400,000 reaches it.
    assets(0, 0, 600000, 0);
    e.setFund(399999);
    EXPECT_FALSE(e.cleared);
    e.playing = false;
    e.setFund(400000);
    EXPECT_FALSE(e.cleared) << "only while playing";
    e.playing = true;
    // Stage 1 counts as cleared beforehand, so clearing stage 2 must raise the mark to 2.
    sba[kStageCleared] = 1;
    e.setFund(400000);
    EXPECT_TRUE(e.cleared);
    EXPECT_EQ(e.lastMsg(), J_String("ステージ2クリア！"));
    EXPECT_EQ(e.msgs.back().second, -1);
    EXPECT_EQ(sba[kStageCleared], 2);
    // A higher mark must survive: clearing stage 2 again may not lower 5 to 2.
    sba[kStageCleared] = 5;
    e.setFund(400000);
    EXPECT_EQ(sba[kStageCleared], 5);
    // Free play has no goal.
    e.cleared = false;
    sba[kStage] = 0;
    e.setFund(5000000);
    EXPECT_FALSE(e.cleared);
}

TEST_F(EconomyTest, ReadoutLabelsAndThePendingCost) {
    const char* const want[3][4] = {{"前日利益", "本日利益", "本日収益", "本日費用"},
                                    {"前月利益", "今月利益", "今月収益", "今月費用"},
                                    {"前期利益", "今期利益", "今期収益", "今期費用"}};
    // Periods 0, 1 and 2 select day, month and year. Labels use the even items 4 to 10, each just
    // before the odd item that holds its amount.
    for (int u = 0; u < 3; u++) {
        sba[kBalancePeriod] = static_cast<int8_t>(u);
        e.putBalanceName();
        for (int r = 0; r < 4; r++) {
            J_String s(want[u][r]);
            s += "           ";
            EXPECT_EQ(e.fundItem(4 + 2 * r), s) << u << " " << r;
        }
    }
    // A negative cost shows a mask of asterisks, as wide as the text of a real amount.
    e.setWndCost(-1);
    EXPECT_EQ(e.costItem(), J_String(" *,***,***,***-"));
    e.setWndCost(1234567);
    EXPECT_EQ(e.costItem(), J_String("     1,234,567-"));
}

TEST_F(EconomyTest, PricesOfBuildingsAndMeshes) {
    const struct {
        int type;
        int64_t cost;
    } rows[] = {{25, 1000},     {26, 3000}, {27, 8000}, {36, 13312000}, {37, 1000},
                {48, 13312000}, {24, -1},   {49, -1},   {3, -1}};
    // Types 25 to 48 have a cost and their neighbours 24 and 49 give -1. The costs repeat after
    // twelve types: 37 costs the same as 25, and 48 the same as 36.
    for (const auto& r : rows)
        EXPECT_EQ(MainCanvasEconomy::getConstructionCost(r.type), r.cost) << r.type;
    W::setMapVal_myx(10, 10, 64);
    const int64_t lv = W::getLandValue_myx(10, 10);
    ASSERT_EQ(lv, 256);
    const struct {
        int type;
        int64_t price;
    } cells[] = {{Map::TYP_BOUGHT, 0},    {Map::TYP_TRACK, 0},   {Map::TYP_FOREST, 356},
                 {Map::TYP_VACANT, 256},  {Map::TYP_FIELD, 256}, {Map::TYP_DUG, 256},
                 {Map::TYP_STATION, 256}, {38, 256 + 3000}};
    // Company and track land cost nothing, forest adds 100 to the land value of 256, and a
    // building adds its construction cost, 3000 for type 38 as for type 26.
    for (const auto& c : cells) {
        W::setMapTyp(10, 10, c.type);
        EXPECT_EQ(MainCanvasEconomy::getPrice(10, 10), c.price) << c.type;
    }
    // A mesh outside the map has price 0 and must not be looked up.
    EXPECT_EQ(MainCanvasEconomy::getPrice(-1, 10), 0);
}

TEST_F(EconomyTest, LandIsBoughtAtItsPriceAndSoldAt95Percent) {
    W::setMapVal_myx(10, 10, 64); // 256 a mesh in the block of meshes 8 ... 15
    W::setMapTyp(10, 10, Map::TYP_VACANT);
    ASSERT_GE(MainCanvasCity::constructBuilding(10, 11, 27, -1), 0); // level-3 house
    W::setMapTyp(10, 12, Map::TYP_TRACK);
    W::setMapTyp(11, 10, Map::TYP_FOREST);
    W::setMapTyp(11, 11, Map::TYP_BOUGHT);
    W::setMapTyp(11, 12, Map::TYP_STATION);
    la[kCash] = 100000;
    // From (11, 12) to (10, 10): walked backwards.
    const LandRect rect{11, 12, 10, 10};
    // The return value is the land value alone, 768 for the three meshes that can be bought, while
    // m_sqwCost receives the full price of 8868. Track, station and company meshes in the
    // rectangle add nothing.
    EXPECT_EQ(e.selectRegionLand(11, 12, 10, 10, -1), 3 * 256);
    EXPECT_EQ(e.m_sqwCost, 256 + 256 + 8000 + 256 + 100);
    EXPECT_EQ(Map::getTyp(10, 11), 27) << "pricing changes nothing";
    EXPECT_EQ(e.buyLand(rect, CmdMode::Estimate).cost, 8868);
    EXPECT_EQ(e.buyLand(rect, CmdMode::Execute).cost, 8868);
    EXPECT_EQ(la[kCash], 100000 - 8868);
    // Only the land value enters the books; the house and the 100 for the forest are written off
    // as a deductible loss.
    EXPECT_EQ(la[kLandValue], 3 * 256);
    EXPECT_EQ(la[kDeductibleLoss], 8000 + 100);
    for (int my : {10, 11})
        for (int mx : {10, 11})
            EXPECT_EQ(Map::getTyp(my, mx), Map::TYP_BOUGHT) << my << " " << mx;
    EXPECT_EQ(Map::getTyp(10, 12), Map::TYP_TRACK);
    EXPECT_EQ(Map::getTyp(11, 12), Map::TYP_STATION);
    EXPECT_EQ(Building::searchIndex(10, 11), -1) << "the house was written off";
    EXPECT_EQ(sdwa[kExpenseDay], 8868);

    // Selling: the four company meshes at 256 each.
    const int64_t cash = la[kCash];
    // Income is reported as a negative cost: 1024 x 95 / 100 = 972.8, truncated to 972.
    EXPECT_EQ(e.sellLand(rect, CmdMode::Execute).cost, -(1024 * 95 / 100));
    EXPECT_EQ(la[kCash], cash + 1024 * 95 / 100);
    // The book drops to -256 because mesh (11, 11) was made company land directly, without its 256
    // ever being booked.
    EXPECT_EQ(la[kLandValue], 3 * 256 - 1024);
    // The sale adds the gap between land value and proceeds to the loss, 1024 - 972 = 52.
    EXPECT_EQ(la[kDeductibleLoss], 8100 + 1024 - 972);
    EXPECT_EQ(Map::getTyp(11, 11), Map::TYP_VACANT);
    EXPECT_EQ(Map::getTyp(10, 12), Map::TYP_TRACK) << "track land is not sold";
    EXPECT_EQ(sdwa[kIncomeDay], 972);
}

TEST_F(EconomyTest, LandUnderNewTrackIsBoughtWithoutAFundsCheck) {
    W::setMapVal_myx(10, 10, 64);
    W::setMapTyp(10, 10, Map::TYP_VACANT);
    W::setMapTyp(10, 11, Map::TYP_BOUGHT);
    W::setMapTyp(10, 12, Map::TYP_ROAD + 5);
    // The list holds pairs of row and column; the last pair lies outside the map and must be
    // skipped.
    const std::vector<int32_t> cells{10, 10, 10, 11, 10, 12, -5, 3};
    EXPECT_EQ(e.buyTochi(cells, false), cells);
    // Cash starts at 0, so the purchase goes straight into debt. Of the four pairs, just the
    // vacant mesh is paid for.
    EXPECT_EQ(la[kCash], -256);
    EXPECT_EQ(la[kLandValue], 256);
    EXPECT_EQ(la[kDeductibleLoss], 0);
    EXPECT_EQ(Map::getTyp(10, 10), Map::TYP_TRACK);
    EXPECT_EQ(Map::getTyp(10, 11), Map::TYP_TRACK) << "own land turns to track land for free";
    EXPECT_EQ(Map::getTyp(10, 12), Map::TYP_ROAD + 5);
    W::setMapTyp(11, 10, Map::TYP_FOREST);
    // With the flag true the mesh becomes TYP_DUG instead of TYP_TRACK; the forest's extra 100 is
    // written off here too.
    e.buyTochi({11, 10}, true);
    EXPECT_EQ(Map::getTyp(11, 10), Map::TYP_DUG);
    EXPECT_EQ(la[kDeductibleLoss], 100);
}

TEST_F(EconomyTest, TrainsAreBoughtOnlyWhenTheyCanExist) {
    la[kCash] = 200000;
    // The order gives type, cars and train number: three cars at 40,000 take 120,000 from the cash
    // and add as much to the train book.
    const CommandResult bought = e.buyTrain_main({1, 3, 4}, CmdMode::Execute);
    ASSERT_TRUE(bought.ok);
    const int ti = Train::toIndex(4);
    EXPECT_EQ(bought.made, ti);
    ASSERT_GE(ti, 0);
    EXPECT_EQ(la[kCash], 80000);
    EXPECT_EQ(e.m_lAssetsT, 120000);
    EXPECT_EQ(Train::getGYM(ti), 15);
    EXPECT_EQ(Train::m_rc[at(ti)], 3);

    // The number is taken: the train cannot exist, so nothing is paid.
    la[kCash] = 500000;
    const CommandResult taken = e.buyTrain_main({1, 3, 4}, CmdMode::Execute);
    EXPECT_FALSE(taken.ok);
    EXPECT_EQ(J_String(taken.msg), J_String("編成数の上限です"));
    EXPECT_EQ(la[kCash], 500000);
    EXPECT_EQ(e.m_lAssetsT, 120000);
    EXPECT_EQ(sdwa[kExpenseDay], 120000);

    // Not enough money: cash plus assets must cover it.
    la[kCash] = 80000;
    const CommandResult poor = e.buyTrain_main({4, 1, 5}, CmdMode::Execute);
    EXPECT_FALSE(poor.ok);
    EXPECT_EQ(J_String(poor.msg), J_String("資金不足です"));
    assets(0, 0, 120000, 0);
    EXPECT_TRUE(e.buyTrain_main({4, 1, 5}, CmdMode::Execute).ok);
    EXPECT_EQ(la[kCash], -120000);

    // A full car store: refused before anything is paid.
    ASSERT_TRUE(Train_rs::resize(Train_rs::MAX_CARS));
    // Marks every free slot as used without building trains, so not one car more can be stored.
    for (int32_t c = 0; c < Train_rs::MAX_CARS; c++)
        if (!Train_rs::isValid(c)) Train_rs::m_ac[static_cast<size_t>(c) * 2] = -1;
    la[kCash] = 1000000;
    const CommandResult full = e.buyTrain_main({0, 1, 6}, CmdMode::Execute);
    EXPECT_FALSE(full.ok);
    EXPECT_EQ(J_String(full.msg), J_String(MsgText::kCarsFull));
    EXPECT_EQ(la[kCash], 1000000);
    EXPECT_TRUE(Train::isNonPurchaseFromNo(6));
}

TEST_F(EconomyTest, ATrainThatCannotBeMadeHasItsOwnMessageNotTheLimits) {
    // Ample cash rules out a refusal for lack of funds, leaving type and car count as the reason.
    la[kCash] = 100000000;
    const struct {
        int type, cars;
    } bad[] = {{-1, 1}, {Train::SPEC_NAMES, 1}, {0, 0}, {0, -1}, {0, Train_rs::MAX_COMPOSE + 1}};
    for (const auto& c : bad) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", cars " << c.cars);
        const CommandResult r = e.buyTrain_main({c.type, c.cars, 0}, CmdMode::Execute);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.cost, -1);
        EXPECT_EQ(J_String(r.msg), J_String(MsgText::kNoSuchTrain));
        EXPECT_EQ(la[kCash], 100000000);
        EXPECT_EQ(Train::count(), 0);
    }

    // The edges of the range are sold; the limit message is kept for a full train store.
    Train::m_max = 2;
    ASSERT_TRUE(
        e.buyTrain_main({Train::SPEC_NAMES - 1, Train_rs::MAX_COMPOSE, 0}, CmdMode::Execute).ok);
    ASSERT_TRUE(e.buyTrain_main({0, 1, 1}, CmdMode::Execute).ok);
    const CommandResult r = e.buyTrain_main({0, 1, 2}, CmdMode::Execute);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(J_String(r.msg), J_String("編成数の上限です"));
    EXPECT_EQ(Train::count(), 2);
}

TEST_F(EconomyTest, ASoldTrainReturns80PercentOfItsBookValue) {
    la[kCash] = 200000;
    ASSERT_TRUE(e.buyTrain_main({1, 3, 0}, CmdMode::Execute).ok);
    e.ym = 27;
    // Twelve of 156 months have passed: 40000 x 12 / 156 = 3076 per car, truncated before
    // multiplying, so three cars are worth 3 x 36924 = 110,772.
    const int64_t v = 3 * (40000 - 40000 * 12 / 156);
    ASSERT_EQ(Train::getValue(0, 27), v);
    const int64_t cash = la[kCash];
    // The sale returns 88,617, and the remaining 22,155 becomes a deductible loss.
    EXPECT_EQ(e.sellTrain({0}, CmdMode::Execute).cost, -(v * 8 / 10));
    EXPECT_EQ(la[kCash], cash + v * 8 / 10);
    EXPECT_EQ(la[kDeductibleLoss], v - v * 8 / 10);
    // No month was closed, so the book still held the full 120,000; taking off the aged value
    // leaves 9228.
    EXPECT_EQ(e.m_lAssetsT, 120000 - v);
    EXPECT_FALSE(Train::isValid(0));
    EXPECT_EQ(Train_rs::count(), 0);
    EXPECT_FALSE(e.sellTrain({0}, CmdMode::Execute).ok);
    EXPECT_EQ(la[kDeductibleLoss], v - v * 8 / 10) << "a sold train cannot be sold again";
}

TEST_F(EconomyTest, MonthEndsDepreciateTrainsAndStations) {
    la[kCash] = 100000;
    ASSERT_TRUE(e.buyTrain_main({0, 2, 0}, CmdMode::Execute).ok); // 70,000
    const int32_t st = Station::addStBuild(false, 30, 30, -1, 15);
    ASSERT_GE(st, 0);
    la[kStationBook] = 300000;
    la[kLandValue] = 5000;
    la[kStructureBook] = 7000;
    e.closeMonth(15);
    // Each car loses 35000 / 156 = 224 in the first month, so the book falls from 70,000 to
    // 69,552.
    EXPECT_EQ(e.m_lAssetsT, 70000 - 2 * (35000 / 156));
    EXPECT_EQ(la[kTrainBookLast], e.m_lAssetsT);
    // Stations lose 1/480 of their book value in the month, here 625.
    EXPECT_EQ(la[kStationBook], 300000 - 300000 / 480);
    EXPECT_EQ(la[kStationBookLast], la[kStationBook]);
    EXPECT_EQ(la[kLandValueLast], 5000);
    EXPECT_EQ(la[kStructureBookLast], 7000);
    EXPECT_EQ(la[kDeductibleLoss], 2 * 224 + 625);
    EXPECT_EQ(MainCanvasEconomy::getAssets(), 69552 + 299375 + 5000 + 7000);
    e.closeMonth(16);
    // Depreciation is computed from the total age, not by adding rounded months: 35000 x 2 / 156 =
    // 448 per car.
    EXPECT_EQ(e.m_lAssetsT, 70000 - 2 * (35000 * 2 / 156));
    // The running book value agrees with the store after many months.
    for (int ym = 17; ym < 15 + 160; ym++)
        e.closeMonth(ym);
    // The last closing is more than 156 months after the purchase, so the value has reached 0 and
    // must not go below it.
    EXPECT_EQ(e.m_lAssetsT, 0);
    e.ym = 15 + 160;
    e.renewAssetsT();
    EXPECT_EQ(e.m_lAssetsT, 0);
    // renewAssetsT recomputes the book from the stored trains for the current ym, so an earlier
    // month brings value back.
    e.ym = 40;
    e.renewAssetsT();
    EXPECT_EQ(e.m_lAssetsT, Train::getValue(0, 40));

    // The day's end charges the station upkeep.
    const int64_t cash = la[kCash];
    const int64_t loss = la[kDeductibleLoss];
    e.closeDay();
    EXPECT_EQ(la[kCash], cash - 20 - 30);
    EXPECT_EQ(la[kDeductibleLoss], loss + 50);
}

TEST_F(EconomyTest, OwnBuildingsAreBuiltAndRemoved) {
    W::setMapVal_myx(20, 20, 64);
    W::setMapTyp(20, 20, Map::TYP_VACANT);
    // The building costs 3000 and the vacant land under it 256; the land is bought along with it.
    EXPECT_EQ(e.buildOwnBuilding({26, 20, 20}, CmdMode::Estimate).cost, 3000 + 256);
    e.buildOwnBuilding({26, 20, 20}, CmdMode::Execute);
    EXPECT_EQ(la[kCash], -3256);
    EXPECT_EQ(Map::getTyp(20, 20), 26);
    const int b = Building::searchIndex(20, 20);
    ASSERT_GE(b, 0);
    // Owner 0 marks the company's own building; the house constructed with -1 further down is
    // refused for removal.
    EXPECT_EQ(Building::m_owner[static_cast<size_t>(b)], 0);
    // Rebuilding on its own building costs the building only.
    EXPECT_EQ(e.buildOwnBuilding({27, 20, 20}, CmdMode::Estimate).cost, 8000);
    // Removal costs a tenth of the construction cost, 3000 / 10 = 300.
    EXPECT_EQ(e.removeOwnBuilding({20, 20}, CmdMode::Estimate).cost, 300);
    e.removeOwnBuilding({20, 20}, CmdMode::Execute);
    EXPECT_EQ(la[kCash], -3556);
    EXPECT_EQ(Map::getTyp(20, 20), Map::TYP_VACANT);
    EXPECT_EQ(Building::searchIndex(20, 20), -1);
    // Somebody else's house cannot be removed.
    ASSERT_GE(MainCanvasCity::constructBuilding(20, 20, 25, -1), 0);
    // A cost of -1 means the removal is not possible, and executing it must leave cash and house
    // untouched.
    EXPECT_EQ(e.removeOwnBuilding({20, 20}, CmdMode::Estimate).cost, -1);
    EXPECT_FALSE(e.removeOwnBuilding({20, 20}, CmdMode::Execute).ok);
    EXPECT_EQ(la[kCash], -3556);
    EXPECT_GE(Building::searchIndex(20, 20), 0) << "somebody else's house stays";
}

TEST_F(EconomyTest, RunningCostsAndFaresAreBooked) {
    // Each full 300,000 owed costs 1: 700001 gives 2, and the remainder of 100,001 stays owed for
    // a later charge.
    la[kRunningCostOwed] = 700001;
    e.chargeRunningCost();
    EXPECT_EQ(la[kCash], -2);
    EXPECT_EQ(la[kDeductibleLoss], 2);
    EXPECT_EQ(la[kRunningCostOwed], 100001);
    // A fare raises cash, the income counters and the taxable income together: -2 + 300 = 298.
    e.addFare(300);
    EXPECT_EQ(la[kCash], 298);
    EXPECT_EQ(la[kTaxableIncome], 300);
    EXPECT_EQ(sdwa[kIncomeDay], 300);
}

} // namespace

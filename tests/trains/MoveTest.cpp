/*
 * Runs trains over short laid tracks and checks how they accelerate, brake, stop, wait, turn back
 * and run up costs. A test lays track, adds platforms or signals, places a train, then steps the
 * clock through advanceTrain until a state is reached. Train, Rail, Form and the la array are
 * static state shared by the tests, so the fixture resets it and a test may force values into it
 * to reach a rare state. A recording subclass answers for the controller and can hold the
 * real-time clock still. One tick is 8 ms of game clock, and a negative m_SP counts the ticks left
 * to stand.
 */
#include "tests/trains/TrainFixture.h"

#include "trains/MainCanvasMove.h"

#include <string>

namespace {

constexpr int64_t kUm = 1800000; // um per R
constexpr int64_t kMin = 60000;  // ms
constexpr int64_t kHour = 60 * kMin;

// The controller's side of the train step, recorded.
class MoveDouble : public MainCanvasMove {
public:
    std::vector<std::string> msgs;
    // Panel starts at -1, which is no train index, so a later match with a train proves that
    // openTrainPanel was called.
    int selected = -1, panel = -1, caption = -2, repaints = 0;
    int64_t booked = 0;
    mutable uint32_t now = 0;
    uint32_t refresh = 0, tick = 0; // tick: ms the clock runs on at every reading

    void putMsg(const J_String& t, int) override {
        const std::vector<int8_t>& b = t.getBytes();
        msgs.emplace_back(b.begin(), b.end());
    }
    int getSelectedTrain() const override { return selected; }
    void openTrainPanel(int ti) override { panel = ti; }
    void setTrainCaption(int fo) override { caption = fo; }
    void bookRunningCost() override {
        // Only whole units move to cash and the remainder stays owed, so the quotient has to be
        // taken before the modulo overwrites the debt. Costs may therefore sit in either place,
        // and a test that wants the total looks at both.
        const int64_t c = Sub::m_la[kRunningCostOwed] / kRunningCostUnit;
        booked += c;
        Sub::m_la[kCash] -= c;
        Sub::m_la[kRunningCostOwed] %= kRunningCostUnit;
    }
    // With tick left at 0 every reading is the same, so no real time passes during a step. The
    // counter is mutable because this const reading advances it.
    uint32_t getRealTimeMs() const override { return now += tick; }
    uint32_t getLastRefreshMs() const override { return refresh; }
    void requestRepaint() override { repaints++; }
};

class MoveTest : public TrainTest {
protected:
    MoveDouble mc;

    void SetUp() override {
        // The base resets the stores first; the time scale and clock set after it would otherwise
        // be lost to the reset.
        TrainTest::SetUp();
        Train::m_timesc = 125; // 1/32
        la[kClock] = 10 * kHour;
        MainCanvasMove::s_takeTrain = nullptr;
        MainCanvasMove::s_trainGetOff = nullptr;
        MainCanvasMove::s_travelerAdvance = nullptr;
        MainCanvasMove::s_setTrainNonPlacement = nullptr;
    }
    void TearDown() override {
        // The hook is static and outlives the test that installed it, so it is cleared before the
        // stores are reset.
        MainCanvasMove::s_setTrainNonPlacement = nullptr;
        TrainTest::TearDown();
    }

    // Runs until the predicate holds or the clock passed `limit` ms from now.
    template <class P> bool runUntil(P pred, int64_t limit, int64_t step = 125) {
        const int64_t end = la[kClock] + limit;
        while (la[kClock] < end) {
            // The remaining time is rounded up to whole ticks: 1 ms left still gives (1 + 7) / 8 =
            // 1 tick, so the loop moves on and overruns the end by 7 ms at most. The predicate is
            // looked at only between steps; a state that lasts a single tick needs step 1, while
            // the default of 125 ticks is one second.
            mc.advanceTrain(std::min<int64_t>(step, (end - la[kClock] + 7) / 8));
            if (pred()) return true;
        }
        return pred();
    }
    // R position along x of the train's leading point, in um, running east.
    static int64_t frontX_um(int ti) {
        const int32_t r = Train::getRI(ti, 0);
        const int64_t start = int64_t{Rail::getSX(r)} * kUm;
        // m_RP-style distances count down to the segment end ahead, so an eastbound train (DIR
        // set) lies that far below its reference's start and a westbound one that far above it.
        // With the start at x 20000 and 13901 R to go, the front is at 6099. The product needs 64
        // bits: 20000 R is already 36,000,000,000 um.
        return (r & Rail::DIR) ? start - Train::getRP(ti, 0) : start + Train::getRP(ti, 0);
    }
    static void setSlots(int32_t fo, int kind) {
        // A day has 144 slots of ten minutes, so slot 60 covers 10:00 to 10:10. Each platform owns
        // one consecutive run of them in m_DD.
        for (int s = 0; s < Form::SLOTS; s++)
            Form::m_DD[static_cast<size_t>(fo) * Form::SLOTS + static_cast<size_t>(s)] =
                static_cast<int8_t>(kind);
    }
    static void setSlot(int32_t fo, int s, int kind) {
        Form::m_DD[static_cast<size_t>(fo) * Form::SLOTS + static_cast<size_t>(s)] =
            static_cast<int8_t>(kind);
    }
};

TEST_F(MoveTest, AcceleratesToTheCapAndStopsExactlyCentredOnThePlatform) {
    ASSERT_GE(lay(24, kLineY, 2000, kLineY, 20000), 0);
    const int32_t st = platform(14000, 17000);
    ASSERT_GE(st, 0);
    const int32_t fo =
        Form::searchIndex_ri(Rail::getRB_rzyxwv(0, kLineY, 15000, 0, 1) & Rail::MASK);
    ASSERT_GE(fo, 0);
    setSlots(fo, 2);                        // 15 s stops
    const int ti = Train::add(0, 4, 2, 15); // 120 km/h
    ASSERT_TRUE(Train::setRail(ti, 0, kLineY, 3000, 0, 1));
    // At 1/32 a 120 km/h train runs 150,000 um a tick at its cap.
    bool capped = false;
    ASSERT_TRUE(runUntil(
        [&] {
            // The flag latches, because the train has slowed down again by the time the predicate
            // ends the run. The checks in here are EXPECT, as a fatal ASSERT cannot be used in a
            // lambda that returns a value.
            capped = capped || Train::m_SP[at(ti)] == 150000;
            EXPECT_LE(Train::m_SP[at(ti)], 150000);
            return Train::isStopStation(ti);
        },
        2 * kHour));
    EXPECT_TRUE(capped);
    EXPECT_EQ(Train::m_NF[at(ti)], fo);
    // Front minus half the length, doubled first so that nothing is lost before the one division.
    // The target is x 15500, the middle of 14000 and 17000.
    const int64_t centre = (frontX_um(ti) * 2 - Train::length_um(ti)) / 2;
    EXPECT_EQ(centre, (int64_t{14000} + 17000) * kUm / 2) << "centred to the um";
    EXPECT_EQ(Train::getDiaSize(ti) > 0 || Train::m_DiaIdx[at(ti)] >= 0, true);
    EXPECT_EQ(Train::m_SP[at(ti)] < 0, true);
    EXPECT_GT(mc.booked + la[kRunningCostOwed], 0) << "running costs accrued";
}

TEST_F(MoveTest, ABrakingTrainStopsAtThePointEvenWhenFoundLate) {
    // The platform begins right where the train is placed: its braking distance at speed
    // exceeds what is left, so it brakes at once and still stops on the point.
    ASSERT_GE(lay(24, kLineY, 2000, kLineY, 20000), 0);
    ASSERT_GE(platform(6000, 7000), 0);
    const int32_t fo = Form::searchIndex_ri(Rail::getRB_rzyxwv(0, kLineY, 6500, 0, 1) & Rail::MASK);
    setSlots(fo, 2);
    const int ti = Train::add(0, 4, 1, 15);
    ASSERT_TRUE(Train::setRail(ti, 0, kLineY, 3000, 0, 1));
    ASSERT_TRUE(runUntil([&] { return Train::m_NF[at(ti)] == fo; }, kHour));
    // The phase was chosen for the slower speed, so it has to be decided again after this. At a
    // deceleration of 2 a tick, 150000 takes 75000 ticks to lose and covers 150000 * 75000 / 2 =
    // 5,625,000,000 um, or 3125 R.
    Train::m_SP[at(ti)] = 150000; // far too fast for what is left
    Train::searchForm_checkBD(ti, true);
    EXPECT_EQ(Train::m_ac[at(ti)], 5);
    ASSERT_TRUE(runUntil([&] { return Train::isStopStation(ti); }, kHour));
    EXPECT_EQ((frontX_um(ti) * 2 - Train::length_um(ti)) / 2, int64_t{13000} * kUm / 2);
}

TEST_F(MoveTest, RunningCostsByMotion) {
    ASSERT_GE(lay(24, kLineY, 2000, kLineY, 20000), 0);
    const int32_t yard = platform(15000, 16000, true);
    ASSERT_GE(yard, 0);
    const int32_t yfo =
        Form::searchIndex_ri(Rail::getRB_rzyxwv(0, kLineY, 15500, 0, 1) & Rail::MASK);
    const int ti = Train::add(0, 4, 1, 15);
    ASSERT_TRUE(Train::setRail(ti, 0, kLineY, 3000, 0, 1));
    // Integer division makes this 3600 / 512 = 7, so a tick costs 112 while accelerating and 56
    // while cruising.
    const int64_t rate = 1200 * (1 + 2) / 512; // top speed x (cars + 2) / 512
    struct Case {
        const char* what;
        int ac;
        int32_t sp;
        int16_t nf;
        int64_t perTick;
    };
    const std::vector<Case> cases = {
        {"accelerating: twice the rate", 0, 0, Train::NF_NONE, rate * 2 * 8},
        {"cruising", 2, 150000, Train::NF_NONE, rate * 8},
        {"braking: nothing", 5, 100000, Train::NF_NONE, 0},
        {"standing", 0, -500, Train::NF_NONE, 8},
        {"standing at a yard: nothing", 0, -500, static_cast<int16_t>(yfo), 0},
    };
    for (const Case& c : cases) {
        Train::m_ac[at(ti)] = static_cast<int8_t>(c.ac);
        Train::m_SP[at(ti)] = c.sp;
        Train::m_NF[at(ti)] = c.nf;
        // Standing at a platform takes three things together: a negative speed, a target and no
        // distance left to it. Without a target the distance is made huge, so that no event falls
        // within the ten ticks.
        Train::m_NP[at(ti)] = c.nf >= 0 ? 0 : int64_t{1} << 40;
        // Cleared so that no count left by the previous case decides how far this one may run.
        Train::m_iNextCount[at(ti)] = 0;
        la[kRunningCostOwed] = 0;
        const int64_t income = Train::m_IncomeY[at(ti)];
        const std::vector<int64_t> r = mc.advanceTrain_nextCount(10);
        // The totals below are for ten ticks, so a shorter step would make them meaningless. The
        // waits of -500 are long enough that a standing train stays put throughout.
        ASSERT_EQ(r[0], 10) << c.what;
        EXPECT_EQ(la[kRunningCostOwed], c.perTick * 10) << c.what;
        EXPECT_EQ(Train::m_IncomeY[at(ti)], income - c.perTick * 10) << c.what;
    }
}

TEST_F(MoveTest, CreepsAtFifteenAndRunsThroughAPassSlotFoundEarlier) {
    ASSERT_GE(lay(24, kLineY, 2000, kLineY, 20000), 0);
    ASSERT_GE(platform(4000, 9000), 0);
    const int32_t fo = 0;
    setSlots(fo, 2);
    const int ti = Train::add(0, 4, 1, 15);
    // Standing on the platform's first segment when it finds it: below 15 km/h, it creeps.
    ASSERT_TRUE(Train::setRail(ti, 0, kLineY, 4200, 0, 1));
    ASSERT_EQ(Train::m_NF[at(ti)], fo);
    EXPECT_EQ(Train::m_ac[at(ti)], 3);
    // Stepping one tick at a time catches the change of phase at the very speed that causes it: 15
    // km/h is 150 * 125 = 18750 um a tick. A coarser step could read a later speed.
    ASSERT_TRUE(runUntil([&] { return Train::m_ac[at(ti)] == 4; }, kHour, 1));
    EXPECT_EQ(Train::m_SP[at(ti)], 150 * 125);
    ASSERT_TRUE(runUntil([&] { return Train::isStopStation(ti); }, kHour));
    EXPECT_EQ((frontX_um(ti) * 2 - Train::length_um(ti)) / 2, int64_t{13000} * kUm / 2);

    // Found in a passing slot (10:00-10:10), reached in a stopping one: runs through.
    const int tj = Train::add(1, 4, 1, 15);
    // The second train needs the section free before it can be placed there.
    Train::sell(ti);
    setSlot(fo, 60, 4);
    // One second before slot 60 ends: the platform is found while its slot says pass, but is
    // reached in slot 61, which is kind 2. The decision made on finding it holds, so the train
    // does not stop.
    la[kClock] = 10 * kHour + 9 * kMin + 59000;
    ASSERT_TRUE(Train::setRail(tj, 0, kLineY, 4200, 0, 1));
    ASSERT_EQ(Train::m_NF[at(tj)], fo);
    ASSERT_TRUE(runUntil([&] { return Train::m_NF[at(tj)] != fo; }, kHour));
    EXPECT_GT(la[kClock], 10 * kHour + 10 * kMin);
    EXPECT_EQ(Train::m_DiaIdx[at(tj)], -1) << "no arrival recorded";
}

TEST_F(MoveTest, AFullRecordStopsTheGameAndShowsTheTrain) {
    ASSERT_GE(lay(24, kLineY, 2000, kLineY, 20000), 0);
    ASSERT_GE(platform(8000, 11000), 0);
    setSlots(0, 2);
    const int ti = Train::add(0, 4, 1, 15);
    ASSERT_TRUE(Train::setRail(ti, 0, kLineY, 3000, 0, 1));
    // Puts the record at its last entry, so the next arrival cannot be taken. The stop itself
    // still happens; the message, the panel, the pause bit and an index back at 0 follow from the
    // refused arrival.
    Train::m_DiaIdx[at(ti)] = Train::DIA - 1;
    ASSERT_TRUE(runUntil([&] { return Train::isStopStation(ti); }, kHour));
    ASSERT_EQ(mc.msgs.size(), 1u);
    const J_String want("ダイヤを組めません");
    EXPECT_EQ(mc.msgs[0], std::string(want.getBytes().begin(), want.getBytes().end()));
    EXPECT_EQ(mc.panel, ti);
    EXPECT_EQ(Train::m_DiaIdx[at(ti)], 0);
    EXPECT_EQ(sba[kPause] & 2, 2);
}

TEST_F(MoveTest, RebuildingHoldingsTakesOffTheTrainThatLostItsSectionWithItsRiders) {
    ASSERT_GE(lay(24, kLineY, 2000, kLineY, 20000), 0);
    // The signal splits the line in two sections, without which the second train could not be
    // placed while the first holds the line.
    ASSERT_TRUE(Heisoku::addSignalAntennaHeisoku(0, kLineY, 8000, 3));
    const int a = Train::add(0, 4, 1, 15), b = Train::add(1, 4, 1, 15);
    ASSERT_TRUE(Train::setRail(a, 0, kLineY, 5000, 0, 1));
    ASSERT_TRUE(Train::setRail(b, 0, kLineY, 12000, 0, 1));
    // The track under b now counts to a's section.
    Rail::setHS(Train::getRI(b, 0) & Rail::MASK, Rail::getHS(Train::getRI(a, 0)));
    ASSERT_EQ(Rail::getHS(Train::getRI(a, 0)), Rail::getHS(Train::getRI(b, 0)));
    // The lambda captures nothing, so it records into a static, emptied first because it would
    // keep its contents between runs. The hook also has to take the train off itself.
    static std::vector<int> freed;
    freed.clear();
    MainCanvasMove::s_setTrainNonPlacement = [](int t) {
        freed.push_back(t);
        Train::setNonPlacement(t);
    };
    MainCanvasMove::renewHeisoku();
    // Comparing the whole list shows that b was taken off once and that a was never handed to the
    // hook.
    EXPECT_EQ(freed, std::vector<int>{b});
    EXPECT_TRUE(Train::isArrange(a));
    EXPECT_EQ(Heisoku::getTI(Rail::getHS(Train::getRI(a, 0))), a);
}

TEST_F(MoveTest, StandingTimesFollowTheSlots) {
    layLine();
    const int32_t st = platform(14000, 17000);
    ASSERT_GE(st, 0);
    const int32_t fo = 0;
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> slots; // (slot, kind) over a day of kind 0
        int s, k;
        int64_t at, departs; // ms of the day; departs -1: the 15 s minimum
    };
    const int64_t h10 = 10 * kHour;
    const std::vector<Case> cases = {
        {"15 s stop", {}, 60, 2, h10 + 3 * kMin, h10 + 3 * kMin + 15000},
        {"5 min stop", {}, 60, 3, h10 + 3 * kMin, h10 + 8 * kMin},
        {"wait for the mark three slots on", {{63, 8}}, 60, 0, h10 + 3 * kMin, h10 + 40 * kMin},
        {"next slot a 15 s stop: 4 min 45 s before its end",
         {{61, 2}},
         60,
         0,
         h10 + 3 * kMin,
         h10 + 20 * kMin - 285000},
        {"next slot a 5 min stop", {{61, 3}}, 60, 0, h10 + 3 * kMin, h10 + 15 * kMin},
        {"next slot passes: leave at its start", {{61, 4}}, 60, 0, h10 + 3 * kMin, h10 + 10 * kMin},
        {"mark in the arrival slot", {{60, 8}}, 60, 8, h10 + 3 * kMin, h10 + 10 * kMin},
        {"mark at the arrival slot's end, seconds away",
         {{60, 8}},
         60,
         8,
         h10 + 9 * kMin + 55000,
         -1},
        {"over midnight", {{0, 9}}, 143, 0, 23 * kHour + 55 * kMin, 24 * kHour + 10 * kMin},
        {"the day's last slot marked: taken mod 144",
         {{143, 8}},
         143,
         8,
         23 * kHour + 55 * kMin,
         -1},
        {"no mark all day", {}, 60, 0, h10 + 3 * kMin, -1},
    };
    for (const Case& c : cases) {
        setSlots(fo, 0);
        for (auto [s, k] : c.slots)
            setSlot(fo, s, k);
        // Whole days are added to show that only the time of day counts.
        const int64_t clock = 3 * Train::DAY_MS + c.at;
        const int32_t sp = MainCanvasMove::getStandingTime(fo, c.s, c.k, clock);
        const int64_t dep = c.departs < 0 ? c.at + 15000 : c.departs;
        // The result is a negative number of ticks, so subtracting eight times it gives the
        // departure: -1875 is 15 s after arrival. For the same reason a value at or below kMinStop
        // is a wait at least that long.
        EXPECT_EQ(c.at - int64_t{sp} * 8, dep) << c.what;
        EXPECT_LE(sp, MainCanvasMove::kMinStop) << c.what;
    }
}

TEST_F(MoveTest, TrainBehindAHeldSectionWaitsEightSecondsAndPaysForIt) {
    ASSERT_GE(lay(24, kLineY, 2000, kLineY, 20000), 0);
    ASSERT_TRUE(Heisoku::addSignalAntennaHeisoku(0, kLineY, 8000, 3));
    const int a = Train::add(0, 4, 1, 15), b = Train::add(1, 4, 1, 15);
    ASSERT_TRUE(Train::setRail(a, 0, kLineY, 9000, 0, 1));
    ASSERT_TRUE(Train::setRail(b, 0, kLineY, 6000, 0, 1));
    // The leader's wait is 100000 * 8 ms = 800 s, so that it still holds its section when the
    // follower comes up to the signal at x 8000.
    Train::m_SP[at(a)] = -100000; // the leader stands in the next section
    ASSERT_TRUE(runUntil([&] { return Train::m_SP[at(b)] < 0; }, kHour, 1));
    EXPECT_EQ(Train::m_SP[at(b)], MainCanvasMove::kBlockedWait);
    EXPECT_EQ(Heisoku::getTI_ri(Rail::getRB_rzyxwv(0, kLineY, 9000, 0, 1)), a);
    EXPECT_LE(Train::getRX(b, 0), 8000);
    const int64_t income = Train::m_IncomeD[at(b)];
    // One tick short of the 1000-tick wait, which leaves m_SP at -1 and keeps the train from
    // trying the signal again before the cost is compared.
    mc.advanceTrain(1000 - 1);
    EXPECT_EQ(Train::m_IncomeD[at(b)], income - 8 * 999) << "standing costs 8 a tick";
    EXPECT_EQ(Train::m_SP[at(b)], -1);
}

TEST_F(MoveTest, ABufferStopTurnsTheTrainBackAndAFailedTurnFreesItsRiders) {
    ASSERT_GE(lay(24, kLineY, 2000, kLineY, 8000), 0);
    const int ti = Train::add(0, 4, 2, 15);
    ASSERT_TRUE(Train::setRail(ti, 0, kLineY, 7000, 0, 1));
    ASSERT_TRUE(
        runUntil([&] { return Train::getRX(ti, 0) < 7000 && Train::m_SP[at(ti)] > 0; }, kHour));
    Train_rs::renewRZYX(Train::m_rs[at(ti)]);
    EXPECT_LT(Train::getAngleYX360(ti, 0) % 360, 360);
    EXPECT_EQ(Train::getRI(ti, 0) & Rail::DIR, 0) << "now runs west";

    // A train longer than its track cannot turn: off the track, riders with it.
    static int freed = -1;
    MainCanvasMove::s_setTrainNonPlacement = [](int t) {
        freed = t;
        Train::setNonPlacement(t);
    };
    // Only 300 R of track, while three cars take up 598 R: placing the train works, turning it at
    // the end does not.
    ASSERT_GE(lay(24, 8000, 2000, 8000, 2300), 0);
    const int tj = Train::add(1, 4, 3, 15);
    ASSERT_TRUE(Train::setRail(tj, 0, 8000, 2250, 0, 1));
    ASSERT_TRUE(runUntil([&] { return !Train::isArrange(tj); }, kHour));
    EXPECT_EQ(freed, tj);
}

TEST_F(MoveTest, TheRealTimeBudgetEndsAStep) {
    ASSERT_GE(lay(24, kLineY, 2000, kLineY, 20000), 0);
    const int ti = Train::add(0, 4, 1, 15);
    ASSERT_TRUE(Train::setRail(ti, 0, kLineY, 3000, 0, 1));
    // Refresh is 0 and the clock stands still, so the elapsed time is over budget from the first
    // reading; with now back at 0 it never is, and all 900000 ticks run.
    mc.now = 10000; // half a second past the last refresh already
    EXPECT_LT(mc.advanceTrain(900000), 900000);
    EXPECT_GE(mc.repaints, 1);
    mc.now = 0;
    EXPECT_EQ(mc.advanceTrain(900000), 900000);
}

TEST_F(MoveTest, TrainsThatCannotMoveNeverStallTheStep) {
    // Each case would spin forever on zero-tick rounds or divide by zero; the real-time
    // clock stands still, so only progress ends the step.
    Train::m_timesc = 4000; // 1/1: speeds are not multiples of the deceleration
    ASSERT_GE(lay(24, kLineY, 2000, kLineY, 20000), 0);
    const int ti = Train::add(0, 4, 1, 15);
    ASSERT_TRUE(Train::setRail(ti, 0, kLineY, 3000, 0, 1));
    // Braking at less than one tick's deceleration, far short of the stop point.
    Train::m_ac[at(ti)] = 5;
    Train::m_SP[at(ti)] = 1000;
    Train::m_NP[at(ti)] = 1000000000;
    Train::m_NF[at(ti)] = 0;
    // Getting the full 1000 back means every tick was used up, although 1000 divided by the
    // deceleration rounds down to zero ticks of braking.
    EXPECT_EQ(mc.advanceTrain(1000), 1000);
    EXPECT_NE(Train::m_ac[at(ti)], 5) << "halted short, it sets off again";
    // A track whose speed class gives a cap of 0.
    Train::m_NF[at(ti)] = Train::NF_NONE;
    Train::m_ac[at(ti)] = 1;
    Train::m_SP[at(ti)] = 0;
    // The speed class is stored per segment, so the direction bit is masked off the reference.
    Rail::m_spd[static_cast<size_t>(Train::getRI(ti, 0) & Rail::MASK)] = 0;
    EXPECT_EQ(mc.advanceTrain(1000), 1000);
    EXPECT_EQ(Train::m_SP[at(ti)], 0);
}

TEST_F(MoveTest, EventSearchStaysExactOnHugeSpans) {
    // Spans near the 64-bit limit at every time scale: the squares must neither overflow nor
    // invent an event; the next look is when the train reaches its cap or stops braking.
    ASSERT_GE(lay(24, kLineY, 2000, kLineY, 20000), 0);
    const int ti = Train::add(0, 4, 1, 15);
    ASSERT_TRUE(Train::setRail(ti, 0, kLineY, 3000, 0, 1));
    // Each car has two points in m_arp, front then rear, so the first car's front is at twice its
    // index. It gets the same span as m_NP, so that neither distance produces the next event.
    const size_t lead = static_cast<size_t>(Train::m_rs[at(ti)]) * 2;
    for (int32_t sc : {125, 250, 500, 1000, 2000, 4000, 8000}) {
        Train::m_timesc = sc;
        const int64_t a = Train::getAcceleration();
        const int64_t cap = int64_t{1200} * sc;
        for (int64_t span : {int64_t{1} << 40, INT64_MAX / 4, INT64_MAX}) {
            Train::m_NP[at(ti)] = span;
            Train_rs::m_arp[lead] = span;
            Train::m_ac[at(ti)] = 0;
            Train::m_SP[at(ti)] = 0;
            Train::m_iNextCount[at(ti)] = 0;
            // Accelerating rounds up, since the cap is reached within the last, partial tick;
            // braking below rounds down to the full ticks that fit. At scale 125 both are 150000 /
            // 2 = 75000, well inside the 900000 asked for.
            EXPECT_EQ(MainCanvasMove::researchNextCount(900000), (cap + a - 1) / a) << sc;
            Train::m_ac[at(ti)] = 5;
            Train::m_SP[at(ti)] = static_cast<int32_t>(cap);
            Train::m_iNextCount[at(ti)] = 0;
            EXPECT_EQ(MainCanvasMove::researchNextCount(900000), cap / a) << sc;
        }
    }
}

} // namespace

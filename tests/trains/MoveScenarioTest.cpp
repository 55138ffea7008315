// A week on a small network: a loop with a passing track at a junction, a shuttle, two
// stations, block signals, platform and junction timetables.
#include "tests/trains/TrainFixture.h"

#include "trains/MainCanvasMove.h"

#include <set>

namespace {

// A timetable slot, ten minutes in milliseconds; three of them make the shuttle's half hour.
constexpr int64_t kSlotMs = 600000;

// Adds up in booked every running cost it takes from the cash, so that the test can balance the
// two at the end of the week.
class Controller : public MainCanvasMove {
public:
    int64_t booked = 0;
    int messages = 0;
    void putMsg(const J_String&, int) override { messages++; }
    int getSelectedTrain() const override { return -1; }
    void openTrainPanel(int) override {}
    void setTrainCaption(int) override {}
    void bookRunningCost() override {
        const int64_t c = Sub::m_la[kRunningCostOwed] / kRunningCostUnit;
        booked += c;
        Sub::m_la[kCash] -= c;
        Sub::m_la[kRunningCostOwed] %= kRunningCostUnit;
    }
    uint32_t getRealTimeMs() const override { return 0; }
    uint32_t getLastRefreshMs() const override { return 0; }
    void requestRepaint() override {}
};

class MoveScenarioTest : public TrainTest {
protected:
    Controller mc;
    // All these indices stay -1 until build fills them.
    int32_t s1 = -1, s2 = -1;
    int32_t foMain = -1, foSiding = -1, foFar = -1, foShuttleA = -1, foShuttleB = -1;
    int32_t junction = -1;

    void SetUp() override {
        TrainTest::SetUp();
        Train::m_timesc = 125;
        la[kClock] = 9 * 3600000; // 09:00 of day one
    }

    // Gives the platform's index in Form, or -1 when the piece could not be built. When st is -1,
    // the caller asks Form::getSt afterwards which station the platform got.
    static int32_t piece(int32_t st, int32_t y0, int32_t x0, int32_t y1, int32_t x1) {
        const int32_t p = Heisoku::addFoBuild(false, 0, y0, x0, 0, y1, x1, st, -1, 15);
        return p < 0 ? -1 : FoBuild::m_fo[static_cast<size_t>(p)];
    }
    // The parameter kind is a plain function pointer, so only lambdas without captures fit.
    static void slots(int32_t fo, int (*kind)(int)) {
        for (int s = 0; s < Form::SLOTS; s++)
            Form::m_DD[static_cast<size_t>(fo) * Form::SLOTS + static_cast<size_t>(s)] =
                static_cast<int8_t>(kind(s));
    }

    // A failed ASSERT in here leaves only build itself, so the caller has to look at
    // HasFatalFailure before it uses the platforms and the junction.
    void build() {
        // The loop, run anticlockwise: east along y 5000, west along y 13000.
        const std::vector<std::pair<int32_t, int32_t>> ring = {
            {5000, 4000},   {5000, 18000}, {7000, 20000}, {11000, 20000},
            {13000, 18000}, {13000, 4000}, {11000, 2000}, {7000, 2000}};
        for (size_t k = 0; k < ring.size(); k++) {
            const auto [y0, x0] = ring[k];
            const auto [y1, x1] = ring[(k + 1) % ring.size()];
            ASSERT_GE(lay(24, y0, x0, y1, x1), 0);
        }
        // The passing track south of the main line.
        ASSERT_GE(lay(24, 5000, 6000, 4000, 7000), 0);
        ASSERT_GE(lay(24, 4000, 7000, 4000, 15000), 0);
        ASSERT_GE(lay(24, 4000, 15000, 5000, 16000), 0);
        // The shuttle, buffer stop to buffer stop.
        ASSERT_GE(lay(24, 16000, 4000, 16000, 18000), 0);
        for (auto [y, x] : std::vector<std::pair<int32_t, int32_t>>{
                 {5000, 18000}, {11000, 20000}, {13000, 4000}, {7000, 2000}, {4000, 8000}})
            ASSERT_TRUE(Heisoku::addSignalAntennaHeisoku(0, y, x, 3)) << y << "," << x;

        foMain = piece(-1, 5000, 9000, 5000, 12000);
        ASSERT_GE(foMain, 0);
        // Asked only once foMain is known to be valid. The siding and shuttle platform A are then
        // built with this station, and shuttle platform B with s2.
        s1 = Form::getSt(foMain);
        foSiding = piece(s1, 4000, 9000, 4000, 12000);
        foFar = piece(-1, 13000, 12000, 13000, 9000);
        ASSERT_GE(foFar, 0);
        s2 = Form::getSt(foFar);
        foShuttleA = piece(s1, 16000, 4000, 16000, 7000);
        foShuttleB = piece(s2, 16000, 15000, 16000, 18000);
        ASSERT_GE(foSiding, 0);
        ASSERT_GE(foShuttleA, 0);
        ASSERT_GE(foShuttleB, 0);
        ASSERT_NE(s1, s2);
        ASSERT_TRUE(Rail::isStopForm(foShuttleA));

        slots(foMain, [](int) { return 8; });                 // leave at the end of the slot
        slots(foSiding, [](int) { return 3; });               // five minutes
        slots(foFar, [](int) { return 2; });                  // fifteen seconds
        // Slots 0 and 1 get 0 and slot 2, which runs from minute 20 to minute 30, gets 8. Leaving
        // at its end puts the departure on the half hour.
        auto half = [](int s) { return s % 3 == 2 ? 8 : 0; }; // every half hour
        slots(foShuttleA, half);
        slots(foShuttleB, half);

        junction = Bunki::searchIndex(0, 5000, 6000);
        ASSERT_GE(junction, 0);
        // Slots 0 to 2 get 0 and slots 3 to 5 get 1, so over the week trains are sent both along
        // the main line and through the passing track.
        for (int s = 0; s < Form::SLOTS; s++)
            Bunki::setDia(junction, s, s, (s / 3) % 2); // half an hour each way
    }

    // Centre of the train against the centre of its platform, in R.
    static void expectCentred(int ti) {
        // The platform's two ends come as z, y, x triples, so entries 1 and 4 are the y values and
        // 2 and 5 the x values. A car has two points, which makes the last one 3 when m_rc is 2.
        // The positions are renewed before they are read, and the tolerance of 1 leaves room for
        // integer halving.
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
};

TEST_F(MoveScenarioTest, AWeekOfService) {
    build();
    if (HasFatalFailure()) return;
    const int l1 = Train::add(0, 4, 2, 15), l2 = Train::add(1, 4, 2, 15);
    const int sh = Train::add(2, 3, 2, 15);
    ASSERT_TRUE(Train::setRail(l1, 0, 13000, 15000, 0, -1));
    ASSERT_TRUE(Train::setRail(l2, 0, 9000, 2000, -1, 0));
    ASSERT_TRUE(Train::setRail(sh, 0, 16000, 10000, 0, 1));
    const std::vector<int> trains = {l1, l2, sh};

    std::set<int32_t> stoppedAt;
    std::vector<bool> wasStopped(3, false);
    int stops = 0;
    const int64_t cash0 = la[kCash];
    const int64_t end = la[kClock] + Train::WEEK_MS;
    while (la[kClock] < end) {
        // Equal small steps let the checks below see the state after each 125 ms of the week; a
        // step cut short fails here.
        ASSERT_EQ(mc.advanceTrain(125), 125);
        for (size_t k = 0; k < trains.size(); k++) {
            const int ti = trains[k];
            ASSERT_TRUE(Train::isArrange(ti));
            // Every point's section is held by its own train: no section is shared.
            for (int32_t c : Train_rs::getAllRS(Train::m_rs[at(ti)]))
                for (size_t p = static_cast<size_t>(c) * 2; p < static_cast<size_t>(c) * 2 + 2; p++)
                    ASSERT_EQ(Heisoku::getTI(Rail::getHS(Train_rs::m_ari[p])), ti)
                        << "train " << ti << " at " << la[kClock];
            const bool stopped = Train::isStopStation(ti);
            // Only the first look at a standing train counts as a stop. Without wasStopped, each
            // further 125 ms of waiting would count again.
            if (stopped && !wasStopped[k]) {
                expectCentred(ti);
                stoppedAt.insert(Train::m_NF[at(ti)]);
                stops++;
            }
            wasStopped[k] = stopped;
        }
        // Whole units must have been booked by the end of the step, so less than one may still be
        // owed.
        ASSERT_LT(la[kRunningCostOwed], MainCanvasMove::kRunningCostUnit);
    }
    EXPECT_GT(stops, 100);
    EXPECT_EQ(stoppedAt, (std::set<int32_t>{foMain, foSiding, foFar, foShuttleA, foShuttleB}))
        << "both ways through the junction";

    // The records: arrivals and departures by the slots.
    int onSlot = 0;
    for (int ti : trains) {
        const int n = Train::getDiaSize(ti);
        EXPECT_GT(n, 3) << "train " << ti;
        for (int i = 0; i < n; i++) {
            const int32_t fo = Train::getDiaFo(ti, i);
            const int32_t ar = Train::getDiaAr(ti, i), le = Train::getDiaLe(ti, i);
            // An entry that lacks one of its two times has no dwell to check.
            if (ar < 0 || le < 0) continue;
            // Times count within the week, so a stop across its end has to wrap: arriving 10
            // seconds before the end and leaving 5 seconds after the start gives 15 seconds.
            const int32_t dwell = (le - ar + static_cast<int32_t>(Train::WEEK_MS)) %
                                  static_cast<int32_t>(Train::WEEK_MS);
            EXPECT_GE(dwell, 15000) << "train " << ti << " stop " << i;
            // Slots count from where the train found the platform: one that arrives in a
            // later slot than that is already late and leaves after the shortest stop.
            if (fo == foMain) {
                EXPECT_TRUE(le % kSlotMs == 0 || dwell == 15000) << le << " " << dwell;
                onSlot += le % kSlotMs == 0;
            } else if (fo == foFar) {
                EXPECT_EQ(dwell, 15000);
            } else if (fo == foSiding) {
                EXPECT_EQ(dwell, 300000);
            } else {
                EXPECT_TRUE(le % (3 * kSlotMs) == 0 || dwell == 15000) << le << " " << dwell;
                // Three slots are 1800000 ms, the half hour that build gave the shuttle platforms.
                onSlot += le % (3 * kSlotMs) == 0;
            }
        }
    }
    // The checks above also accept a late train's 15-second stop, so a run in which every train
    // was late would pass them. This asks for real departures on the slot.
    EXPECT_GT(onSlot, 10);
    EXPECT_GT(mc.booked, 0);
    // Holds only while nothing but bookRunningCost changes the cash during the run.
    EXPECT_EQ(la[kCash], cash0 - mc.booked);
}

} // namespace

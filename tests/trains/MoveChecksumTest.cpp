// Busy networks run for days must end in exactly the same state, whatever the train step
// caches or skips. The checksums were taken from the plain step before any of that existed.
#include "tests/trains/TrainFixture.h"

#include "trains/MainCanvasMove.h"

#include <utility>

namespace {

// Cuts the step off from the screen and the real clock: messages go nowhere, no train is selected
// and both times are 0, so wall-clock time cannot get into the sums. Only the cost booking changes
// state, and the checksum covers it.
class Controller : public MainCanvasMove {
public:
    void putMsg(const J_String&, int) override {}
    int getSelectedTrain() const override { return -1; }
    void openTrainPanel(int) override {}
    void setTrainCaption(int) override {}
    void bookRunningCost() override {
        // Whole units leave the cash and the rest stays owed: with 2.5 units owed, 2 are paid and
        // half a unit remains. The division must come before the remainder is stored, or nothing
        // would be left to pay.
        Sub::m_la[kCash] -= Sub::m_la[kRunningCostOwed] / kRunningCostUnit;
        Sub::m_la[kRunningCostOwed] %= kRunningCostUnit;
    }
    uint32_t getRealTimeMs() const override { return 0; }
    uint32_t getLastRefreshMs() const override { return 0; }
    void requestRepaint() override {}
};

// A test builds a network, takes the sums from run and then asks activity whether trains were
// placed and stopped, since a sum over an idle network would repeat just as well.
class MoveChecksumTest : public TrainTest {
protected:
    Controller mc;

    void SetUp() override {
        TrainTest::SetUp();
        Train::m_timesc = 125;
        la[kClock] = 9 * 3600000;
    }

    uint64_t h = 1469598103934665603ull;
    // Takes the eight bytes of v from the lowest up, xor first and then multiply, as FNV-1a does.
    // Shifting makes the sum independent of the machine's byte order, and the unsigned product
    // wraps at 2^64.
    void mix(int64_t v) {
        for (int b = 0; b < 8; b++) {
            h ^= static_cast<uint64_t>(v >> (8 * b)) & 0xff;
            h *= 1099511628211ull;
        }
    }
    // The length goes in first, so {1}, {2, 3} and {1, 2}, {3} give different sums. Elements are
    // widened by value, so a narrower element type gives the same sum as long as the values fit.
    template <class T> void mixAll(const std::vector<T>& v) {
        mix(static_cast<int64_t>(v.size()));
        for (const T& x : v)
            mix(static_cast<int64_t>(x));
    }
    // Everything the step writes and the game keeps.
    uint64_t checksum() {
        // Starting afresh makes each sum describe the present state alone. The order of the calls
        // below is part of the expected values: adding, dropping or moving an array changes them
        // all.
        h = 1469598103934665603ull;
        mixAll(Train::m_n);
        mixAll(Train::m_rc);
        mixAll(Train::m_rs);
        mixAll(Train::m_re);
        mixAll(Train::m_NF);
        mixAll(Train::m_NP);
        mixAll(Train::m_di);
        mixAll(Train::m_SP);
        mixAll(Train::m_ac);
        mixAll(Train::m_lLastMS);
        mixAll(Train::m_IncomeD);
        mixAll(Train::m_IncomeM);
        mixAll(Train::m_IncomeY);
        mixAll(Train::m_DiaIdx);
        mixAll(Train::m_aDiaFo);
        mixAll(Train::m_aDiaAr);
        mixAll(Train::m_aDiaLe);
        mixAll(Train_rs::m_ac);
        mixAll(Train_rs::m_ari);
        mixAll(Train_rs::m_arp);
        mixAll(Heisoku::m_ti);
        mixAll(Signal::m_st);
        for (int k = 0; k < kLaLength; k++)
            mix(la[k]);
        return h;
    }

    // Runs the days in steps of the given size, the checksum after each day.
    std::vector<uint64_t> run(int days, int64_t step) {
        std::vector<uint64_t> out;
        for (int d = 0; d < days; d++) {
            // Here days counts stretches of DAY_MS / 8. The last request is cut to what is left,
            // so with 1000 ms to go a step of 4321 asks for 1000. The loop adds what advanceTrain
            // reports, not what was asked.
            for (int64_t done = 0; done < Train::DAY_MS / 8;) {
                const int64_t n = mc.advanceTrain(std::min(step, Train::DAY_MS / 8 - done));
                EXPECT_GT(n, 0);
                // The ASSERT macros need a void function, so the way out is written by hand.
                // Without it a step of 0 would loop forever; the short result then fails the
                // comparison of the sums too.
                if (n <= 0) return out;
                done += n;
            }
            out.push_back(checksum());
        }
        return out;
    }

    // Placed trains and recorded stops: the run must have done something.
    static std::pair<int, int> activity() {
        int placed = 0, stops = 0;
        for (int ti = 0; ti < Train::size(); ti++) {
            placed += Train::isArrange(ti);
            stops += Train::getDiaSize(ti);
        }
        return {placed, stops};
    }
};

void layPiece(int32_t fy, int32_t fx, int32_t ty, int32_t tx) {
    Heisoku::addRail(0, 24, 0, fy, fx, 0, ty, tx);
    Heisoku::checkSignalAntennaHeisoku(0, fy, fx);
    Heisoku::checkSignalAntennaHeisoku(0, ty, tx);
}

// The benchmark's dense network on 2 x 2 loops, eight trains to a loop of twelve sections: the
// trains queue before held sections all the time.
TEST_F(MoveChecksumTest, CrowdedLoopsEndTheSame) {
    using P = std::pair<int32_t, int32_t>;
    // An octagon in travel order, y before x, relative to the cell's corner. Antennas at these
    // eight points and at the four mids, halfway along the straight sides, make the twelve
    // sections.
    const std::vector<P> ring = {{200, 500},   {200, 2000}, {500, 2300}, {2000, 2300},
                                 {2300, 2000}, {2300, 500}, {2000, 200}, {500, 200}};
    const std::vector<P> mids = {{200, 1250}, {1250, 2300}, {2300, 1250}, {1250, 200}};
    // A point and a heading (dy, dx) for each section, in travel order. Entries 2, 5, 8 and 11 lie
    // on the slanted corners.
    const std::vector<std::pair<P, P>> spots = {
        {{200, 850}, {0, 1}},    {{200, 1650}, {0, 1}},  {{350, 2150}, {1, 1}},
        {{875, 2300}, {1, 0}},   {{1650, 2300}, {1, 0}}, {{2150, 2150}, {1, -1}},
        {{2300, 1650}, {0, -1}}, {{2300, 850}, {0, -1}}, {{2150, 350}, {-1, -1}},
        {{1650, 200}, {-1, 0}},  {{875, 200}, {-1, 0}},  {{350, 350}, {-1, 1}}};
    constexpr int kCells = 2, kCell = 2500, kPerLoop = 8;
    for (int c = 0; c < kCells * kCells; c++) {
        // Cells go row by row: c = 3 starts at (2900, 2900). A loop spans 200 to 2300 in its cell,
        // so neighbours keep a gap of 400 and share no rail.
        const int32_t y0 = 400 + (c / kCells) * kCell, x0 = 400 + (c % kCells) * kCell;
        for (size_t k = 0; k < ring.size(); k++) {
            const P a = ring[k], b = ring[(k + 1) % ring.size()];
            layPiece(y0 + a.first, x0 + a.second, y0 + b.first, x0 + b.second);
        }
        for (const P& p : ring)
            Heisoku::addSignalAntennaHeisoku(0, y0 + p.first, x0 + p.second, 3);
        for (const P& p : mids)
            Heisoku::addSignalAntennaHeisoku(0, y0 + p.first, x0 + p.second, 3);
        const int32_t f = Heisoku::addFoBuild(c % 3 == 1, 0, y0 + 200, x0 + 700, 0, y0 + 200,
                                              x0 + 1000, -1, -1, 15);
        ASSERT_GE(f, 0);
        const int32_t fo = FoBuild::m_fo[static_cast<size_t>(f)];
        // The cell number shifts the pattern, so the loops differ: slots 0 to 5 get 2, 3, 8, 3, 4,
        // 8 in cell 0 and 3, 2, 8, 4, 3, 8 in cell 1.
        for (int s = 0; s < Form::SLOTS; s++)
            Form::m_DD[static_cast<size_t>(fo) * Form::SLOTS + static_cast<size_t>(s)] =
                static_cast<int8_t>((s + c) % 5 == 4 ? 4 : (s % 3 == 2 ? 8 : 2 + (s + c) % 2));
    }
    for (int t = 0; t < kCells * kCells * kPerLoop; t++) {
        const int c = t % (kCells * kCells), k = t / (kCells * kCells);
        const int32_t y0 = 400 + (c / kCells) * kCell, x0 = 400 + (c % kCells) * kCell;
        const int ti = Train::add(t, t % 5, 1 + t % 3, 15);
        ASSERT_GE(ti, 0);
        // With k from 0 to 7 this picks spots 0, 1, 3, 4, 6, 7, 9 and 10, one train to each
        // section of the straight sides. The four corner sections stay free, which gives the queue
        // room to move.
        const auto& [p, v] = spots[static_cast<size_t>(k * 3 / 2)];
        Train::setRail(ti, 0, y0 + p.first, x0 + p.second, v.first, v.second);
    }
    const std::vector<uint64_t> sums = run(2, 900000);
    EXPECT_EQ(sums, (std::vector<uint64_t>{0xd05f33280f6726ffull, 0x070ede8a4c5cdebdull}));
    EXPECT_EQ(activity(), std::make_pair(32, 224));
}

// Junctions set by the slot, a passing track, shuttles between buffer stops that turn back,
// platforms of every kind, trains of every type, in small steps.
TEST_F(MoveChecksumTest, JunctionsAndShuttlesEndTheSame) {
    const std::vector<std::pair<int32_t, int32_t>> ring = {
        {5000, 4000},   {5000, 18000}, {7000, 20000}, {11000, 20000},
        {13000, 18000}, {13000, 4000}, {11000, 2000}, {7000, 2000}};
    for (size_t k = 0; k < ring.size(); k++) {
        const auto [y0, x0] = ring[k];
        const auto [y1, x1] = ring[(k + 1) % ring.size()];
        ASSERT_GE(lay(24, y0, x0, y1, x1), 0);
    }
    ASSERT_GE(lay(24, 5000, 6000, 4000, 7000), 0);
    ASSERT_GE(lay(24, 4000, 7000, 4000, 15000), 0);
    ASSERT_GE(lay(24, 4000, 15000, 5000, 16000), 0);
    ASSERT_GE(lay(24, 16000, 4000, 16000, 18000), 0);
    ASSERT_GE(lay(24, 18000, 4000, 18000, 18000), 0);
    for (auto [y, x] : std::vector<std::pair<int32_t, int32_t>>{{5000, 18000},
                                                                {11000, 20000},
                                                                {13000, 4000},
                                                                {7000, 2000},
                                                                {4000, 8000},
                                                                {13000, 7000},
                                                                {16000, 11000},
                                                                {18000, 11000}})
        ASSERT_TRUE(Heisoku::addSignalAntennaHeisoku(0, y, x, 3)) << y << "," << x;
    auto piece = [](int32_t st, int32_t y0, int32_t x0, int32_t y1, int32_t x1, bool yard) {
        const int32_t p = Heisoku::addFoBuild(yard, 0, y0, x0, 0, y1, x1, st, -1, 15);
        return p < 0 ? -1 : FoBuild::m_fo[static_cast<size_t>(p)];
    };
    const std::vector<int32_t> fos = {
        piece(-1, 5000, 9000, 5000, 12000, false),   piece(-1, 4000, 9000, 4000, 12000, false),
        piece(-1, 13000, 12000, 13000, 9000, false), piece(-1, 16000, 4000, 16000, 7000, false),
        piece(-1, 16000, 15000, 16000, 18000, true), piece(-1, 18000, 4000, 18000, 6000, false),
        piece(-1, 18000, 16000, 18000, 18000, false)};
    for (size_t k = 0; k < fos.size(); k++) {
        ASSERT_GE(fos[k], 0) << k;
        // The seven kinds repeat, starting 3 further on for each platform: platform 1 gets 3, 4,
        // 8, 9, 0, 1, 2. As 3 and 7 share no factor, the seven platforms all start at a different
        // kind.
        for (int s = 0; s < Form::SLOTS; s++)
            Form::m_DD[static_cast<size_t>(fos[k]) * Form::SLOTS + static_cast<size_t>(s)] =
                static_cast<int8_t>(
                    std::vector<int>{0, 1, 2, 3, 4, 8, 9}[(k * 3 + static_cast<size_t>(s)) % 7]);
    }
    const int32_t junction = Bunki::searchIndex(0, 5000, 6000);
    ASSERT_GE(junction, 0);
    // Three slots one way, then three the other: slots 0 to 2 get 0, slots 3 to 5 get 1.
    for (int s = 0; s < Form::SLOTS; s++)
        Bunki::setDia(junction, s, s, (s / 3) % 2);
    struct Place {
        int32_t y, x, w, v;
    };
    // Two of these share the line at y 16000, facing each other from either side of the antenna at
    // x 11000.
    const std::vector<Place> places = {
        {13000, 15000, 0, -1}, {9000, 2000, -1, 0},  {16000, 10000, 0, 1},
        {5000, 14000, 0, 1},   {9000, 20000, 1, 0},  {18000, 10000, 0, -1},
        {4000, 10000, 0, 1},   {13000, 6000, 0, -1}, {16000, 13000, 0, -1}};
    int placed = 0;
    for (size_t k = 0; k < places.size(); k++) {
        const int ti = Train::add(static_cast<int>(k), static_cast<int>(k % 5),
                                  1 + static_cast<int>(k % 4), 15);
        ASSERT_GE(ti, 0);
        const Place& p = places[k];
        placed += Train::setRail(ti, 0, p.y, p.x, p.w, p.v);
    }
    EXPECT_GE(placed, 7);
    // 4321 ms does not divide a ten-minute slot, so the steps do not keep falling on its
    // boundaries.
    const std::vector<uint64_t> sums = run(4, 4321);
    EXPECT_EQ(sums, (std::vector<uint64_t>{0x05c8c6678281a90eull, 0x3600869167d93675ull,
                                           0x86c183377d2bc5d7ull, 0x1c259f7fac945445ull}));
    EXPECT_EQ(activity(), std::make_pair(9, 50));
}

} // namespace

#include "tests/views/MapFixture.h"

#include "passengers/MainCanvasPassenger.h"
#include "passengers/Traveler.h"
#include "rail/Heisoku.h"
#include "runtime/PkJLib.h"
#include "trains/Train.h"
#include "trains/Train_rs.h"
#include "world/MainCanvasCity.h"

#include <string>
#include <vector>

namespace {

constexpr uint32_t kRed = 0xE01060, kBlue = 0x2040C0;
constexpr int32_t Y = 1600; // the ground line runs east along this row
// The terrain lies 8 m up; elevated track 12 m above it.
constexpr int32_t kGround = 80, kHigh = 200;

// Everything a paint hands to the surface as text, with where it went.
struct Recorder : Graphics {
    std::vector<std::string> texts;
    std::vector<std::pair<int, int>> at;
    void drawString(const char* s, int x, int y) override {
        texts.emplace_back(s);
        at.emplace_back(x, y);
        Graphics::drawString(s, x, y);
    }
    using Graphics::drawString;
};

} // namespace

// A 32 x 32 terrain of 10 m meshes at 28 pixels a mesh, a ground line east-west through the
// middle and an elevated one crossing it north-south; trains and walkers on them.
class TrainViewTest : public MapTest {
protected:
    int ground = -1, elevated = -1;
    int hsGround = -1;

    void SetUp() override {
        MapTest::SetUp();
        Train::reset();
        Train_rs::reset();
        MainCanvasCity::reset();
        MainCanvasPassenger::resetPassengers();
        makeMap(100, 32);
        MainCanvasPassenger::setPassengerLimits();
        MainCanvasPassenger::setPassengerTimeScale();
        view(1, 12, Y, 1600);
        sba[kShowTrainNo] = sba[kShowPassengers] = 0;
        sba[kShowStationNames] = 0;
        sba[kShowBlocks] = 0;
        sba[kColourBySpeed] = 0;
        ground = lay(0, 12, kGround, Y, 200, kGround, Y, 3000);
        elevated = lay(1, 12, kHigh, 200, 2200, kHigh, 3000, 2200);
        ASSERT_GE(ground, 0);
        ASSERT_GE(elevated, 0);
        hsGround = Rail::getHS(ground);
    }
    void TearDown() override {
        M::bindFollow(nullptr, nullptr, nullptr, nullptr);
        MainCanvasPassenger::resetPassengers();
        MainCanvasCity::reset();
        Train::reset();
        Train_rs::reset();
        MapTest::TearDown();
    }

    // A train of cars cars in colour c, its head car centred near (y, x) and running along
    // (w, v).
    static int train(int cars, uint32_t c, int z, int y, int x, int w, int v) {
        const int ti = Train::add(Train::count(), 0, cars, 15);
        EXPECT_GE(ti, 0);
        Train::m_Clr[static_cast<size_t>(ti)] = static_cast<int32_t>(c);
        EXPECT_TRUE(Train::setRail(ti, z, y, x, w, v));
        return ti;
    }
    // The pixel where car k's outline is centred.
    uint32_t carPixel(int ti, int k) const {
        return px(sx(Train::getRCX(ti, k)) + 1, py(Train::getRCY(ti, k)));
    }
    static std::vector<int32_t> pick(int ti, int k) {
        const size_t c = static_cast<size_t>(Train::getRSIndex(ti, k)) * 8;
        return {Train_rs::m_as4.begin() + static_cast<std::ptrdiff_t>(c),
                Train_rs::m_as4.begin() + static_cast<std::ptrdiff_t>(c + 8)};
    }
};

TEST_F(TrainViewTest, CarsAreFilledInTheTrainColourOutlinedInBlackAndKeptForPicking) {
    const int ti = train(3, kRed, kGround, Y, 1600, 0, 1);
    frame();
    save("train-cars");
    for (int k = 0; k < 3; k++) {
        EXPECT_EQ(carPixel(ti, k), kRed) << "car " << k;
        // The drawn outline is the one picking uses, and its corners are black.
        std::vector<int32_t> p;
        ASSERT_TRUE(M::getCarOutline(ti, k, p));
        EXPECT_EQ(pick(ti, k), p) << "car " << k;
        for (int c = 0; c < 4; c++)
            EXPECT_EQ(px(p[2 * c + 1], p[2 * c]), 0x000000u) << "car " << k << " corner " << c;
        const std::vector<int32_t> hit =
            Train::searchIndex_syx(py(Train::getRCY(ti, k)), sx(Train::getRCX(ti, k)) + 1);
        EXPECT_EQ(hit, std::vector<int32_t>{ti});
    }
    // A car is 2 x 27 pixels long and 18 wide across the track; beside it lies the track land.
    const int cx = sx(Train::getRCX(ti, 0)) + 1, cy = py(Y);
    EXPECT_EQ(px(cx, cy - 8), kRed);
    EXPECT_EQ(px(cx, cy - 12), 0xC0B890u);
}

TEST_F(TrainViewTest, CarsOutsideTheWindowAreNotDrawnAndForgetTheirOutline) {
    const int ti = train(3, kRed, kGround, Y, 1600, 0, 1);
    frame();
    ASSERT_NE(pick(ti, 2)[0], -1);
    // The window's left edge now lies between car 1 and car 2.
    view(1, 12, Y, 2600);
    frame();
    EXPECT_EQ(carPixel(ti, 0), kRed);
    EXPECT_EQ(carPixel(ti, 1), kRed);
    EXPECT_LT(sx(Train::getRCX(ti, 2)) + 1, 0);
    EXPECT_EQ(pick(ti, 2), std::vector<int32_t>(8, -1));
    EXPECT_NE(pick(ti, 1)[0], -1);
    // Entirely outside: no pixel of its colour anywhere.
    view(1, 12, Y, 9000);
    frame();
    const Raster& r = g.backBuffer();
    int seen = 0;
    for (int yy = 0; yy < r.height(); yy++)
        for (int xx = 0; xx < r.width(); xx++)
            seen += r.getPixel(xx, yy) == kRed;
    EXPECT_EQ(seen, 0);
    EXPECT_EQ(pick(ti, 0), std::vector<int32_t>(8, -1));
}

TEST_F(TrainViewTest, ElevatedTrackAndTrainsGoOverTheGroundTrains) {
    const int low = train(2, kRed, kGround, Y, 2200, 0, 1);
    const int high = train(2, kBlue, kHigh, 2400, 2200, 1, 0);
    // Park the elevated train off the crossing first: its track covers the ground train.
    frame();
    const int cx = sx(2200), cy = py(Y);
    EXPECT_EQ(px(cx + 1, cy), 0x000000u) << "the elevated centre band";
    EXPECT_EQ(px(cx + 5, cy), 0xFFFFFFu) << "the elevated track's band";
    EXPECT_EQ(carPixel(low, 1), kRed);
    // Now onto the crossing: the elevated train shows there.
    ASSERT_TRUE(Train::setRail(high, kHigh, Y, 2200, 1, 0));
    frame();
    save("train-elevated");
    EXPECT_EQ(px(cx + 1, cy), kBlue);
    EXPECT_EQ(carPixel(low, 1), kRed);
}

TEST_F(TrainViewTest, LabelsShowNumberTestRunOrLoad) {
    const int ti = train(2, kRed, kGround, Y, 1600, 0, 1);
    Recorder rec;
    rec._wm_size(432, 768);
    rec.lock();
    tug.m_g = &rec;
    const auto labelHas = [&](uint32_t colour) {
        const int lx = sx(Train::getRCX(ti, 0)) + 1, ly = py(Train::getRCY(ti, 0)) + 1;
        for (int yy = ly; yy < ly + small.getHeight() + 2; yy++)
            for (int xx = lx; xx < lx + small.getHeight() * 3; xx++)
                if (rec.backBuffer().getPixel(xx, yy) == colour) return true;
        return false;
    };
    const auto label = [&]() -> std::string {
        rec.texts.clear();
        frame();
        return rec.texts.empty() ? "" : rec.texts.back();
    };
    EXPECT_EQ(label(), "");

    sba[kShowTrainNo] = 1;
    EXPECT_EQ(label(), "01");
    EXPECT_TRUE(labelHas(0x000000));
    EXPECT_TRUE(labelHas(0xFFFFFF));

    // Without a timetable the train is on a test run.
    sba[kShowTrainNo] = 0;
    sba[kShowPassengers] = 1;
    ASSERT_TRUE(Train::isTestRun(ti));
    EXPECT_EQ(label(), "\x8e\x8e"); // 試
    EXPECT_TRUE(labelHas(0x00FFFF));
    EXPECT_TRUE(labelHas(0x0000FF));

    // In service: the passengers aboard, coloured by the load.
    Train::clearDia(ti);
    const size_t b = static_cast<size_t>(ti) * Train::DIA;
    Train::m_aDiaFo[b] = 0;
    Train::m_aDiaAr[b] = 0;
    Train::m_aDiaLe[b] = 60000;
    Train::m_aDiaFo[b + 1] = 0;
    Train::m_aDiaAr[b + 1] = 120000;
    Train::m_aDiaLe[b + 1] = -1;
    Train::m_DiaIdx[static_cast<size_t>(ti)] = 0;
    ASSERT_FALSE(Train::isTestRun(ti));
    Train::m_iPassenger[static_cast<size_t>(ti)] = 300; // 150 % of two cars
    EXPECT_EQ(label(), "300");
    EXPECT_TRUE(labelHas(static_cast<uint32_t>(M::getTakeRateColor(150))));
    EXPECT_TRUE(labelHas(0xCCCCCC));
    tug.m_g = &g;
}

TEST(TrainLabelColour, BlueWhiteYellowRedByLoad) {
    struct Case {
        int rate;
        int colour;
    };
    for (const Case c :
         {Case{0, 0x0000FF}, Case{32, 0x8080FF}, Case{64, 0xFFFFFF}, Case{100, 0xFFFF6F},
          Case{128, 0xFFFE00}, Case{255, 0xFF0000}, Case{300, 0xFF0000}, Case{-5, 0x0000FF}})
        EXPECT_EQ(MainCanvasMap::getTakeRateColor(c.rate), c.colour) << c.rate;
}

TEST_F(TrainViewTest, OccupiedSectionsTakeTheTrainColour) {
    const int ti = train(2, kRed, kGround, Y, 1200, 0, 1);
    const int free = lay(0, 12, kGround, 2800, 200, kGround, 2800, 1400);
    ASSERT_GE(free, 0);
    sba[kShowBlocks] = 1;
    frame();
    // The centre band of the held section, away from the cars.
    EXPECT_EQ(px(sx(2800), py(Y)), kRed);
    EXPECT_EQ(px(sx(800), py(2800)), 0x000000u);
    sba[kShowBlocks] = 0;
    frame();
    EXPECT_EQ(px(sx(2800), py(Y)), 0x000000u);

    // By index: thick style gets a line in the train's colour, the thin style is recoloured.
    sba[kShowBlocks] = 1;
    M::putRail2D(tug, ground, 0xFFFFFF, false, false);
    EXPECT_EQ(px(sx(2800), py(Y)), kRed);
    tug.setColor(0x000000);
    tug.fillRect(0, 0, Frame::m_iSizeX, Frame::m_iSizeY);
    sba[kViewMode] = 0;
    M::putRail2D(tug, ground, 0xFFFFFF, false, true);
    int ox, oy;
    ox = Frame::m_iSizeX / 2 - Map::m_mx / 2 + 2800 / 100;
    oy = Frame::m_iSizeY / 2 - Map::m_my / 2 + Map::m_my - 1 - Y / 100;
    EXPECT_EQ(px(ox, oy), kRed);

    // The overview: the held segment and every car a pixel in the train's colour.
    sba[kViewMode] = 0;
    frame();
    save("train-overview");
    EXPECT_EQ(px(ox, oy), kRed);
    const int carX = Frame::m_iSizeX / 2 - Map::m_mx / 2 + Train::getRCX(ti, 1) / 100;
    EXPECT_EQ(px(carX, oy), kRed);
    EXPECT_EQ(px(Frame::m_iSizeX / 2 - Map::m_mx / 2 + 10,
                 Frame::m_iSizeY / 2 - Map::m_my / 2 + Map::m_my - 1 - 2800 / 100),
              0xFFFFFFu);
    EXPECT_TRUE(Heisoku::getTI(hsGround) == ti);
}

TEST_F(TrainViewTest, WalkersAreYellowSquares) {
    const int32_t d = MainCanvasPassenger::createDestination(10, 10, 13, 20, true, false);
    ASSERT_GE(d, 0);
    const int32_t u = Traveler::add(d, 0, 1);
    ASSERT_TRUE(Traveler::isStart(u));
    Traveler::advance(1000);
    const std::vector<int32_t> p = Traveler::getRYX(u);
    ASSERT_EQ(p.size(), 2u);
    frame();
    save("walker");
    const int x = sx(p[1]), y = py(p[0]);
    EXPECT_EQ(px(x, y), 0xFFFF66u);
    EXPECT_EQ(px(x - 2, y - 2), 0xFFFF66u);
    EXPECT_EQ(px(x + 2, y + 2), 0xFFFF66u);
    EXPECT_NE(px(x + 3, y), 0xFFFF66u);
    EXPECT_NE(px(x, y - 3), 0xFFFF66u);
    // Still waiting at its start: not on its way, not drawn.
    const int32_t v = Traveler::add(d, -100000, 1);
    ASSERT_FALSE(Traveler::isStart(v));
    Traveler::remove(u);
    frame();
    EXPECT_NE(px(x, y), 0xFFFF66u);
    EXPECT_NE(px(sx(1000), py(1000)), 0xFFFF66u);
}

TEST_F(TrainViewTest, ThePaintLeavesTrainsOnGoneTrackToTheTick) {
    const int ti = train(2, kRed, kHigh, 2400, 2200, 1, 0);
    frame();
    const std::vector<int32_t> before = pick(ti, 0);
    Heisoku::removeRail(elevated);
    ASSERT_FALSE(Rail::isValid(elevated));
    // The paint on its own changes nothing.
    M::m_bPaint = M::m_bWaitingPaint = true;
    M::putMap(tug, small);
    M::m_bPaint = M::m_bWaitingPaint = false;
    EXPECT_TRUE(Train::isArrange(ti));
    EXPECT_EQ(pick(ti, 0), before);
    // The tick before the next paint takes it off the track.
    frame();
    EXPECT_FALSE(Train::isArrange(ti));
    EXPECT_EQ(pick(ti, 0), std::vector<int32_t>(8, -1));
}

TEST_F(TrainViewTest, TheViewFollowsATrainAndATravelerOnTheTick) {
    int trainIdx = -1, idx = -1;
    int64_t camera = 0;
    bool cursorR = false;
    M::bindFollow(&trainIdx, &idx, &camera, &cursorR);
    const int ti = train(2, kRed, kHigh, 2400, 2200, 1, 0);
    trainIdx = ti;
    M::m_bTrainLock = true;
    frame();
    const int32_t hy = Train::getRCY(ti, 0), hx = Train::getRCX(ti, 0);
    EXPECT_EQ(sdwa[kViewCentreY], hy);
    EXPECT_EQ(sdwa[kViewCentreX], hx);
    EXPECT_EQ(sdwa[kTrackCursorY], hy);
    EXPECT_EQ(la[kViewCentreFineY], int64_t{hy} * 1000);
    EXPECT_EQ(la[kCursorFineX], int64_t{hx} * 1000);
    EXPECT_EQ(swa[kCursorRow], hy / 100);
    EXPECT_EQ(swa[kCursorCol], hx / 100);
    EXPECT_EQ(camera, kHigh * 1000);
    // The visible area is the followed one already, and the head sits in the middle.
    EXPECT_LE(Map::m_rfy, hy);
    EXPECT_GE(Map::m_rty, hy);
    EXPECT_EQ(carPixel(ti, 0), kRed);
    M::m_bTrainLock = false;

    // A traveler: followed while valid, dropped with the track cursor back when it is gone.
    const int32_t d = MainCanvasPassenger::createDestination(10, 10, 13, 20, true, false);
    const int32_t u = Traveler::add(d, 0, 1);
    Traveler::advance(2000);
    idx = u;
    M::m_bTravelerLock = M::m_bTravelerView = true;
    frame();
    const std::vector<int32_t> p = Traveler::getRYX(u);
    EXPECT_EQ(sdwa[kViewCentreY], p[0]);
    EXPECT_EQ(sdwa[kViewCentreX], p[1]);
    EXPECT_TRUE(M::m_bTravelerLock);
    EXPECT_FALSE(cursorR);
    Traveler::remove(u);
    frame();
    EXPECT_FALSE(M::m_bTravelerLock);
    EXPECT_FALSE(M::m_bTravelerView);
    EXPECT_TRUE(cursorR);
    EXPECT_EQ(sdwa[kViewCentreY], p[0]) << "the view stays where it was";
}

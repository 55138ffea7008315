#include "tests/construct/BuildFixture.h"

#include "platform/Png.h"
#include "platform/Raster.h"
#include "ui/DJFont.h"
#include "ui/Frame.h"
#include "ui/Graphics.h"
#include "ui/PkGrph.h"
#include "ui/PkWnd.h"
#include "ui/PkWnd2.h"
#include "views/MainCanvasMap.h"

#include <cstdlib>
#include <string>

namespace {

using M = MainCanvasMap;

constexpr int32_t Y = 12100;     // the main line runs east along this row
constexpr int32_t kSide = 25600; // 2.56 km a side

// A ridge running north-south, 30 m high at x = 16000, for the tunnel.
int ridge(int32_t, int32_t rx) {
    return 80 + std::max(0, 300 - std::abs(rx - 16000) * 300 / 2000);
}

} // namespace

// A two-station line built through the commands only, the way the player builds it: land
// bought first, then ground track, an elevated part, a tunnel through a ridge, a junction into
// a yard, signals, platforms and station buildings. Every command is charged what it showed.
class ScenarioTest : public BuildTest, public ::testing::WithParamInterface<int> {
protected:
    int64_t track = 0, stations = 0, other = 0; // what the shown costs add up to

    void SetUp() override {
        BuildTest::SetUp();
        makeMap(GetParam(), kSide / GetParam());
        terrain(ridge);
        spd = 8;
    }

    // One command's charge against what it showed.
    template <class F> void charged(int64_t shown, int64_t& account, F run, const char* what) {
        ASSERT_GT(shown, 0) << what;
        const int64_t before = cash();
        run();
        EXPECT_EQ(before - cash(), shown) << what;
        account += shown;
    }
    void lay(TrackKind kind, int grade, V f, V c, V end, const char* what) {
        const TrackLaid shown = estimate(kind, grade, f, c);
        EXPECT_EQ(BuildTest::end(shown), end) << what;
        ASSERT_TRUE(shown.allowed()) << what;
        TrackLaid laid;
        charged(
            shown.cost, track, [&] { laid = BuildTest::lay(kind, grade, f, c); }, what);
        EXPECT_EQ(BuildTest::end(laid), end) << what;
    }
    void piece(V f, V c, bool yard, const char* what) {
        const PieceLay a{yard, f[0], f[1], f[2], c[1], c[2]};
        const PieceFound shown = B::buildPiece(a, CmdMode::Estimate);
        ASSERT_TRUE(shown.allowed()) << what;
        charged(
            shown.cost, stations, [&] { ASSERT_TRUE(B::buildPiece(a, CmdMode::Execute).ok); },
            what);
    }
    void building(int32_t y, int32_t x, const char* what) {
        const StationCell cell{(y + 19) / ms() + 1, x / ms()};
        const CommandResult shown = B::buildStation(cell, CmdMode::Estimate);
        ASSERT_TRUE(shown.allowed()) << what;
        charged(
            shown.cost, stations, [&] { ASSERT_TRUE(B::buildStation(cell, CmdMode::Execute).ok); },
            what);
    }
    void signal(int32_t x) {
        charged(
            B::kSignalCost, other,
            [x] {
                ASSERT_TRUE(B::setSignal({80, Y, x}, CmdMode::Execute).ok);
            },
            "signal");
    }

    // The plan view of the line, as the player sees it.
    void picture() {
        Graphics g;
        PkGrph tug;
        Frame::m_iSizeY = 300;
        Frame::m_iSizeX = 1200;
        W::bindClientSize(&Frame::m_iSizeY, &Frame::m_iSizeX);
        g._wm_size(300, 1200);
        g.lock();
        tug.m_g = &g;
        tug.setFont(DJFont::getFont(DJFont::STYLE_PLAIN | DJFont::SIZE_MEDIUM));
        PkWnd2::init();
        PkWnd::setGrph(&tug);
        PkWnd2::_wm_size(300, 1200, tug.getFontHeight());
        words::setBootDisplay(sba);
        sba[kViewMode] = 1;
        sdwa[kViewCentreY] = sdwa[kTrackCursorY] = Y + 400;
        sdwa[kViewCentreX] = sdwa[kTrackCursorX] = 12000;
        la[kViewCentreFineY] = int64_t{Y + 400} * 1000;
        la[kViewCentreFineX] = 12000 * 1000;
        swa[kZoom] = static_cast<int16_t>(300 * 8 / 10 / (ms() / 20)); // 2.4 km across
        M::m_iFY = -1;
        M::renewBlockSize(0);
        ASSERT_TRUE(M::prePaintMap());
        // The view's visible-area estimate does not grow with the mesh size: on 40 m meshes it
        // would leave out the track beyond a third of the picture. Draw all of it.
        Map::m_rfy = Map::m_rfx = 0;
        Map::m_rty = Map::getRYMax();
        Map::m_rtx = Map::getRXMax();
        Rail::renewPutList();
        M::m_bWaitingPaint = M::m_bPaint = true;
        M::putMap(tug, DJFont::getFont(DJFont::STYLE_PLAIN | DJFont::SIZE_SMALL));
        M::m_bWaitingPaint = M::m_bPaint = false;

        const char* dir = std::getenv("SENTO_BINARY_DIR");
        const std::string path =
            std::string(dir ? dir : ".") + "/construct-line-" + std::to_string(ms() / 10) + "m.png";
        const Raster& r = g.backBuffer();
        std::string err;
        EXPECT_TRUE(writePng(path, r.pixels(), r.width(), r.height(), r.stride(), &err)) << err;
        // Track and platforms are on the picture, not just the fields.
        int trackPixels = 0;
        for (int yy = 0; yy < r.height(); yy++)
            for (int xx = 0; xx < r.width(); xx++)
                if (r.getPixel(xx, yy) != 0x66DD33 && r.getPixel(xx, yy) != 0xDDCC66) trackPixels++;
        EXPECT_GT(trackPixels, 1000);

        PkWnd::setGrph(nullptr);
        W::bindClientSize(nullptr, nullptr);
        Frame::m_iSizeX = Frame::m_iSizeY = 0;
    }
};

TEST_P(ScenarioTest, TwoStationLineThroughTheCommandsOnly) {
    const int n = kSide / ms();
    const int32_t up = 8 * 1000 / ms(); // the 80 per mille item over 100 m

    // The land first: a band along the line, priced before it is bought.
    const LandRect band{(Y - 200) / ms(), 0, (Y + 1200) / ms(), n - 1};
    const int64_t landShown = books.buyLand(band, CmdMode::Estimate).cost;
    const int64_t landValue = books.selectRegionLand(band.fy, band.fx, band.ty, band.tx, -1);
    charged(
        landShown, other, [&] { books.buyLand(band, CmdMode::Execute); }, "land");
    EXPECT_EQ(la[kLandValue], landValue);

    const TrackKind G = TrackKind::Level, E = TrackKind::Elevated, T = TrackKind::Tunnel;
    const int F = kFollow;
    lay(G, F, {80, Y, 1000}, {80, Y, 6000}, {80, Y, 6000}, "ground west");
    lay(E, B::getGradePrm(1), {80, Y, 6000}, {0, Y, 7000}, {80 + up, Y, 7000}, "ramp up");
    lay(E, 0, {80 + up, Y, 7000}, {0, Y, 9000}, {80 + up, Y, 9000}, "viaduct");
    lay(E, B::getGradePrm(9), {80 + up, Y, 9000}, {0, Y, 10000}, {80, Y, 10000}, "ramp down");
    lay(G, F, {80, Y, 10000}, {80, Y, 14000}, {80, Y, 14000}, "ground middle");
    lay(T, 0, {80, Y, 14000}, {80, Y, 18000}, {80, Y, 18000}, "tunnel");
    lay(G, F, {80, Y, 18000}, {80, Y, 23000}, {80, Y, 23000}, "ground east");
    lay(G, F, {80, Y, 11000}, {80, Y + 900, 13700}, {80, Y + 900, 13700}, "branch");
    signal(5000);
    signal(19000);
    piece({80, Y, 2000}, {80, Y, 4000}, false, "platform A");
    piece({80, Y, 20000}, {80, Y, 22000}, false, "platform B");
    piece({80, Y + 600, 12800}, {80, Y + 900, 13700}, true, "yard");
    building(Y, 3000, "station A");
    building(Y, 21000, "station B");

    // The network.
    EXPECT_EQ(Bunki::count(), 1);
    EXPECT_GE(Bunki::searchIndex(80, Y, 11000), 0);
    EXPECT_EQ(Station::count(), 3);
    EXPECT_EQ(Station::countYard(), 1);
    EXPECT_EQ(Form::count(), 3);
    EXPECT_EQ(StBuild::count(), 2);
    EXPECT_EQ(Antenna::getType(80, Y, 5000), 3);
    EXPECT_EQ(Antenna::getType(80, Y, 19000), 3);
    EXPECT_EQ(Antenna::getType(80, Y, 11000), 2);
    EXPECT_EQ(Rail::m_typ[at(segmentAt(80 + up, Y, 8000))], 1);
    EXPECT_EQ(Rail::m_typ[at(segmentAt(80, Y, 16000))], 3);
    EXPECT_EQ(Rail::m_typ[at(segmentAt(80, Y, 14100))], 2);
    int deadEnds = 0;
    for (int32_t s = 0; s < Rail::size(); s++) {
        if (!Rail::isValid(s)) continue;
        for (const V& p : {Rail::getStartZYX(s), Rail::getEndZYX(s)})
            if (Rail::getAll_StartEnd(p).size() == 1) deadEnds++;
    }
    EXPECT_EQ(deadEnds, 3); // both ends of the line and the end of the yard: no gaps
    for (int st = 0; st < Station::size(); st++)
        if (Station::isValid(st) && !Station::isYard(st)) {
            EXPECT_GE(StBuild::searchStation(st), 0) << st; // its building joined it
        }

    // The books: every shown cost was charged, and the asset accounts hold what was built.
    EXPECT_EQ(kStartCash - cash(), track + stations + other);
    EXPECT_EQ(la[kStructureBook], track);
    EXPECT_EQ(la[kStationBook], stations);
    EXPECT_EQ(la[kLandValue], landValue);
    EXPECT_EQ(la[kDeductibleLoss], 0);
    EXPECT_EQ(books.getAccount(kExpenseDay), kStartCash - cash());

    picture();
}

INSTANTIATE_TEST_SUITE_P(MeshSizes, ScenarioTest, ::testing::Values(100, 400),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return std::to_string(i.param / 10) + "m";
                         });

// The construction and trade commands on a played stage (its railway in service, travelers on
// the way): an estimate changes nothing and an execute charges what it said; and the cursor
// side keeps what the map and the dispatch read of them.
#include "app/Checksum.h"
#include "app/HeadlessHost.h"
#include "app/Host.h"
#include "app/MainCanvas.h"
#include "passengers/Traveler.h"
#include "rail/FoBuild.h"
#include "rail/Rail.h"
#include "rail/StBuild.h"
#include "rail/Station.h"
#include "runtime/MainCanvasMath.h"
#include "runtime/MsgText.h"
#include "runtime/Sub.h"
#include "trains/Train.h"
#include "trains/Train_rs.h"
#include "ui/PkW_Text.h"
#include "ui/PkWnd.h"
#include "world/Building.h"
#include "world/MainCanvasCity.h"
#include "world/Map.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using V = std::vector<int32_t>;
using M = MainCanvasMap;

// Stage 1 after its lead-in: flat ground at 80 on 10 m meshes, the starter line along
// y = 12900 with its two station buildings on row 127, fields and villages around. The
// commands below work south of it, from y = 20000 on.
class CommandsTest : public ::testing::Test {
protected:
    TempDir dir;
    HeadlessHost host;
    MainCanvas* mc = nullptr;

    void SetUp() override {
        MainCanvas::m_b2IME = 0;
        // The same town whatever ran before.
        Sub::reset();
        MainCanvasMath::RND_reset();
        host.start(768, 432);
        host.runMs(50);
        mc = g_mcp;
        ASSERT_NE(mc, nullptr);
        mc->startScenario(1);
        host.runMs(50);
        ASSERT_EQ(mc->m_iState, 15);
        ASSERT_EQ(mc->m_swa[kMeshSize], 100);
        ASSERT_EQ(mc->m_swa[kGridUnit], 100);
        ASSERT_GT(Traveler::count(), 0);

        mc->m_la[kCash] = 100000000;
    }

    int64_t cash() const { return mc->m_la[kCash]; }
    uint64_t state() const { return stateChecksum(*mc); }
    J_String message() const { return PkW_Text::m_sa[PkWnd::getText(mc->m_iWndMsg, 0)]; }

    TrackLay track(TrackKind kind, int grade, V f, V t) const {
        TrackLay a;
        a.kind = kind;
        a.grade = grade;
        a.spd = 4;
        a.grid = 100;
        a.fz = f[0];
        a.fy = f[1];
        a.fx = f[2];
        a.tz = t[0];
        a.ty = t[1];
        a.tx = t[2];
        return a;
    }
    static V segmentsAt(int32_t y, int32_t x, bool elevated) {
        V out;
        const V list = MainCanvasBuild::getRailListR(y, x, elevated);
        for (size_t i = 0; i < list.size(); i += 5)
            out.push_back(list[i]);
        return out;
    }
    // The cursor-side first point and rail cursor of a track gesture.
    void gesture(int cmd, int prm, int kind, V f, V c) {
        mc->m_iCmdNow = cmd;
        mc->m_iCmdPrm = prm;
        mc->m_iFT = kind;
        mc->m_iFZ = f[0];
        mc->m_iFY = f[1];
        mc->m_iFX = f[2];
        railCursor(c);
    }
    void railCursor(V c) {
        mc->m_sdwa[kTrackCursorZ] = c[0];
        mc->m_sdwa[kTrackCursorY] = c[1];
        mc->m_sdwa[kTrackCursorX] = c[2];
    }
    void meshCursor(int my, int mx) {
        mc->m_swa[kCursorRow] = static_cast<int16_t>(my);
        mc->m_swa[kCursorCol] = static_cast<int16_t>(mx);
    }
    V railCursorNow() const {
        return {mc->m_sdwa[kTrackCursorZ], mc->m_sdwa[kTrackCursorY], mc->m_sdwa[kTrackCursorX]};
    }
};

// A command's answer, with the land an execute of track bought on top of its cost.
struct Answer {
    CommandResult r;
    int64_t land = 0;
};
Answer of(const CommandResult& r) {
    return {r, 0};
}
Answer of(const TrackLaid& r) {
    return {r, r.land};
}

struct Row {
    const char* what;
    std::function<Answer(CmdMode)> run;
};

} // namespace

// Every command, one after the other on the same game: the estimate leaves every store and the
// money as they were, and the execute right after it charges exactly the estimate.
TEST_F(CommandsTest, AnEstimateChangesNothingAndTheExecuteChargesIt) {
    constexpr int F = TrackLay::kFollowTarget;
    constexpr int kTrain = 5; // the list number bought below
    MainCanvas& c = *mc;
    const std::vector<Row> rows = {
        {"level track",
         [&](CmdMode m) {
             return of(
                 c.layTrack(track(TrackKind::Level, F, {80, 20000, 2000}, {80, 20000, 8000}), m));
         }},
        {"elevated track",
         [&](CmdMode m) {
             return of(c.layTrack(
                 track(TrackKind::Elevated, 0, {80, 21000, 2000}, {80, 21000, 8000}), m));
         }},
        {"embankment",
         [&](CmdMode m) {
             return of(c.layTrack(
                 track(TrackKind::Embankment, 1, {80, 22000, 2000}, {80, 22000, 8000}), m));
         }},
        {"tunnel",
         [&](CmdMode m) {
             return of(
                 c.layTrack(track(TrackKind::Tunnel, 0, {80, 23000, 2000}, {80, 23000, 8000}), m));
         }},
        {"class change",
         [&](CmdMode m) {
             return of(c.changeTrack({segmentsAt(20000, 5000, false), 8}, m));
         }},
        {"signal",
         [&](CmdMode m) {
             return of(c.setSignal({80, 20000, 5000}, m));
         }},
        {"signal erased",
         [&](CmdMode m) {
             return of(c.eraseSignal({80, 20000, 5000}, m));
         }},
        {"platform",
         [&](CmdMode m) {
             return of(c.buildPiece({false, 80, 20000, 3000, 20000, 4000}, m));
         }},
        {"yard",
         [&](CmdMode m) {
             return of(c.buildPiece({true, 80, 20000, 6000, 20000, 7000}, m));
         }},
        {"platform shortened",
         [&](CmdMode m) {
             return of(c.removePiece({20000, 3500, 20000, 4000}, m));
         }},
        {"station building",
         [&](CmdMode m) {
             return of(c.buildStation({202, 32}, m));
         }},
        {"station building removed",
         [&](CmdMode m) {
             return of(c.removeStation({202, 32}, m));
         }},
        {"track removed",
         [&](CmdMode m) { return of(c.removeTrack({segmentsAt(21000, 5000, true)}, m)); }},
        {"land bought",
         [&](CmdMode m) {
             return of(c.buyLand({230, 10, 232, 14}, m));
         }},
        {"land sold",
         [&](CmdMode m) {
             return of(c.sellLand({232, 14, 230, 10}, m));
         }},
        {"own house",
         [&](CmdMode m) {
             return of(c.buildOwnBuilding({26, 235, 20}, m));
         }},
        {"own house removed",
         [&](CmdMode m) {
             return of(c.removeOwnBuilding({235, 20}, m));
         }},
        {"road",
         [&](CmdMode m) {
             return of(c.buildRoad({236, 20}, m));
         }},
        {"road removed",
         [&](CmdMode m) {
             return of(c.removeRoad({236, 20}, m));
         }},
        {"train bought",
         [&](CmdMode m) {
             return of(c.buyTrain_main({0, 2, kTrain}, m));
         }},
        {"train placed",
         [&](CmdMode m) {
             return of(c.placeTrain({Train::toIndex(kTrain), 80, 20000, 2500, 0, 1}, m));
         }},
        {"train sold", [&](CmdMode m) { return of(c.sellTrain({Train::toIndex(kTrain)}, m)); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const uint64_t before = state();
        const int64_t money = cash(), trains = mc->m_lAssetsT;
        const Answer shown = row.run(CmdMode::Estimate);
        EXPECT_EQ(state(), before) << "the estimate changed the game";
        EXPECT_EQ(cash(), money);
        EXPECT_EQ(mc->m_lAssetsT, trains);
        ASSERT_TRUE(shown.r.allowed());

        const Answer done = row.run(CmdMode::Execute);
        ASSERT_TRUE(done.r.ok);
        EXPECT_EQ(done.r.msg, nullptr);
        EXPECT_EQ(done.r.cost, shown.r.cost);
        EXPECT_EQ(money - cash(), shown.r.cost + done.land);
        EXPECT_NE(state(), before) << "the execute did nothing";
    }
}

// Where a command cannot act its estimate says so, and neither it nor the execute changes
// anything or charges anything.
TEST_F(CommandsTest, WhereNothingCanBeDoneNothingChanges) {
    constexpr int F = TrackLay::kFollowTarget;
    MainCanvas& c = *mc;
    ASSERT_TRUE(c.layTrack(track(TrackKind::Level, F, {80, 20000, 2000}, {80, 20000, 8000}),
                           CmdMode::Execute)
                    .ok);
    ASSERT_TRUE(c.changeTrack({segmentsAt(20000, 5000, false), 8}, CmdMode::Execute).ok);
    ASSERT_TRUE(c.buildPiece({false, 80, 20000, 3000, 20000, 4000}, CmdMode::Execute).ok);
    const std::vector<Row> rows = {
        {"track going nowhere",
         [&](CmdMode m) {
             return of(
                 c.layTrack(track(TrackKind::Level, F, {80, 24000, 2000}, {80, 24000, 2000}), m));
         }},
        {"track bent off an end",
         [&](CmdMode m) {
             return of(
                 c.layTrack(track(TrackKind::Level, F, {80, 20000, 8000}, {80, 20400, 8400}), m));
         }},
        {"no segment to remove",
         [&](CmdMode m) {
             return of(c.removeTrack({{-1, 9999}}, m));
         }},
        {"class already",
         [&](CmdMode m) {
             return of(c.changeTrack({segmentsAt(20000, 6000, false), 8}, m));
         }},
        {"signal off the track",
         [&](CmdMode m) {
             return of(c.setSignal({80, 24000, 5000}, m));
         }},
        {"signal on a dead end",
         [&](CmdMode m) {
             return of(c.setSignal({80, 20000, 8000}, m));
         }},
        {"no signal to erase",
         [&](CmdMode m) {
             return of(c.eraseSignal({80, 24000, 5000}, m));
         }},
        {"platform off the track",
         [&](CmdMode m) {
             return of(c.buildPiece({false, 80, 24000, 3000, 24000, 4000}, m));
         }},
        {"platform on a platform",
         [&](CmdMode m) {
             return of(c.buildPiece({false, 80, 20000, 3200, 20000, 3800}, m));
         }},
        {"no platform to cut",
         [&](CmdMode m) {
             return of(c.removePiece({20000, 5000, 20000, 6000}, m));
         }},
        {"station building on track land",
         [&](CmdMode m) {
             return of(c.buildStation({199, 55}, m));
         }},
        {"no station building",
         [&](CmdMode m) {
             return of(c.removeStation({240, 40}, m));
         }},
        {"land of the track",
         [&](CmdMode m) {
             return of(c.buyLand({199, 50, 199, 60}, m));
         }},
        {"no company land",
         [&](CmdMode m) {
             return of(c.sellLand({240, 40, 241, 41}, m));
         }},
        {"not a building type",
         [&](CmdMode m) {
             return of(c.buildOwnBuilding({3, 240, 40}, m));
         }},
        {"no own building",
         [&](CmdMode m) {
             return of(c.removeOwnBuilding({240, 40}, m));
         }},
        {"road on a station building",
         [&](CmdMode m) {
             return of(c.buildRoad({127, 91}, m));
         }},
        {"road off the terrain",
         [&](CmdMode m) {
             return of(c.buildRoad({-1, 40}, m));
         }},
        {"no road",
         [&](CmdMode m) {
             return of(c.removeRoad({240, 40}, m));
         }},
        {"no such train",
         [&](CmdMode m) {
             return of(c.buyTrain_main({0, 0, 7}, m));
         }},
        {"no train to sell", [&](CmdMode m) { return of(c.sellTrain({-1}, m)); }},
        {"train on the track already",
         [&](CmdMode m) {
             return of(c.placeTrain({0, 80, 20000, 5000, 0, 1}, m));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const uint64_t before = state();
        const int64_t money = cash();
        const Answer shown = row.run(CmdMode::Estimate);
        EXPECT_FALSE(shown.r.ok);
        EXPECT_EQ(shown.r.cost, -1);
        const Answer done = row.run(CmdMode::Execute);
        EXPECT_FALSE(done.r.ok);
        EXPECT_EQ(state(), before);
        EXPECT_EQ(cash(), money);
    }
}

// Laying track at the cursors: the preview the map hook asks for shows the cost and the end
// and puts the cursor on the end's height; the build pays, and first point, cursor and view
// move on by the laid vector.
TEST_F(CommandsTest, TrackAtTheCursor) {
    gesture(MainCanvasBuild::kCmdGround, MainCanvasBuild::kFollowCursor, 0, {80, 20000, 2000},
            {80, 20000, 5000});
    mc->m_sdwa[kViewCentreX] = 4000;
    mc->m_la[kViewCentreFineX] = 4000 * 1000;
    mc->m_bRepaint = false;
    ASSERT_NE(M::m_pfnGesturePreview, nullptr);
    M::m_pfnGesturePreview(0);
    EXPECT_EQ(mc->m_sqwCost, 3000 * 16 / 100);
    EXPECT_EQ((V{mc->m_iNZ, mc->m_iNY, mc->m_iNX}), (V{80, 20000, 5000}));
    EXPECT_TRUE(M::m_bPutRail3D);
    EXPECT_EQ((V{M::m_iPutRailTZ, M::m_iPutRailTY, M::m_iPutRailTX}), (V{80, 20000, 5000}));
    EXPECT_TRUE(mc->m_bRepaint) << "the end moved";

    // On top of the track the land under it, houses written off.
    const int64_t before = cash(), land = mc->m_la[kLandValue], loss = mc->m_la[kDeductibleLoss];
    ASSERT_TRUE(mc->selectTrack());
    EXPECT_EQ(before - cash(),
              480 + (mc->m_la[kLandValue] - land) + (mc->m_la[kDeductibleLoss] - loss));
    EXPECT_EQ(mc->m_sqwCost, 480);
    EXPECT_EQ((V{mc->m_iFZ, mc->m_iFY, mc->m_iFX}), (V{80, 20000, 5000}));
    EXPECT_EQ(railCursorNow(), (V{80, 20000, 8000}));
    EXPECT_EQ(mc->m_sdwa[kViewCentreX], 7000);
    EXPECT_EQ(mc->m_la[kViewCentreFineX], 7000 * 1000);

    // Nothing to lay shows no cost, and the preview shrinks to the first point.
    railCursor({80, 20400, 5400}); // 45 degrees off the end
    M::m_pfnGesturePreview(0);
    EXPECT_EQ(mc->m_sqwCost, 0);
    EXPECT_EQ((V{mc->m_iNZ, mc->m_iNY, mc->m_iNX}), (V{80, 20000, 5000}));
    EXPECT_FALSE(mc->selectTrack());

    // The importers' piece leaves no first point behind.
    mc->constructRail(0, 4, 80, 24500, 2000, 80, 24500, 3000);
    EXPECT_EQ(mc->m_iFY, -1);
    EXPECT_EQ(Rail::getAll_RZYX(80, 24500, 2500).size(), 1u);
}

// Level track aimed lower than the ground lets it go: the preview leaves the cursor on the
// height of the end it found, and later previews and the build of the same gesture still work
// from the height the player pointed at, so the shown cost is the one charged.
TEST_F(CommandsTest, LevelTrackPreviewIsStableAndChargedAsShown) {
    for (int gy = 248; gy <= 252; gy++)
        for (int gx = 0; gx <= Map::m_mx; gx++)
            Map::setSLv(gy, gx, 110 - std::max(0, std::min(30, (gx * 100 - 3000) / 50)));
    gesture(MainCanvasBuild::kCmdGround, MainCanvasBuild::kFollowCursor, 0, {110, 25000, 1000},
            {80, 25000, 4000}); // 1 R down every 100 R
    MainCanvas::gesturePreview(0);
    const int64_t shown = mc->m_sqwCost;
    EXPECT_EQ((V{mc->m_iNZ, mc->m_iNY, mc->m_iNX}), (V{109, 25000, 1100}));
    EXPECT_EQ(mc->m_sdwa[kTrackCursorZ], 109);
    MainCanvas::gesturePreview(0);
    EXPECT_EQ((V{mc->m_iNZ, mc->m_iNY, mc->m_iNX}), (V{109, 25000, 1100}));
    EXPECT_EQ(mc->m_sqwCost, shown);
    const int64_t before = cash(), land = mc->m_la[kLandValue], loss = mc->m_la[kDeductibleLoss];
    ASSERT_TRUE(mc->selectTrack());
    EXPECT_EQ(before - cash(),
              shown + (mc->m_la[kLandValue] - land) + (mc->m_la[kDeductibleLoss] - loss));
    EXPECT_EQ(Rail::getAll_StartEnd(109, 25000, 1100).size(), 1u);
}

// The mesh gestures: range removal shows 20 for every track cell of the rectangle but charges
// 20 a segment; land is bought with the price and the marks left on it; the terrain-editing
// walk gathers the cells it may change.
TEST_F(CommandsTest, RegionsAtTheCursor) {
    constexpr int F = TrackLay::kFollowTarget;
    ASSERT_TRUE(mc->layTrack(track(TrackKind::Level, F, {80, 20000, 2000}, {80, 20000, 8000}),
                             CmdMode::Execute)
                    .ok);
    mc->m_iFT = 200;
    mc->m_iFY = 199;
    mc->m_iFX = 50;
    meshCursor(200, 52);
    MainCanvas::gesturePreview(200);
    EXPECT_EQ(mc->m_sqwCost, 6 * MainCanvasBuild::kRemoveRailCost);
    mc->m_iaRailList = mc->getRailListM(false, true);
    ASSERT_FALSE(mc->m_iaRailList.empty());
    int64_t before = cash();
    mc->removeRail();
    EXPECT_EQ(before - cash(), MainCanvasBuild::kRemoveRailCost);
    EXPECT_TRUE(Rail::getAll_RZYX(80, 20000, 5000).empty());

    // Land: the price the walk showed is what the purchase cost; the marks stay on it.
    mc->m_iFY = 232;
    mc->m_iFX = 14;
    meshCursor(230, 10);
    MainCanvas::gesturePreview(100);
    const int64_t price = mc->m_sqwCost;
    ASSERT_GT(price, 0);
    std::fill(MainCanvasWorld::m_sbaSelectRegion.begin(), MainCanvasWorld::m_sbaSelectRegion.end(),
              0);
    before = cash();
    mc->buyTochi();
    EXPECT_EQ(before - cash(), price);
    EXPECT_EQ(mc->m_sqwCost, price);
    EXPECT_EQ(Map::getTyp(231, 12), Map::TYP_BOUGHT);
    EXPECT_EQ(MainCanvasWorld::m_sbaSelectRegion[231 * size_t{256} + 12], 1);
    before = cash();
    mc->sellTochi();
    EXPECT_EQ(cash() - before, mc->m_sqwCost * 95 / 100);
    EXPECT_EQ(Map::getTyp(231, 12), Map::TYP_VACANT);

    // Terrain editing, walked backwards: the cells whose type may be changed, in walking order.
    MainCanvasWorld::setMapTyp(240, 40, Map::TYP_RIVER);
    MainCanvasWorld::setMapTyp(240, 41, Map::TYP_TRACK);
    MainCanvasWorld::setMapTyp(241, 40, Map::TYP_VACANT);
    MainCanvasWorld::setMapTyp(241, 41, Map::TYP_STATION);
    EXPECT_EQ(mc->selectRegion(241, 41, 240, 40, -11), 0);
    EXPECT_EQ(mc->m_iaMeshList, (V{241, 40, 240, 40}));
    EXPECT_EQ(MainCanvasWorld::m_sbaSelectRegion[240 * size_t{256} + 40], 1);
    EXPECT_EQ(MainCanvasWorld::m_sbaSelectRegion[240 * size_t{256} + 41], 0);
    EXPECT_EQ(mc->m_sqwCost, 0);
}

// Platforms, station buildings, signals, buildings and trains at the cursors: what the cost
// readouts get, where the marks go, and what the player is told.
TEST_F(CommandsTest, StationsAndTradeAtTheCursor) {
    constexpr int F = TrackLay::kFollowTarget;
    ASSERT_TRUE(mc->layTrack(track(TrackKind::Level, F, {80, 20000, 2000}, {80, 20000, 8000}),
                             CmdMode::Execute)
                    .ok);
    const int32_t seg = Rail::getAll_RZYX(80, 20000, 3000).at(0);

    // The platform's cost puts both marks on the track and remembers the segment.
    mc->m_iFZ = 0;
    mc->m_iFY = 20000;
    mc->m_iFX = 3000;
    railCursor({0, 20000, 4000});
    mc->m_iFZ = 80;
    mc->renewCostForm(false);
    EXPECT_EQ(mc->m_sqwCost, 1000 * 100);
    EXPECT_EQ(mc->m_iCmdPrm, seg);
    EXPECT_EQ(mc->m_sdwa[kTrackCursorZ], 80);
    EXPECT_EQ((V{mc->m_iNY, mc->m_iNX}), (V{20000, 4000}));
    // Not covered by the money: the player is told, nothing is built.
    mc->m_la[kCash] = -MainCanvasEconomy::getAssets();
    EXPECT_LT(mc->selectFoBuild(false), 0);
    EXPECT_EQ(message(), J_String("資金が足りません"));
    EXPECT_EQ(mc->m_iMsgWait, 2000);
    EXPECT_TRUE(FoBuild::searchIndex(80, 20000, 3500).empty());
    mc->m_la[kCash] = 100000000;
    EXPECT_GE(mc->selectFoBuild(false), 0);
    // Removing part of it: the cost and the heights at both marks.
    mc->m_iFX = 3500;
    railCursor({0, 20000, 4000});
    mc->renewCostRForm();
    EXPECT_EQ(mc->m_sqwCost, MainCanvasBuild::kRemovePieceCost);
    EXPECT_EQ(mc->m_iNZ, 80);
    EXPECT_TRUE(mc->selectRemoveFoBuild());

    // A station building: the question's cost, then a full station store.
    meshCursor(202, 60);
    ASSERT_TRUE(mc->askStation());
    EXPECT_EQ(mc->m_sqwCost, StBuild::getCost() + MainCanvasWorld::getLandValue_myx(202, 60));
    const int32_t max = Station::m_max;
    Station::m_max = Station::count();
    EXPECT_EQ(mc->confirmStation(), -1);
    EXPECT_EQ(message(), J_String("駅数の上限です"));
    Station::m_max = max;
    meshCursor(127, 91);
    EXPECT_TRUE(mc->askRemoveStBuild());
    EXPECT_EQ(mc->m_sqwCost, MainCanvasBuild::kRemoveStBuildCost);

    // Signals go on the first track through the cursor point, and only where there is track.
    railCursor({0, 20000, 6000});
    int64_t before = cash();
    EXPECT_TRUE(mc->selectSignal(false));
    EXPECT_EQ(before - cash(), MainCanvasBuild::kSignalCost);
    railCursor({0, 24000, 6000});
    EXPECT_FALSE(mc->selectSignal(false));

    // Somebody else's house cannot be removed: the cost readout shows nothing can be done.
    ASSERT_GE(MainCanvasCity::constructBuilding(240, 40, 25, -1), 0);
    meshCursor(240, 40);
    mc->renewCostRemoveProp();
    EXPECT_EQ(mc->m_sqwCost, -1);
    EXPECT_EQ(PkW_Text::m_sa[PkWnd::getText(mc->m_iWndCost, 1)], J_String(" *,***,***,***-"));
    before = cash();
    mc->removeProp();
    EXPECT_EQ(cash(), before);
    // One of the company's own, built and removed at the cursor.
    meshCursor(241, 40);
    mc->buildProp(26);
    EXPECT_TRUE(Building::isOwner(241, 40));
    mc->removeProp();
    EXPECT_EQ(Map::getTyp(241, 40), Map::TYP_VACANT);

    // A road and back.
    meshCursor(242, 40);
    ASSERT_FALSE(Map::isRoad(242, 40));
    mc->createRoad();
    EXPECT_TRUE(Map::isRoad(242, 40));
    mc->eraseRoad();
    EXPECT_FALSE(Map::isRoad(242, 40));

    // The purchase windows' choice that cannot be bought, with its message.
    mc->m_iBuyTrainS = 0;
    mc->m_iBuyTrainC = 0;
    mc->m_iBuyTrainCom = Train_rs::MAX_COMPOSE;
    EXPECT_FALSE(mc->buyTrain());
    EXPECT_EQ(message(), J_String(MsgText::kNoSuchTrain));
    EXPECT_EQ(mc->m_iMsgWait, 2000);
}

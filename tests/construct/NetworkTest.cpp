#include "tests/construct/BuildFixture.h"

namespace {

// Traveler removals the station commands asked for.
std::vector<int32_t> g_gone;

} // namespace

class NetworkTest : public BuildTest {
protected:
    void SetUp() override {
        BuildTest::SetUp();
        swa[kGridUnit] = 50; // track along y = 5050 stays in one row of cells
        Map::init_gs(50);
        g_gone.clear();
        B::m_pfnRemoveStationTravelers = [](int32_t st) { g_gone.push_back(st); };
    }

    // What the last piece or station helper was told.
    const char* told = nullptr;

    // A platform (or yard) piece from x0 to x1 on the level track along y = 5050, as the
    // player marks it: built when its estimate lets it. The cost it was shown; made gets the
    // piece, or -1.
    int64_t piece(int32_t x0, int32_t x1, bool yard = false, int32_t* made = nullptr) {
        const PieceLay a{yard, 80, 5050, x0, 5050, x1};
        const PieceFound shown = B::buildPiece(a, CmdMode::Estimate);
        told = shown.msg;
        int32_t k = -1;
        if (shown.allowed()) {
            const PieceFound r = B::buildPiece(a, CmdMode::Execute);
            told = r.msg;
            if (r.ok) k = r.made;
        }
        if (made) *made = k;
        return shown.cost;
    }
    // A station building, when its estimate lets it: the cost shown, or -1.
    int64_t station(int32_t my, int32_t mx, int32_t* made = nullptr) {
        const CommandResult shown = B::buildStation({my, mx}, CmdMode::Estimate);
        told = shown.msg;
        if (!shown.allowed()) return -1;
        const CommandResult r = B::buildStation({my, mx}, CmdMode::Execute);
        told = r.msg;
        if (made) *made = r.ok ? r.made : -1;
        return shown.cost;
    }
    // The segments through the point, as the removal and class-change lists hold them.
    static V listAt(int32_t y, int32_t x, bool elevated = false) {
        return segments(B::getRailListR(y, x, elevated));
    }
    static V segments(const V& list) {
        V out;
        for (size_t i = 0; i < list.size(); i += 5)
            out.push_back(list[i]);
        return out;
    }
};

// Every segment crossing a cell of the rectangle goes whole; the land it leaves is the
// company's again, the road under it stays a road.
TEST_F(NetworkTest, RangeRemovalTakesWholeSegments) {
    W::createRoad(50, 45);
    spd = 4;
    ground({80, 5050, 1000}, {80, 5050, 3000});
    spd = 8;
    ground({80, 5050, 3000}, {80, 5050, 6000});
    spd = 4;
    ground({80, 5050, 6000}, {80, 5050, 9000});
    ASSERT_EQ(Rail::count(), 3);
    EXPECT_TRUE(Map::isRoad(50, 45));

    const V list = B::getRailListM(50, 40, 50, 42, false);
    // One entry for each cell the segment crosses, with the part inside it.
    const int32_t mid = segmentAt(80, 5050, 4500);
    ASSERT_EQ(list.size(), 15u);
    EXPECT_EQ(segments(list), (V{mid, mid, mid}));
    EXPECT_EQ((V(list.begin() + 1, list.begin() + 5)), (V{5050, 4000, 5050, 4100}));
    EXPECT_EQ(B::removeTrack({segments(list)}, CmdMode::Estimate).cost, B::kRemoveRailCost);
    const int64_t before = cash();
    B::removeTrack({segments(list)}, CmdMode::Execute);
    EXPECT_EQ(before - cash(), B::kRemoveRailCost); // the charge counts segments
    EXPECT_EQ(Rail::count(), 2);
    EXPECT_LT(segmentAt(80, 5050, 3500), 0);
    EXPECT_LT(segmentAt(80, 5050, 5900), 0);
    EXPECT_GE(segmentAt(80, 5050, 2900), 0);
    EXPECT_GE(segmentAt(80, 5050, 6100), 0);
    EXPECT_EQ(W::getMapTyp(50, 35), Map::TYP_BOUGHT);
    EXPECT_EQ(W::getMapTyp(50, 59), Map::TYP_BOUGHT);
    EXPECT_EQ(W::getMapTyp(50, 29), Map::TYP_TRACK);
    EXPECT_EQ(W::getMapTyp(50, 60), Map::TYP_TRACK);
    EXPECT_TRUE(Map::isRoad(50, 45));
    // The track ends left behind are ends again.
    EXPECT_EQ(Antenna::getType(80, 5050, 3000), 0);
    EXPECT_EQ(Antenna::getType(80, 5050, 6000), 0);
}

TEST_F(NetworkTest, RemovingTrackUnderAMiddlePieceRemovesThePlatform) {
    ground({80, 5050, 1000}, {80, 5050, 7000});
    ASSERT_GT(piece(2000, 3000), 0);
    ASSERT_GT(piece(3000, 4000), 0);
    ASSERT_GT(piece(4000, 5000), 0);
    ASSERT_EQ(Form::count(), 1);
    ASSERT_EQ(FoBuild::count(), 3);
    const int32_t st = Form::getSt(0);
    const V list = listAt(5050, 3500);
    ASSERT_EQ(list.size(), 1u);
    B::removeTrack({list}, CmdMode::Execute);
    EXPECT_EQ(FoBuild::count(), 0);
    EXPECT_EQ(Form::count(), 0);
    EXPECT_FALSE(Station::isValid(st));
    EXPECT_EQ(g_gone, (V{st}));
    // Cells still under track keep track land but lose the piece.
    EXPECT_EQ(W::getMapTyp(50, 25), Map::TYP_TRACK);
    EXPECT_EQ(W::getMapIdx(50, 25), -1);
}

// Two classes meeting at a point always meet at a block boundary, also after a class change.
TEST_F(NetworkTest, ClassChangeMakesTheBoundaryItNeeds) {
    ground({80, 5050, 1000}, {80, 5050, 3000});
    ground({80, 5050, 3000}, {80, 5100, 4000}); // a slight bend: a segment of its own
    ASSERT_EQ(Rail::count(), 2);
    const int32_t a = segmentAt(80, 5050, 2000), b = segmentAt(80, 5060, 3200);
    ASSERT_EQ(Rail::getHS(a), Rail::getHS(b));
    EXPECT_LT(Antenna::searchIndex(80, 5050, 3000), 0);

    const TrackClassChange change{listAt(5060, 3200), 8};
    const int64_t before = cash();
    B::changeTrack(change, CmdMode::Execute);
    EXPECT_EQ(before - cash(), B::getRailCost(Rail::length_cm(b), 8));
    EXPECT_EQ(Rail::getSpd(b), 8);
    EXPECT_EQ(Antenna::getType(80, 5050, 3000), 3);
    EXPECT_NE(Rail::getHS(a), Rail::getHS(b));
    int signals = 0;
    for (int32_t h : Rail::getAll_StartEnd(80, 5050, 3000))
        if (Rail::getSignal(h) >= 0) signals++;
    EXPECT_EQ(signals, 2);

    // The same class again costs nothing and changes nothing.
    const int64_t again = cash();
    EXPECT_FALSE(B::changeTrack(change, CmdMode::Execute).ok);
    EXPECT_EQ(again, cash());
}

TEST_F(NetworkTest, PlatformAndYardPiecesCostTheirLength) {
    ground({80, 5050, 1000}, {80, 5050, 9000});
    int32_t k = -1;
    const int64_t before = cash();
    const int64_t shown = piece(2000, 3500, false, &k);
    EXPECT_EQ(shown, 1500 * 100);
    ASSERT_GE(k, 0);
    EXPECT_EQ(before - cash(), shown);
    EXPECT_EQ(la[kStationBook], shown);
    EXPECT_EQ(W::getMapTyp(50, 25), Map::TYP_TRACK);
    EXPECT_EQ(W::getMapIdx(50, 25), k);
    // The track is divided at the piece's ends, which are platform edges.
    EXPECT_EQ(Rail::count(), 3);
    EXPECT_EQ(Antenna::getType(80, 5050, 2000), 1);
    EXPECT_EQ(Antenna::getType(80, 5050, 3500), 1);

    int32_t y = -1;
    EXPECT_EQ(piece(6000, 8000, true, &y), 2000);
    ASSERT_GE(y, 0);
    EXPECT_TRUE(FoBuild::isYard(y));
    EXPECT_TRUE(Station::isYard(Form::getSt(FoBuild::m_fo[at(y)])));

    // Not twice on the same track, and never where it is not level track at the first height.
    EXPECT_EQ(B::buildPiece({false, 80, 5050, 2500, 5050, 3000}, CmdMode::Estimate).cost, -1);
    EXPECT_EQ(B::buildPiece({false, 80, 3000, 2500, 3000, 3000}, CmdMode::Estimate).cost, -1);
}

// Removing the marked end part of a piece shortens it; a part inside it removes it whole.
TEST_F(NetworkTest, RemovingPartOfAPiece) {
    ground({80, 5050, 1000}, {80, 5050, 9000});
    int32_t k = -1;
    piece(2000, 5000, false, &k);
    ASSERT_GE(k, 0);
    const PieceFound found = B::removePiece({5050, 4000, 5050, 5000}, CmdMode::Estimate);
    EXPECT_EQ(found.cost, B::kRemovePieceCost);
    EXPECT_EQ(found.on, k);
    const int64_t before = cash();
    EXPECT_TRUE(B::removePiece({5050, 4000, 5050, 5000}, CmdMode::Execute).ok);
    EXPECT_EQ(before - cash(), B::kRemovePieceCost);
    ASSERT_TRUE(FoBuild::isValid(k));
    EXPECT_EQ(FoBuild::getEnds(k), (V{80, 5050, 2000, 80, 5050, 4000}));
    EXPECT_EQ(W::getMapIdx(50, 45), -1); // the cell the piece left
    EXPECT_EQ(W::getMapIdx(50, 30), k);

    const int32_t st = Form::getSt(FoBuild::m_fo[at(k)]);
    EXPECT_TRUE(B::removePiece({5050, 2500, 5050, 3000}, CmdMode::Execute).ok);
    EXPECT_EQ(FoBuild::count(), 0);
    EXPECT_FALSE(Station::isValid(st));
    EXPECT_EQ(g_gone, (V{st}));

    // Nothing under the marks: nothing to pay.
    EXPECT_EQ(B::removePiece({5050, 2500, 5050, 2500}, CmdMode::Estimate).cost, -1);
    EXPECT_EQ(B::removePiece({5050, 6000, 5050, 7000}, CmdMode::Estimate).cost, -1);
}

// A building next to a platform joins its station; two cells away it founds one of its own.
TEST_F(NetworkTest, StationBuildingsJoinOrFoundStations) {
    ground({80, 5050, 1000}, {80, 5050, 9000});
    piece(2000, 4000);
    ASSERT_EQ(Station::count(), 1);
    const int32_t st = Form::getSt(0);

    int32_t b = -1;
    int64_t before = cash();
    const int64_t shown = station(51, 30, &b);
    EXPECT_EQ(shown, StBuild::getCost() + W::getLandValue_myx(51, 30));
    EXPECT_EQ(before - cash(), shown);
    ASSERT_GE(b, 0);
    EXPECT_EQ(StBuild::m_st[at(b)], st);
    EXPECT_EQ(W::getMapTyp(51, 30), Map::TYP_STATION);
    EXPECT_EQ(W::getMapIdx(51, 30), b);
    EXPECT_EQ(la[kStationBook], 2000 * 100 + StBuild::getCost());
    // Its roads start on the side away from the platform.
    int seeds = 0;
    for (int n = 0; n < RoadExtend::size(); n++) {
        if (!RoadExtend::isValid(n) || RoadExtend::m_sb[at(n)] != b) continue;
        seeds++;
        EXPECT_EQ(RoadExtend::m_my[at(n)], 52);
        EXPECT_EQ(RoadExtend::m_mx[at(n)], 30);
    }
    EXPECT_EQ(seeds, 4);

    // On company land only the building is paid.
    W::setMapTyp(53, 30, Map::TYP_BOUGHT);
    int32_t far = -1;
    before = cash();
    EXPECT_EQ(station(53, 30, &far), StBuild::getCost());
    EXPECT_EQ(before - cash(), StBuild::getCost());
    ASSERT_GE(far, 0);
    const int32_t other = StBuild::m_st[at(far)];
    EXPECT_NE(other, st);
    EXPECT_EQ(Station::count(), 2);

    // Removal: 1000, company land again; a station left without anything goes, travelers too.
    EXPECT_EQ(B::removeStation({53, 30}, CmdMode::Estimate).cost, B::kRemoveStBuildCost);
    before = cash();
    EXPECT_TRUE(B::removeStation({53, 30}, CmdMode::Execute).ok);
    EXPECT_EQ(before - cash(), B::kRemoveStBuildCost);
    EXPECT_EQ(W::getMapTyp(53, 30), Map::TYP_BOUGHT);
    EXPECT_FALSE(Station::isValid(other));
    EXPECT_EQ(g_gone, (V{other}));
    B::removeStation({51, 30}, CmdMode::Execute);
    EXPECT_TRUE(Station::isValid(st)); // its platform keeps it
    EXPECT_EQ(g_gone.size(), 1u);
    const CommandResult none = B::removeStation({52, 30}, CmdMode::Estimate);
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(none.cost, -1);
}

TEST_F(NetworkTest, SignalsSplitPlainTrackAndCostOnlyWhenPlaced) {
    ground({80, 5050, 1000}, {80, 5050, 9000});
    int64_t before = cash();
    EXPECT_TRUE(B::setSignal({80, 5050, 5000}, CmdMode::Execute).ok);
    EXPECT_EQ(before - cash(), B::kSignalCost);
    EXPECT_EQ(Antenna::getType(80, 5050, 5000), 3);
    EXPECT_NE(Rail::getHS(segmentAt(80, 5050, 4000)), Rail::getHS(segmentAt(80, 5050, 6000)));

    // On a dead end nothing happens and nothing is paid.
    before = cash();
    EXPECT_FALSE(B::setSignal({80, 5050, 9000}, CmdMode::Execute).ok);
    EXPECT_EQ(cash(), before);
    EXPECT_EQ(Antenna::getType(80, 5050, 9000), 0);

    // Erasing is free and joins the sections again.
    before = cash();
    EXPECT_EQ(B::eraseSignal({80, 5050, 5000}, CmdMode::Execute).cost, 0);
    EXPECT_EQ(cash(), before);
    EXPECT_LT(Antenna::searchIndex(80, 5050, 5000), 0);
    EXPECT_EQ(Rail::count(), 1);

    EXPECT_EQ(B::setSignal({80, 3000, 3000}, CmdMode::Estimate).cost, -1); // no track there
}

// Every way a command refuses, with what the player is told.
TEST_F(NetworkTest, Refusals) {
    const J_String noMoney("資金が足りません");
    const J_String noStation("駅数の上限です");

    // Money: track, station building, platform. The command could act; the player is told
    // why not.
    la[kCash] = 100;
    const TrackLaid track = estimate(TrackKind::Level, kFollow, {80, 5050, 1000}, {80, 5050, 3000});
    EXPECT_TRUE(track.ok);
    EXPECT_FALSE(track.allowed());
    EXPECT_EQ(said(track.msg), noMoney);
    EXPECT_EQ(Rail::count(), 0);
    EXPECT_EQ(station(60, 60), -1);
    EXPECT_EQ(said(told), noMoney);
    la[kCash] = kStartCash;
    ground({80, 5050, 1000}, {80, 5050, 9000});
    la[kCash] = 1000;
    EXPECT_EQ(piece(2000, 4000), 2000 * 100); // shown, but not affordable
    EXPECT_EQ(FoBuild::count(), 0);
    EXPECT_EQ(said(told), noMoney);
    EXPECT_EQ(cash(), 1000);
    la[kCash] = kStartCash;

    // Cells a station building cannot take: nothing to say.
    const int kinds[] = {Map::TYP_SEA, Map::TYP_RIVER, Map::TYP_TRACK, Map::TYP_DUG,
                         Map::TYP_STATION};
    for (int t : kinds) {
        W::setMapTyp(70, 70, t);
        const CommandResult r = B::buildStation({70, 70}, CmdMode::Estimate);
        EXPECT_FALSE(r.ok) << t;
        EXPECT_EQ(r.cost, -1) << t;
        EXPECT_EQ(r.msg, nullptr) << t;
    }

    // A full station store: nothing built, nothing paid; the platform's track stays divided.
    Station::m_max = 0;
    W::setMapTyp(70, 70, Map::TYP_FIELD);
    int64_t before = cash();
    int32_t b = 0;
    EXPECT_GT(station(70, 70, &b), 0);
    EXPECT_EQ(b, -1);
    EXPECT_EQ(said(told), noStation);
    EXPECT_EQ(W::getMapTyp(70, 70), Map::TYP_FIELD);
    int32_t k = 0;
    for (bool yard : {false, true}) {
        told = nullptr;
        EXPECT_GT(piece(yard ? 6000 : 2000, yard ? 7000 : 4000, yard, &k), 0);
        EXPECT_LT(k, 0);
        EXPECT_EQ(said(told), noStation);
    }
    EXPECT_EQ(cash(), before);
    EXPECT_EQ(Rail::count(), 5);
    EXPECT_EQ(FoBuild::count(), 0);
    Station::m_max = 1000;

    // A full junction store: the branch is laid and paid, but does not join.
    Bunki::m_max = 0;
    const int32_t segs = Rail::count();
    before = cash();
    const int64_t shown = ground({80, 5050, 8500}, {80, 5350, 9400});
    EXPECT_GT(shown, 0);
    EXPECT_EQ(Bunki::count(), 0);
    EXPECT_EQ(Rail::count(), segs + 1);
    EXPECT_EQ(Rail::getAll_StartEnd(80, 5050, 8500).size(), 1u);
}

// Book values at the top of their range stay there when more is built, instead of wrapping
// round to a huge debt.
TEST_F(NetworkTest, BookValuesSaturateAtTheirTop) {
    ground({80, 5050, 1000}, {80, 5050, 9000});
    la[kStationBook] = INT64_MAX - 10;
    piece(2000, 4000);
    EXPECT_EQ(la[kStationBook], INT64_MAX);
    station(51, 30, nullptr);
    EXPECT_EQ(la[kStationBook], INT64_MAX);
}

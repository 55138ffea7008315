#include "tests/world/WorldFixture.h"

#include "world/Block.h"
#include "world/Building.h"
#include "world/Map.h"
#include "world/Property.h"

#include <vector>

namespace {

class LandTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        makeMap(100, 20); // 3 x 3 blocks of 8 x 8 meshes, the last ones half outside
    }

    // What m_la[7] should be: the land value of every company-owned mesh.
    static int64_t companyLand() {
        int64_t s = 0;
        for (int y = 0; y < Map::m_my; y++)
            for (int x = 0; x < Map::m_mx; x++) {
                int t = Map::getTyp(y, x);
                if (t == 2 || t == 6 || t == 24) s += W::getLandValue_myx(y, x);
            }
        return s;
    }
};

TEST_F(LandTest, TileChangeMovesBlockWeights) {
    W::setMapTyp(3, 3, 24 + 3); // house level 3
    EXPECT_EQ(Block::getHP(0, 0), 3);
    W::setMapTyp(3, 3, 36 + 2); // office level 2
    EXPECT_EQ(Block::getHP(0, 0), 0);
    EXPECT_EQ(Block::getOP(0, 0), 2);
    W::setMapTyp(3, 4, 24, 7); // station building
    EXPECT_EQ(Block::getOP(0, 0), 7);
    EXPECT_EQ(W::getMapIdx(3, 4), 7);
    W::setMapTyp(3, 4, 2);
    EXPECT_EQ(Block::getOP(0, 0), 2);
    EXPECT_EQ(W::getMapIdx(3, 4), 0) << "the three-argument form sets index 0";
    W::setMapTyp(12, 17, 48); // level 12 office in block (1, 2)
    EXPECT_EQ(Block::getOP(1, 2), 12);
    EXPECT_EQ(Block::getHP(1, 2), 0);
    for (int t : {0, 1, 3, 4, 5, 6, 7, 8, 23})
        W::setMapTyp(5, 5, t);
    EXPECT_EQ(Block::getHP(0, 0), 0);
    EXPECT_EQ(Block::getOP(0, 0), 2);
}

TEST_F(LandTest, TileChangeFreesTheBuildingStandingThere) {
    W::setMapTyp(2, 2, 27);
    W::setMapIdx(2, 2, Building::add(2, 2, 27, 0, 0));
    W::setMapTyp(2, 3, 40);
    Building::add(2, 3, 40, 0, -1);
    ASSERT_EQ(Building::count(), 2);
    ASSERT_EQ(Property::count(), 1);

    W::setMapTyp(2, 2, 3); // the company's house is cleared
    EXPECT_FALSE(Building::isValid(0));
    EXPECT_EQ(Property::count(), 0);
    W::setMapTyp(2, 3, 41); // an office rebuilt taller: the old record goes too
    EXPECT_EQ(Building::count(), 0);
    EXPECT_EQ(Block::getOP(0, 0), 5);

    // A type change on a mesh that was no house leaves buildings elsewhere alone.
    Building::add(9, 9, 25, 0, -1);
    W::setMapTyp(9, 9, 25);
    W::setMapTyp(9, 10, 4);
    EXPECT_EQ(Building::count(), 1);

    // The list and all-mesh forms do the same bookkeeping.
    W::setMapTyp(std::vector<int32_t>{0, 0, 0, 1, 8, 8}, 26);
    EXPECT_EQ(Block::getHP(0, 0), 4);
    EXPECT_EQ(Block::getHP(1, 1), 2 + 1);
    W::setMapTypAll(4);
    for (int n = 0; n < Block::size(); n++) {
        EXPECT_EQ(Block::getHP(n), 0);
        EXPECT_EQ(Block::getOP(n), 0);
    }
    EXPECT_EQ(Building::count(), 0);
    EXPECT_EQ(W::getMapTyp(19, 19), 4);
}

TEST_F(LandTest, RebuildAfterLoadingGivesTheSameWeights) {
    W::setMapTyp(1, 1, 24);
    W::setMapTyp(1, 2, 24);
    W::setMapTyp(17, 17, 24);
    W::setMapTyp(2, 2, 30);
    Building::add(2, 2, 30, 0, -1);
    W::setMapTyp(10, 2, 44);
    Building::add(10, 2, 44, 65537, -1);
    W::setMapTyp(4, 4, 6);
    const std::vector<int16_t> played = Block::m_swaValue;

    static int railCalls = 0;
    railCalls = 0;
    W::m_pfnSetMapIdxRail = [] { railCalls++; };
    // A load sizes the terrain anew: weights and object indices start from nothing.
    const std::vector<int8_t> typ = Map::m_aTyp;
    ASSERT_TRUE(W::setMapSize(20, 20));
    Map::m_aTyp = typ;
    W::setMapIdxAll();
    EXPECT_EQ(Block::m_swaValue, played);
    EXPECT_EQ(W::getMapIdx(10, 2), 1);
    EXPECT_EQ(W::getMapIdx(2, 2), 0);
    EXPECT_EQ(W::getMapIdx(4, 4), -1);
    EXPECT_EQ(railCalls, 1);
    W::setMapIdxAll();
    EXPECT_EQ(Block::m_swaValue, played) << "a second rebuild does not count twice";
}

TEST_F(LandTest, LandValueRevaluesCompanyLand) {
    EXPECT_EQ(W::getLandValue(0), 64);
    EXPECT_EQ(W::getLandValue(1), 64);
    EXPECT_EQ(W::getLandValue(32), 128);
    EXPECT_EQ(W::getLandValue(64), 256);
    EXPECT_EQ(W::getLandValue(96), 512);

    // Block (2, 2) covers meshes 16-19 only: the rest lies off the terrain.
    W::setMapTyp(16, 16, 2);
    W::setMapTyp(16, 17, 6);
    W::setMapTyp(19, 19, 24);
    W::setMapTyp(17, 17, 7); // dug track land is not counted
    W::setMapTyp(18, 18, 25);
    la[kLandValue] = 1000;
    W::setMapVal_byx(2, 2, 64);
    EXPECT_EQ(la[kLandValue], 1000 + 3 * (256 - 64));
    EXPECT_EQ(W::getMapVal_byx(2, 2), 64);
    EXPECT_EQ(W::getMapVal_myx(19, 16), 64);
    EXPECT_EQ(W::getLandValue_myx(19, 16), 256);
    W::addMapVal_myx(16, 16, 32);
    EXPECT_EQ(W::getMapVal_byx(2, 2), 96);
    EXPECT_EQ(la[kLandValue], 1000 + 3 * (512 - 64));

    // Refused: negative values and blocks outside.
    W::setMapVal_byx(2, 2, -1);
    W::addMapVal_byx(2, 2, -200);
    EXPECT_EQ(W::getMapVal_byx(2, 2), 96);
    W::setMapVal_byx(3, 0, 10);
    W::setMapVal_myx(-1, 0, 10);
    EXPECT_EQ(W::getMapVal_byx(3, 0), -1);
    EXPECT_EQ(W::getMapVal_byx(0, -1), -1);
    EXPECT_EQ(W::getMapVal_myx(-1, 3), -1) << "not block 0: -1 / 8 truncates to 0";
    EXPECT_EQ(W::getMapVal_myx(24, 0), -1);
    EXPECT_EQ(W::getMapVal_myx(20, 0), 0) << "the last block reaches past the terrain";
    W::setMapVal_byx(1, 1, 70000);
    EXPECT_EQ(W::getMapVal_byx(1, 1), 32767) << "held at the 16-bit limit";

    // A tile change leaves the land account to the caller (buying and selling book it).
    W::setMapTyp(16, 18, 2);
    EXPECT_EQ(la[kLandValue], 1000 + 3 * (512 - 64));
}

TEST_F(LandTest, TheLandAccountSaturatesInsteadOfWrapping) {
    // 64 company meshes at the top land value: each is worth about 2^61, together far past
    // the 64-bit range.
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++)
            W::setMapTyp(y, x, 2);
    ASSERT_GT(W::getLandValue(INT16_MAX), INT64_MAX / 64);
    la[kLandValue] = 1000;
    W::setMapVal_byx(0, 0, INT16_MAX);
    EXPECT_EQ(la[kLandValue], INT64_MAX);

    // A block of few meshes near the top of the account: held there, not turned negative.
    la[kLandValue] = INT64_MAX - 10;
    W::setMapTyp(8, 8, 2);
    W::setMapVal_byx(1, 1, 64);
    EXPECT_EQ(la[kLandValue], INT64_MAX);
}

TEST_F(LandTest, SpreadingStep) {
    sba[kTimeScale] = 1;
    W::setMapVal_byx(1, 1, 41);
    W::checkMapVal_byx(1, 1);
    EXPECT_EQ(W::getMapVal_byx(1, 1), 40) << "neighbours at most 41 + 1: one step down";
    for (auto [by, bx] : {std::pair{0, 1}, {2, 1}, {1, 0}, {1, 2}})
        EXPECT_EQ(W::getMapVal_byx(by, bx), 1) << by << "," << bx;
    EXPECT_EQ(W::getMapVal_byx(0, 0), 0);
    W::checkMapVal_byx(1, 1);
    EXPECT_EQ(W::getMapVal_byx(1, 1), 40) << "no longer pending";

    W::setMapVal_byx(1, 1, 41);
    W::setMapVal_byx(0, 1, 50);
    W::checkMapVal_byx(1, 1);
    EXPECT_EQ(W::getMapVal_byx(1, 1), 42) << "a neighbour of 50 > 41 + 1 pulls it up";
    EXPECT_EQ(W::getMapVal_byx(0, 1), 51);
    W::setMapVal_byx(1, 1, 41);
    sba[kTimeScale] = 6;
    W::setMapVal_byx(0, 1, 47);
    W::checkMapVal_byx(1, 1);
    EXPECT_EQ(W::getMapVal_byx(1, 1), 40) << "47 is not above 41 + 6";

    EXPECT_EQ(W::getNeiMapValMax_byx(0, 0), 47);
    EXPECT_EQ(W::getNeiMapValMax_byx(2, 2), 1);
    W::setMapVal_byx(1, 2, 0);
    W::setMapVal_byx(2, 1, 0);
    EXPECT_EQ(W::getNeiMapValMax_myx(16, 16), 0) << "outside neighbours (-1) never win";
    W::checkMapVal(-1);
    W::checkMapVal(9);
    W::checkMapVal_myx(-5, 0);
}

TEST_F(LandTest, SpreadingOverTheTerrainKeepsTheLandAccount) {
    // Company land in most blocks, a valuable block in the middle.
    for (int y = 0; y < 20; y += 3)
        for (int x = 0; x < 20; x += 5)
            W::setMapTyp(y, x, y % 2 ? 2 : 24);
    W::setMapVal_byx(1, 1, 101);
    la[kLandValue] = companyLand();

    // One pass in block order.
    for (int n = 0; n < Block::size(); n++)
        W::checkMapVal(n);
    const int after1[9] = {0, 1, 1, 1, 101, 3, 1, 3, 0};
    for (int n = 0; n < 9; n++)
        EXPECT_EQ(Block::getLandValue(n), after1[n]) << n;
    EXPECT_EQ(la[kLandValue], companyLand());

    // Many passes: the value spreads over the whole terrain and the account follows every
    // step.
    for (int pass = 0; pass < 60; pass++)
        for (int n = 0; n < Block::size(); n++)
            W::checkMapVal(n);
    EXPECT_EQ(la[kLandValue], companyLand());
    for (int n = 0; n < 9; n++) {
        EXPECT_GE(Block::getLandValue(n), 95) << n;
        EXPECT_LE(Block::getLandValue(n), 101) << n;
    }
}

} // namespace

/*
 * Checks the block statistics, the building store, the property list and the patch decorations on
 * a terrain small enough to work out by hand. Most of the state under test is static, so the
 * fixture builds a fresh map before a test body runs, and later steps of a test build on what
 * earlier ones left behind. Some tests read or plant values directly in the arrays, for instance
 * to stand for outside data that is out of range. A building, its slot and its property entry are
 * followed together, because adding, replacing or removing the one has to update the others.
 */
#include "tests/world/WorldFixture.h"

#include "world/Block.h"
#include "world/Building.h"
#include "world/Map.h"
#include "world/Property.h"
#include "world/PutObj.h"

#include <vector>

namespace {

class BlockTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // With meshes of 100 a block is 8 meshes wide, so an index is row * 4 + column and the
        // valid ones run from 0 to 15.
        makeMap(100, 32); // 4 x 4 blocks
    }
};

TEST_F(BlockTest, CounterDecay) {
    const int n = Block::getIndex(1, 2);
    ASSERT_EQ(n, 6);
    Block::setHOut(n, 0);
    Block::restore();
    EXPECT_EQ(Block::getHOut(n), -1) << "an empty block's counter falls to -1";
    Block::restore();
    EXPECT_EQ(Block::getHOut(n), -1) << "and stays there";

    // One restore takes a sixteenth of the counter, a sixteenth of the weight and 1 more. House
    // counters go by the house weight, office counters by the office weight.
    Block::addHP(n, 32);
    Block::addOP(n, 16);
    Block::setHIn(n, 100);
    Block::setOIn(n, 100);
    Block::setOOut(n, 5);
    Block::restore();
    EXPECT_EQ(Block::getHIn(n), 100 - 6 - 2 - 1);
    EXPECT_EQ(Block::getOIn(n), 100 - 6 - 1 - 1);
    EXPECT_EQ(Block::getOOut(n), 5 - 0 - 1 - 1);
    // The rest is 16 times the weight less the counter: 512 - 91 = 421 for houses, 256 - 3 = 253
    // for offices.
    EXPECT_EQ(Block::resHInRest(n), 32 * 16 - 91);
    EXPECT_EQ(Block::resOOutRest(1, 2), 16 * 16 - 3);
}

TEST_F(BlockTest, WeightsAndCountersSaturate) {
    // A 2.5 m block holds 1024 meshes: 16 x its weight does not fit 16 bits, and
    // travelers keep coming.
    const int n = Block::getIndex(0, 0);
    Block::addHP(n, 12 * 1024);
    EXPECT_EQ(Block::resHInRest(n), 12 * 1024 * 16);
    // 60000 has to stop at 32767; wrapped to 16 bits it would read -5536, a negative count in a
    // crowded block.
    Block::addHIn(n, 30000);
    Block::addHIn(n, 30000);
    EXPECT_EQ(Block::getHIn(n), 32767);
    Block::addHOut(0, 0, -40000);
    Block::addHOut(0, 0, -40000);
    EXPECT_EQ(Block::getHOut(n), -32768);
    Block::addOP(n, 40000);
    EXPECT_EQ(Block::getOP(n), 32767);
    Block::setOIn(n, 1 << 20);
    EXPECT_EQ(Block::getOIn(n), 32767);
    EXPECT_EQ(Block::resOInRest(n), 32767 * 16 - 32767);

    // Outside the blocks nothing is written and nothing read.
    for (int bad : {-1, 16, 1000}) {
        Block::addHP(bad, 5);
        Block::setHIn(bad, 5);
        EXPECT_EQ(Block::getHP(bad), 0);
        EXPECT_EQ(Block::getLandValue(bad), -1);
        EXPECT_EQ(Block::getDestinationH(bad), -1);
    }
    // Row 4 would work out to index 16, one past the last block.
    EXPECT_EQ(Block::getIndex(4, 0), -1);
    EXPECT_EQ(Block::getIndex(0, -1), -1);
}

TEST_F(BlockTest, HouseBlock) {
    Block::addHP(0, 0, 4);
    Block::addOP(0, 0, 4);
    EXPECT_TRUE(Block::isHouse(0, 0)) << "equal weights make a house block";
    // A tie goes to the houses, so a single office unit more, 5 against 4, flips the block.
    Block::addOP(0, 0, 1);
    EXPECT_FALSE(Block::isHouse(0));
}

TEST_F(BlockTest, DestinationRings) {
    const int n = 5;
    // Block 5 owns ring entries 40 to 47. Storing 42 in slot 7 takes the cursor from 7 over 0 to
    // 1, while the negative -8 below moves it once, from 7 to 0.
    Block::setDestinationIdxH(n, 7);
    Block::setDestinationH(n, 42);
    EXPECT_EQ(Block::m_swaDH[n * 8 + 7], 42);
    EXPECT_EQ(Block::getDestinationIdxH(n), 1) << "past a valid one the cursor moves twice";
    Block::setDestinationIdxH(n, 7);
    Block::setDestinationH(n, -8);
    EXPECT_EQ(Block::getDestinationIdxH(n), 0);

    // get moves on only past a valid entry.
    Block::init_d();
    Block::setDestinationO(n, 3); // slot 0, cursor 2
    // Storing the 3 has already moved the cursor past it, so it is set back before the read.
    Block::setDestinationIdxO(n, 0);
    EXPECT_EQ(Block::getDestinationO(n), 3);
    EXPECT_EQ(Block::getDestinationIdxO(n), 1);
    EXPECT_EQ(Block::getDestination(n, 1), -1);
    EXPECT_EQ(Block::getDestinationIdxO(n), 1);
    EXPECT_EQ(Block::getDestination(n, 0), -1) << "the house ring is separate";

    // add takes the first negative slot, blocked slots included, and refuses a full ring.
    Block::init_d();
    Block::m_swaDH[n * 8 + 0] = 9;
    Block::m_swaDH[n * 8 + 1] = -3;
    Block::addDestinationH(1, 1, 11);
    EXPECT_EQ(Block::m_swaDH[n * 8 + 1], 11);
    // Slots 0 and 1 are taken, so 20 to 25 fill slots 2 to 7, and 26 and 27 already meet a full
    // ring.
    for (int i = 0; i < 8; i++)
        Block::addDestinationH(1, 1, 20 + i);
    EXPECT_EQ(Block::m_swaDH[n * 8 + 7], 25);
    Block::addDestinationH(1, 1, 99);
    for (int i = 0; i < 8; i++)
        EXPECT_NE(Block::m_swaDH[n * 8 + i], 99);

    // A destination is erased from both rings of every block, the last one included.
    const int last = Block::size() - 1;
    Block::addDestinationO(3, 3, 11);
    Block::addDestinationH(3, 3, 11);
    Block::eraseDestiantion(11);
    EXPECT_EQ(Block::m_swaDH[n * 8 + 1], -1);
    EXPECT_EQ(Block::m_swaDH[last * 8], -1);
    EXPECT_EQ(Block::m_swaDO[last * 8], -1);
    // The 9 in slot 0 shows that erasing clears matching entries and leaves the others in place.
    EXPECT_EQ(Block::m_swaDH[n * 8], 9);

    // Outside data: a cursor past the ring is kept inside it, and an index the 16-bit ring
    // cannot hold is not written as another destination.
    Block::m_sb[n * 2] = 100;
    EXPECT_EQ(Block::getDestinationIdxH(n), 100 & 7);
    Block::setDestinationH(n, 70000);
    EXPECT_EQ(Block::m_swaDH[n * 8 + 4], -1);
}

TEST_F(BlockTest, CompressedCopies) {
    Block::setHIn(3, 77);
    Block::setLandValue(4, 41);
    Block::setDestinationIdxO(2, 5);
    Block::compress();
    const auto sb = Block::m_sb;
    const auto sw = Block::m_sw;
    const auto lv = Block::m_swLV;
    // Sizing the terrain keeps the copies; decompress restores the saved arrays.
    ASSERT_TRUE(W::setMapSize(32, 32));
    // The 0 proves that the live arrays were reset, so the equality below can come from the copies
    // alone.
    EXPECT_EQ(Block::getHIn(3), 0);
    ASSERT_TRUE(Block::decompress());
    EXPECT_EQ(Block::m_sb, sb);
    EXPECT_EQ(Block::m_sw, sw);
    EXPECT_EQ(Block::m_swLV, lv);
    EXPECT_TRUE(Block::m_swC.empty());

    // The successful restore released the copies, so they are taken anew. 40 meshes a side make 5
    // x 5 = 25 blocks against the 16 saved.
    Block::compress();
    ASSERT_TRUE(W::setMapSize(40, 40));
    EXPECT_FALSE(Block::decompress()) << "saved for another number of blocks";
    Block::freeCompressArea();
    EXPECT_TRUE(Block::m_sbC.empty());
}

TEST_F(BlockTest, BuildingsAndProperty) {
    for (int i = 0; i < 3; i++)
        W::setMapTyp(1, i, 25);
    // add returns the slot it filled or -1. Its last argument is the owner, -1 for none; owner 0
    // also brings an entry in the property list.
    EXPECT_EQ(Building::add(1, 0, 25, 0, -1), 0);
    EXPECT_EQ(Building::add(1, 1, 38, 65536, 0), 1);
    EXPECT_EQ(Building::add(1, 2, 26, 0, -1), 2);
    EXPECT_EQ(Building::add(1, 3, 24, 0, -1), -1) << "a station building is no Building";
    EXPECT_EQ(Building::add(40, 3, 25, 0, -1), -1) << "off the terrain";
    EXPECT_EQ(Building::count(), 3);
    EXPECT_EQ(Property::count(), 1);
    EXPECT_EQ(Property::m_bi[0], 1);
    EXPECT_EQ(Building::m_owner[1], 0);
    EXPECT_EQ(Building::searchIndex(1, 1), 1);
    // The tile at (1, 2) was set to 25, so the 26 comes from the building's record and not from
    // the map.
    EXPECT_EQ(Building::getType(1, 2), 26);
    EXPECT_EQ(Building::getType(5, 5), -1);
    EXPECT_TRUE(Building::isOwner(1, 1));
    EXPECT_FALSE(Building::isOwner(1, 0));
    W::setMapTyp(6, 6, Map::TYP_BOUGHT);
    EXPECT_TRUE(Building::isOwner(6, 6));

    // Removing frees the slot and its property entry; the next building takes the slot.
    Building::remove(1, 1);
    EXPECT_FALSE(Building::isValid(1));
    EXPECT_EQ(Property::count(), 0);
    EXPECT_FALSE(Building::isOwner(1, 1));
    // Slot 1 is free by now, and -1 and 99 lie outside the store; none of these calls may change
    // anything.
    Building::remove(1);
    Building::remove(-1);
    Building::remove(99);
    EXPECT_EQ(Building::add(2, 2, 40, 0, 0), 1);
    EXPECT_EQ(Property::searchIndex_bi(1), 0);

    // Filling a given slot grows the store and replaces what stood there.
    EXPECT_EQ(Building::add_main(3, 3, 27, 0, -1, 5), 5);
    EXPECT_EQ(Building::size(), 6);
    EXPECT_EQ(Building::add_main(3, 4, 25, 0, -1, 1), 1);
    EXPECT_EQ(Property::count(), 0) << "the owned building in slot 1 was replaced";

    // Owners come back from the property list alone.
    Property::add(5);
    // Owner 0 in all slots is wrong on purpose: renewOwner has to put the others back to -1, not
    // just mark slot 5.
    Building::m_owner.assign(Building::size(), 0);
    Building::renewOwner();
    for (int i = 0; i < Building::size(); i++)
        EXPECT_EQ(Building::m_owner[i], i == 5 ? 0 : -1) << i;

    Building::m_bDL.assign(Building::size(), 1);
    Building::clearDL(2);
    EXPECT_EQ(Building::m_bDL[2], 0);
    Building::clearDL();
    EXPECT_EQ(Building::m_bDL[0], 0);
    Building::init_ary();
    EXPECT_EQ(Building::m_uiDL.size(), Building::m_type.size());
}

TEST_F(BlockTest, PropertySlotsAndTheirSixteenBits) {
    EXPECT_EQ(Property::add(4), 0);
    EXPECT_EQ(Property::add(9), 1);
    EXPECT_EQ(Property::add(4), 2);
    EXPECT_EQ(Property::searchIndex_bi(4), 2) << "searched from the top";
    // Building 4 has entries 0 and 2. One removal takes the upper one, so the search falls back to
    // 0.
    Property::remove_bi(4);
    EXPECT_EQ(Property::searchIndex_bi(4), 0);
    EXPECT_EQ(Property::add(7), 2) << "the lowest free slot";
    EXPECT_EQ(Property::add(32767), 3);
    EXPECT_EQ(Property::add(32768), -1) << "would be stored as another building";
    EXPECT_EQ(Property::add(-2), -1);
    EXPECT_EQ(Property::count(), 4);
    Property::remove(10);
    // Index 10 is out of range and ignored; the resize then cuts off entries 2 and 3, which leaves
    // buildings 4 and 9.
    Property::resize(2);
    EXPECT_EQ(Property::size(), 2);

    // A building past that reach is built without an owner.
    Building::resize(32768);
    // A type of 25 marks all 32768 slots as taken, so add must append slot 32768, an index the
    // property list refuses.
    Building::m_type.assign(32768, 25);
    W::setMapTyp(0, 0, 25);
    EXPECT_EQ(Building::add(0, 1, 25, 0, 0), 32768);
    EXPECT_EQ(Building::m_owner[32768], -1);
    EXPECT_EQ(Property::count(), 2);
    EXPECT_FALSE(Building::isOwner(0, 1));
}

TEST_F(BlockTest, NextHouseAndOfficeShareOneCursor) {
    Building::add(0, 0, 25, 0, -1); // 0 house
    Building::add(0, 1, 37, 0, -1); // 1 office
    Building::add(0, 2, 30, 0, -1); // 2 house
    Building::add(0, 3, 40, 0, -1); // 3 office
    Building::remove(2);
    // m_ni keeps the slot returned last, and both searches go on behind it, whichever kind was
    // asked for before.
    EXPECT_EQ(Building::nextHouse(), 0);
    EXPECT_EQ(Building::nextOffice(), 1);
    EXPECT_EQ(Building::nextHouse(), 0) << "past the free slot and the end, round again";
    EXPECT_EQ(Building::nextOffice(), 1);
    EXPECT_EQ(Building::nextOffice(), 3);
    Building::m_ni = -20;
    EXPECT_EQ(Building::nextOffice(), 1);
    Building::remove(0);
    EXPECT_EQ(Building::nextHouse(), -1);
    EXPECT_EQ(Building::m_ni, 1) << "one full round leaves the cursor where it was";
    Building::resize(0);
    EXPECT_EQ(Building::nextOffice(), -1);
}

TEST_F(BlockTest, PatchDecorations) {
    // The index wraps over 2401 patches in both directions: 2406 lands on 5, and -1 on 2400.
    PutObj& p = PutObj::get(2401 + 5);
    EXPECT_EQ(&p, &PutObj::get(5));
    EXPECT_EQ(&PutObj::get(-1), &PutObj::get(2400));
    p.init(800, 1600);
    p.m_bDL = 1;
    p.add(24, 90, 850, 1650, 90.0f);
    EXPECT_EQ(p.m_bDL, 0);
    EXPECT_EQ(p.size(), 1);
    // Positions are kept relative to the patch origin, 850 - 800 = 50, and getRY adds the origin
    // back.
    EXPECT_EQ(p.m_y[0], 50);
    EXPECT_EQ(p.getRY(0), 850);
    EXPECT_EQ(p.getRX(0), 1650);
    EXPECT_EQ(p.getRZ(0), 90);
    EXPECT_TRUE(p.isRYX(800, 1600));
    p.init();
    EXPECT_EQ(p.size(), 0);
    EXPECT_TRUE(p.isRYX(-1, -1));
}

} // namespace

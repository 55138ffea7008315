/*
 * Builds a small 96 x 96 town through the world's own calls, checks its totals and a few tiles,
 * then paints it as a plan view. Ground goes down first, then streets, buildings and track,
 * because the later steps build on what is already on the map. The picture is read back from the
 * finished map, so its pixels check the stored tile types, and it is also written out as two PNG
 * files.
 */
#include "tests/world/WorldFixture.h"

#include "platform/Png.h"
#include "world/Block.h"
#include "world/Building.h"
#include "world/Crossing.h"
#include "world/Map.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The plan view's colours of the tile types.
uint32_t tileColour(int t) {
    // Each level takes 0x11 off red and green, so 25 gives 0xBBBBFF and 36 gives 0x0000FF; with
    // twelve levels no channel borrows from the next.
    if (Map::isHouse(t)) return 0xBBBBFF - static_cast<uint32_t>(t - 25) * 0x111100;
    if (Map::isOffice(t)) return 0xFFBBBB - static_cast<uint32_t>(t - 37) * 0x001111;
    if (Map::isRoad(t)) return 0xAAAAAA;
    switch (t) {
    case 0:
        return 0x000099;
    case 1:
        return 0x99FFFF;
    case 2:
        return 0xDDCC66;
    case 3:
        return 0xAA9933;
    case 5:
        return 0x449955;
    case 6:
        return 0xC0B890;
    case 24:
        return 0xFFFFFF;
    default:
        return 0x66DD33;
    }
}

// One pixel per mesh, north up; and a copy scale times larger to look at.
std::vector<uint32_t> picture(int scale) {
    // Both sides come from m_my, so the map must be square. Row 0 shows the highest y: at scale 4
    // on 96 meshes, rows 0 to 3 all read y = 95.
    const int n = Map::m_my * scale;
    std::vector<uint32_t> px(static_cast<size_t>(n) * n);
    for (int r = 0; r < n; r++)
        for (int c = 0; c < n; c++)
            px[static_cast<size_t>(r) * n + c] =
                tileColour(Map::getTyp(Map::m_my - 1 - r / scale, c / scale));
    return px;
}

class TerrainPictureTest : public WorldTest {};

TEST_F(TerrainPictureTest, SmallTownAsAPicture) {
    makeMap(100, 96);
    W::setMapTypAll(Map::TYP_FIELD);
    for (int y = 0; y < 96; y++) {
        for (int x = 0; x < 6 + (y / 12) % 3; x++)
            W::setMapTyp(y, x, Map::TYP_SEA);
        W::setMapTyp(y, 14 + (y / 8) % 4, Map::TYP_RIVER);
        W::setMapTyp(y, 15 + (y / 8) % 4, Map::TYP_RIVER);
    }
    for (int y = 70; y < 90; y++)
        for (int x = 25 + (y % 3); x < 38; x++)
            W::setMapTyp(y, x, Map::TYP_FOREST);

    // A grid of streets, a lane bending away to the north-east and a dead end.
    for (int x = 24; x <= 92; x++) {
        W::createRoad(30, x);
        W::createRoad(60, x);
    }
    for (int y = 8; y <= 88; y++) {
        W::createRoad(y, 40);
        W::createRoad(y, 72);
    }
    // Two meshes per step make a staircase whose neighbours share an edge: (61, 72) touches (61,
    // 73), which touches (62, 73).
    for (int i = 0; i < 16; i++) {
        W::createRoad(60 + i, 72 + i);
        W::createRoad(61 + i, 72 + i);
    }
    for (int y = 31; y <= 40; y++)
        W::createRoad(y, 57);

    // Houses of every level along one street, offices around the main crossing.
    int level = 0;
    // Even x keeps the houses clear of the lane at x = 57. Facing houses differ by six levels, and
    // 14 steps wrap round the 12 levels.
    for (int x = 42; x < 70; x += 2) {
        const int t = 25 + level % 12;
        W::setMapTyp(31, x, t);
        W::setMapIdx(31, x, Building::add(31, x, t, 0, -1));
        W::setMapTyp(29, x, 25 + (level + 6) % 12);
        W::setMapIdx(29, x, Building::add(29, x, 25 + (level + 6) % 12, 0, -1));
        level++;
    }
    for (int k = 0; k < 12; k++) {
        const int y = 61 + k / 4, x = 41 + k % 4, t = 37 + k;
        W::setMapTyp(y, x, t);
        W::setMapIdx(y, x, Building::add(y, x, t, 0, k == 0 ? 0 : -1));
    }

    // The company: bought land, a line of track land with a station building.
    for (int y = 12; y < 18; y++)
        for (int x = 46; x < 60; x++)
            W::setMapTyp(y, x, Map::TYP_BOUGHT);
    // Only x = 72 is road in this range, so the track breaks there once.
    for (int x = 44; x < 90; x++)
        if (!Map::isRoad(20, x)) // track land is never bought from a road
            W::setMapTyp(20, x, Map::TYP_TRACK, -1);
    W::setMapTyp(21, 60, Map::TYP_STATION, 0);
    W::setMapTyp(21, 61, Map::TYP_STATION, 0);

    // The block weights follow the tiles.
    int hp = 0, op = 0;
    for (int n = 0; n < Block::size(); n++) {
        hp += Block::getHP(n);
        op += Block::getOP(n);
    }
    int levels = 0;
    for (int i = 0; i < Building::size(); i++)
        if (Map::isHouse(Building::m_type[i])) levels += Building::m_type[i] - 24;
    // Type 25 counts as level 1, hence the 24 taken off above.
    EXPECT_EQ(hp, levels);
    EXPECT_EQ(op, (1 + 12) * 12 / 2 + 2 * 5);
    EXPECT_EQ(Building::count(), 14 * 2 + 12);
    EXPECT_GE(Crossing::count(), 6);
    EXPECT_TRUE(Map::isRoadCross(60, 72));
    // A road type is 8 plus its arms: east 1, north 2, west 4, south 8.
    EXPECT_EQ(W::getMapTyp(40, 57), 8 + 8) << "the dead end leads south only";
    // North and south only: the track on both sides must not have changed the road's arms.
    EXPECT_EQ(W::getMapTyp(20, 72), 8 + 2 + 8);

    std::vector<uint32_t> px = picture(1);
    // Mesh (y, x) lies at row 95 - y, so this is the street at y = 30.
    EXPECT_EQ(px[static_cast<size_t>(95 - 30) * 96 + 50], 0xAAAAAAu);
    EXPECT_EQ(px[static_cast<size_t>(95 - 31) * 96 + 42], 0xBBBBFFu);
    EXPECT_EQ(px[static_cast<size_t>(95 - 61) * 96 + 41], 0xFFBBBBu);
    EXPECT_EQ(px[static_cast<size_t>(95 - 0) * 96 + 0], 0x000099u);

    const char* dir = std::getenv("SENTO_BINARY_DIR");
    const std::string base =
        (dir ? std::string(dir) : std::filesystem::temp_directory_path().string()) +
        "/world_terrain";
    std::string err;
    ASSERT_TRUE(writePng(base + ".png", px.data(), 96, 96, 96, &err)) << err;
    std::vector<uint32_t> big = picture(4);
    ASSERT_TRUE(writePng(base + "_x4.png", big.data(), 384, 384, 384, &err)) << err;
}

} // namespace

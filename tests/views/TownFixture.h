#pragma once
#include "tests/views/MapFixture.h"

#include "rail/FoBuild.h"
#include "rail/Form.h"
#include "rail/Rail.h"
#include "rail/Station.h"

// A small town of 128 x 128 meshes of 10 m: sea in the west, a river, forest, a road grid
// with houses and offices, and an east-west line with two stations, an elevated stretch and
// a branch into a yard.
class TownTest : public MapTest {
protected:
    static constexpr int N = 128;
    static constexpr int MS = 100;
    int stA = -1, stB = -1;

    void buildTown() {
        makeMap(MS, N);
        for (int y = 0; y < N; y++) {
            for (int x = 0; x < 8 + (y / 16) % 3; x++)
                W::setMapTyp(y, x, Map::TYP_SEA);
            W::setMapTyp(y, 20 + (y / 10) % 3, Map::TYP_RIVER);
        }
        for (int y = 90; y < 120; y++)
            for (int x = 30; x < 60; x++)
                W::setMapTyp(y, x, Map::TYP_FOREST);
        for (int y = 10; y < 30; y++)
            for (int x = 90; x < 110; x++)
                W::setMapTyp(y, x, Map::TYP_VACANT);
        // Roads every 12 meshes, houses north of the line, offices south of it.
        for (int k = 28; k < 124; k += 12) {
            for (int i = 24; i < 124; i++) {
                W::createRoad(k, i);
                W::createRoad(i, k);
            }
        }
        for (int y = 66; y < 88; y++)
            for (int x = 30; x < 120; x++)
                if (W::getMapTyp(y, x) == Map::TYP_FIELD && (x + y) % 3 != 0)
                    W::setMapTyp(y, x, Map::TYP_HOUSE1 + (x * 7 + y) % 12);
        for (int y = 40; y < 58; y++)
            for (int x = 30; x < 120; x++)
                if (W::getMapTyp(y, x) == Map::TYP_FIELD && (x * y) % 4 != 0)
                    W::setMapTyp(y, x, Map::TYP_OFFICE1 + (x + 3 * y) % 12);

        // The line along row 62 (R 6200): ground west, elevated across the middle.
        const int y = 6200;
        lay(0, 8, 80, y, 2600, 80, y, 5000);
        lay(1, 12, 80, y, 5000, 80, y, 8000);
        lay(0, 12, 80, y, 8000, 80, y, 11800);
        // A branch south-east into a yard.
        lay(0, 4, 80, y, 10000, 80, 5600, 10600);
        lay(0, 4, 80, 5600, 10600, 80, 5600, 11600);
        platform(true, 80, 5600, 10800, 80, 5600, 11400);
        // Two stations with platforms and buildings.
        const int pa = platform(false, 80, y, 3400, 80, y, 4400);
        stA = Form::getSt(FoBuild::m_fo[static_cast<size_t>(pa)]);
        building(63, 38, stA);
        const int pb = platform(false, 80, y, 8600, 80, y, 9600);
        stB = Form::getSt(FoBuild::m_fo[static_cast<size_t>(pb)]);
        building(61, 90, stB);
        // A signal placed by the player half-way.
        Heisoku::addSignalAntennaHeisoku(80, y, 6600, 3);
    }
};

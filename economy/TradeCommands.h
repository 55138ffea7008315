#pragma once
#include "economy/CommandResult.h"

#include <cstdint>

// The records of the land, building, road and train commands of the money model
// (MainCanvasEconomy::buyLand, sellLand, buildOwnBuilding, removeOwnBuilding, buildRoad,
// removeRoad, buyTrain_main, sellTrain, placeTrain). Cells are mesh rows and columns.

// The cells from (fy, fx) to (ty, tx), both corners included.
struct LandRect {
    int32_t fy = 0, fx = 0;
    int32_t ty = 0, tx = 0;
};

// One cell: a road to build or remove, a building of the company's to remove.
struct MeshAt {
    int32_t my = 0, mx = 0;
};

// One of the company's own buildings of building type `type` on a cell.
struct OwnBuilding {
    int type = 0;
    int32_t my = 0, mx = 0;
};

// A train of `cars` cars of type `type` under number `position` of the train list.
struct TrainPurchase {
    int type = 0, cars = 1, position = 0;
};

struct TrainSale {
    int train = -1;
};

// A bought train onto the track at the point, running along (w, v).
struct TrainPlacing {
    int train = -1;
    int32_t z = 0, y = 0, x = 0;
    int32_t w = 0, v = 0;
};

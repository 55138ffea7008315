#pragma once
#include "economy/CommandResult.h"

#include <cstdint>

// The records of the platform, yard and station building commands (MainCanvasBuild::buildPiece,
// removePiece, buildStation, removeStation). Points are R units, cells mesh rows and columns.

// A platform (or yard) piece from F to T on level track of F's height.
struct PieceLay {
    bool yard = false;
    int32_t fz = 0, fy = 0, fx = 0;
    int32_t ty = 0, tx = 0;
};

// The part of a piece between two marked points to remove.
struct PieceCut {
    int32_t fy = 0, fx = 0;
    int32_t ty = 0, tx = 0;
};

// What a piece command found under the marks: the segment a new piece goes on, or the piece
// to cut, and its heights at F and at T; made is the new piece.
struct PieceFound : CommandResult {
    int32_t on = -1;
    int32_t fz = 0, tz = 0;
};

// The cell of a station building.
struct StationCell {
    int32_t my = 0, mx = 0;
};

#pragma once
#include "economy/CommandResult.h"

#include <cstdint>
#include <vector>

// The records of the track and signal commands (MainCanvasBuild::layTrack, removeTrack,
// changeTrack, setSignal, eraseSignal) and what laying track answers. Points are R units.

// The four ways of laying track. Level and elevated track lay type 0 and 1; an embankment
// reshapes the ground under it and lays type 0; a tunnel lays tunnel pieces where the ground
// covers it by 5 m at both ends of a mesh piece and trench elsewhere.
enum class TrackKind { Level, Elevated, Embankment, Tunnel };

// Track from the first point F toward the target T: it goes as far as it can on the grid.
struct TrackLay {
    TrackKind kind = TrackKind::Level;
    // Height change per mesh size of horizontal distance; kFollowTarget spreads the height
    // difference to the target evenly (level track).
    int grade = kFollowTarget;
    int spd = 4;      // speed class of the new track
    int32_t grid = 0; // the cursor grid, R
    int32_t fz = 0, fy = 0, fx = 0;
    int32_t tz = 0, ty = 0, tx = 0;

    static constexpr int kFollowTarget = 32767;
};

// cost: the track alone; the land under it is bought at its price on top.
struct TrackLaid : CommandResult {
    // Where the track ends (F when none can be laid); after an execute, where it did end.
    int32_t ez = 0, ey = 0, ex = 0;
    // Execute: what the land bought under the track cost.
    int64_t land = 0;
};

// Segments to remove, each charged when it is still there at its turn.
struct TrackRemoval {
    std::vector<int32_t> segments;
};

// Segments to give speed class spd; those of that class already cost nothing.
struct TrackClassChange {
    std::vector<int32_t> segments;
    int spd = 4;
};

// The point on track a signal goes to or goes from.
struct SignalAt {
    int32_t z = 0, y = 0, x = 0;
};

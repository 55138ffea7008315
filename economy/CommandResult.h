#pragma once
#include <cstdint>

// How a player's command runs: an estimate works out what it would do and cost and changes
// nothing, neither the world nor the money; an execute does it and charges what the estimate
// said.
enum class CmdMode { Estimate, Execute };

// What every command answers. The command families add what they made or found.
struct CommandResult {
    // Estimate: the command can act here. Execute: it acted.
    bool ok = false;
    // Estimate: what an execute charges (a sale: the proceeds, negated); execute: what it
    // charged. -1 where nothing can be done.
    int64_t cost = -1;
    // What the player is told, 2000 ms: for an estimate the reason to hold back although the
    // command could act (the money does not cover it), for an execute why it was refused.
    const char* msg = nullptr;
    // Execute: the segment, piece, station building, road type or train it made; -1 none.
    int32_t made = -1;

    // The cursor side may go on to the execute.
    bool allowed() const { return ok && msg == nullptr; }
};

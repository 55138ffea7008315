#pragma once
#include <cstdint>
#include <string>

// What one data block sent to the viewer asks for.
struct CopyDataResult {
    std::string objects; // every accepted p record, each with its trailing ','
    bool hasTime = false;
    int64_t time = 0;
    bool moveView = false; // the selected object's record moved the view
    int64_t mcz = 0, ry = 0, rx = 0;
    bool setHeading = false;
    int heading = 0;
};

// Reads a block of ','-separated records: "t=<ms>" sets the game time (a time outside the
// clock's range, runtime/Words.h, is ignored like any malformed record), "p=model;x;y;z;angle"
// lists an object. `selected` is the object the view follows, `viewMode` the current view,
// `meshSize` the mesh size in R. Records over 4095 bytes are dropped whole.
CopyDataResult parseCopyData(const char* block, int selected, int viewMode, int meshSize);

#pragma once
#include <cstdint>
#include <utility>
#include <vector>

class MainCanvas;

// A fingerprint of the whole game state as a save keeps it: the settings words and every
// store, record by record as saving makes them. Two runs of the same game with the same input
// give the same value, whether or not they were saved on the way; taking it changes nothing.
uint64_t stateChecksum(const MainCanvas& mc);
// The same, record by record (named as in the file), to find where two states differ.
std::vector<std::pair<const char*, uint64_t>> stateChecksumParts(const MainCanvas& mc);

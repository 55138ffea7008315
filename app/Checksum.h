#pragma once
#include <cstdint>
#include <utility>
#include <vector>

class MainCanvas;

// A fingerprint of the whole game state: the settings words and every store. Two runs of the
// same game with the same input must give the same value.
uint64_t stateChecksum(const MainCanvas& mc);
// The same, part by part, to find where two states differ.
std::vector<std::pair<const char*, uint64_t>> stateChecksumParts(const MainCanvas& mc);

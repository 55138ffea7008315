#pragma once
#include <cstdint>

class MainCanvas;

// A fingerprint of the whole game state: the settings words and every store. Two runs of the
// same game with the same input must give the same value.
uint64_t stateChecksum(const MainCanvas& mc);

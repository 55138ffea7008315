#pragma once
#include "app/CommandLine.h"

// Runs the game in a real window until it closes; returns the exit code.
int runWindowed(const CommandLine& cl);

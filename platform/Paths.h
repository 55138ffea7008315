#pragma once
#include <string>

// The folder of the running executable (resources live beside it).
std::string executableDir();
